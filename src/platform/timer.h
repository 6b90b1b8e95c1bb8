#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "platform/display_object.h"
#include "platform/handle.h"

// One-shot and repeating timers, fired by the frame loop after the per-frame
// listeners. Timers due in the same frame fire in the order of their due
// times, ties in the order they were made; a timer fires at most once a frame.
namespace platform {

class Clock;
class Timers;
namespace detail {
struct TimerRecord;
}

// A weak reference to a timer; every call is harmless once the timer is over.
class TimerHandle {
 public:
  TimerHandle() = default;
  explicit TimerHandle(std::weak_ptr<detail::TimerRecord> record) : record(std::move(record)) {}

  // Stops the timer for good; its callback is not called again.
  void cancel() const;
  void pause() const;
  void resume() const;
  // Still to fire (paused timers included).
  bool isActive() const;
  bool isPaused() const;
  // How many times it has fired.
  int count() const;

 private:
  std::weak_ptr<detail::TimerRecord> record;
};

// Cancels its timer when destroyed: keep one in the object that made the timer.
using ScopedTimer = Scoped<TimerHandle>;

struct TimerEvent {
  int count = 0;         // 1 at the first firing
  double time = 0;       // clock time of the frame, ms
  TimerHandle source{};  // the timer itself, so the callback may cancel it
};

using TimerCallback = std::function<void(const TimerEvent&)>;

struct TimerOptions {
  int iterations = 1;  // 0 or -1: forever
  // With an owner the timer stops, without calling back, once the owner is removed.
  Handle<DisplayObject> owner{};
};

class Timers {
 public:
  explicit Timers(const Clock& clock) : clock(clock) {}
  ~Timers();
  Timers(const Timers&) = delete;
  Timers& operator=(const Timers&) = delete;

  TimerHandle start(double delayMs, TimerCallback callback, const TimerOptions& options);
  // Fires every timer due by the clock's time (the frame loop calls it).
  void fireDue();
  // Cancels every timer bound to that owner.
  void cancel(const DisplayObject& owner);
  void cancelAll();
  size_t pending() const { return records.size(); }

 private:
  friend class TimerHandle;
  const Clock& clock;
  std::vector<std::shared_ptr<detail::TimerRecord>> records;
  std::vector<std::shared_ptr<detail::TimerRecord>> due;  // reused every frame
  unsigned long long made = 0;
};

namespace timer {
// Calls `callback` after delayMs, `iterations` times (every delayMs).
TimerHandle performWithDelay(double delayMs, TimerCallback callback, const TimerOptions& options = {});
// Cancels every timer bound to that owner.
void cancel(const DisplayObject* owner);
}  // namespace timer

}  // namespace platform
