// The idle work of the process and the wait between frames.
#include "platform/idle_work.h"

#include <algorithm>
#include <thread>

namespace platform {
namespace {

ListenerList<IdleWork>& idleWork() {
  static ListenerList<IdleWork> list;
  return list;
}

}  // namespace

Subscription addIdleWork(IdleWork work) {
  return idleWork().add(std::move(work));
}

void idleUntil(std::chrono::steady_clock::time_point deadline) {
  using namespace std::chrono;
  ListenerList<IdleWork>& list = idleWork();
  for (auto left = deadline - steady_clock::now(); left >= milliseconds(1);
       left = deadline - steady_clock::now()) {
    // Each gets its share of the time left.
    const auto share =
        duration_cast<milliseconds>(left) / static_cast<long>(std::max<size_t>(1, list.size()));
    bool waited = false;
    list.dispatch([&](const IdleWork& work) {
      waited = work(std::max(share, milliseconds(1))) || waited;
      return false;
    });
    if (!waited) break;
  }
  std::this_thread::sleep_until(deadline);
}

}  // namespace platform
