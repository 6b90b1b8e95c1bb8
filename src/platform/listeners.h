#pragma once
#include <memory>
#include <utility>
#include <vector>

#include "platform/handle.h"

// Runtime-level listener lists (per-frame, key, system, mouse events).
// Registering returns a Subscription that unregisters when it goes.
namespace platform {

namespace detail {
struct ListenerState {
  bool active = true;
};
}  // namespace detail

class ListenerHandle {
 public:
  ListenerHandle() = default;
  explicit ListenerHandle(std::weak_ptr<detail::ListenerState> state) : state(std::move(state)) {}
  void cancel() const {
    if (auto s = state.lock()) s->active = false;
  }
  bool isActive() const {
    auto s = state.lock();
    return s && s->active;
  }

 private:
  std::weak_ptr<detail::ListenerState> state;
};

using Subscription = Scoped<ListenerHandle>;

// Listeners are called in the order they were added. One added while the list
// is being dispatched is first called at the next dispatch; one removed is not
// called again, even later in the same dispatch.
template <class Fn>
class ListenerList {
 public:
  [[nodiscard]] Subscription add(Fn fn) {
    // A list that is seldom dispatched (keys, idle work) must not keep what went.
    if (depth == 0) forgetRemoved();
    auto entry = std::make_shared<Entry>();
    entry->fn = std::move(fn);
    entries.push_back(entry);
    return Subscription(ListenerHandle(entry));
  }

  // Calls the listeners until one returns true; `call(fn)` invokes one and
  // gives its result. Returns whether one did.
  template <class Call>
  bool dispatch(Call&& call) {
    const size_t count = entries.size();
    bool handled = false;
    ++depth;
    for (size_t i = 0; i < count && !handled; ++i) {
      const std::shared_ptr<Entry> entry = entries[i];  // kept alive while it runs
      if (entry->active) handled = call(entry->fn);
    }
    --depth;
    if (depth == 0) forgetRemoved();
    return handled;
  }

  size_t size() const { return entries.size(); }

 private:
  struct Entry : detail::ListenerState {
    Fn fn;
  };
  void forgetRemoved() {
    std::erase_if(entries, [](const auto& e) { return !e->active; });
  }

  std::vector<std::shared_ptr<Entry>> entries;
  int depth = 0;
};

}  // namespace platform
