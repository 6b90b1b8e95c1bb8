/*
 * Checks how a listener list behaves when subscriptions come and go, between dispatches and in the
 * middle of one. A listener stays in the list as long as the subscription returned by add is held.
 */
#include "platform/listeners.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

using platform::ListenerList;

namespace {
using Calls = ListenerList<std::function<void()>>;

void callAll(Calls& list) {
  list.dispatch([](const std::function<void()>& fn) {
    fn();
    return false;
  });
}
}  // namespace

TEST(ListenerList, AListNeverDispatchedKeepsOnlyTheListenersStillSubscribed) {
  Calls list;
  for (int round = 0; round < 100; ++round) {
    // The subscription dies at the end of each round and takes its listener with it.
    const auto gone = list.add([] {});
  }
  int calls = 0;
  const auto kept = list.add([&] { ++calls; });
  EXPECT_EQ(list.size(), 1u);
  callAll(list);
  EXPECT_EQ(calls, 1);
}

TEST(ListenerList, OneAddedWhileDispatchingRunsFromTheNextDispatchAndOneRemovedNotAgain) {
  Calls list;
  std::vector<int> order;
  platform::Subscription second;
  platform::Subscription added;
  bool adding = true;
  const auto first = list.add([&] {
    order.push_back(1);
    second.reset();
    if (std::exchange(adding, false)) added = list.add([&] { order.push_back(3); });
  });
  second = list.add([&] { order.push_back(2); });
  callAll(list);
  callAll(list);
  // The first dispatch gives 1 alone, as 2 is removed before its turn; the second gives 1 and 3.
  EXPECT_EQ(order, (std::vector<int>{1, 1, 3}));
  EXPECT_EQ(list.size(), 2u);
}
