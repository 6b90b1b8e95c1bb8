/*
 * Keeps a list of delayed and repeating callbacks and runs those that are due. start() stores a
 * shared record and returns a weak handle to it; fireDue() collects the due records, sorts them,
 * calls back and then erases the finished ones. Cancelling, by handle or by owner, only marks a
 * record Done, so a callback may do it while the due timers are being run.
 */
#include "platform/timer.h"

#include <algorithm>

#include "platform/clock.h"
#include "platform/guard.h"
#include "platform/runtime.h"

namespace platform {

namespace detail {
struct TimerRecord {
  enum class State { Pending, Paused, Done };
  Timers* owner = nullptr;
  unsigned long long order = 0;
  double delay = 0;
  double due = 0;
  double remaining = 0;  // while paused
  int iterations = 1;
  int count = 0;
  State state = State::Pending;
  // Kept apart from `object`, so that a timer whose owner was removed differs from one that never
  // had an owner.
  bool bound = false;
  Handle<DisplayObject> object;
  TimerCallback callback;
};
}  // namespace detail

using detail::TimerRecord;

namespace {
// Clock times are sums of frame lengths; this keeps a due time that equals a
// frame's time from slipping to the next frame by a rounding error.
constexpr double epsilonMs = 1e-6;
}  // namespace

void TimerHandle::cancel() const {
  if (auto r = record.lock()) r->state = TimerRecord::State::Done;
}

void TimerHandle::pause() const {
  auto r = record.lock();
  if (!r || r->state != TimerRecord::State::Pending) return;
  // Stores the time left, since the clock runs on: due at 500 and paused at 300 leaves 200, so
  // resuming at 900 makes it due at 1100.
  r->remaining = r->due - r->owner->clock.now();
  r->state = TimerRecord::State::Paused;
}

void TimerHandle::resume() const {
  auto r = record.lock();
  if (!r || r->state != TimerRecord::State::Paused) return;
  r->due = r->owner->clock.now() + r->remaining;
  r->state = TimerRecord::State::Pending;
}

bool TimerHandle::isActive() const {
  auto r = record.lock();
  return r && r->state != TimerRecord::State::Done;
}

bool TimerHandle::isPaused() const {
  auto r = record.lock();
  return r && r->state == TimerRecord::State::Paused;
}

int TimerHandle::count() const {
  auto r = record.lock();
  return r ? r->count : 0;
}

Timers::~Timers() = default;

TimerHandle Timers::start(double delayMs, TimerCallback callback, const TimerOptions& options) {
  auto r = std::make_shared<TimerRecord>();
  r->owner = this;
  r->order = made++;
  r->delay = std::max(0.0, delayMs);
  r->due = clock.now() + r->delay;
  r->iterations = options.iterations;
  r->bound = static_cast<bool>(options.owner);
  r->object = options.owner;
  r->callback = std::move(callback);
  records.push_back(r);
  return TimerHandle(r);
}

void Timers::fireDue() {
  const double now = clock.now();
  due.clear();
  // The callbacks run from this separate list because they may start timers, and growing `records`
  // would invalidate a loop over it.
  for (const auto& r : records)
    if (r->state == TimerRecord::State::Pending && r->due <= now + epsilonMs) due.push_back(r);
  std::sort(due.begin(), due.end(), [](const auto& a, const auto& b) {
    return a->due != b->due ? a->due < b->due : a->order < b->order;
  });
  for (const auto& r : due) {
    if (r->state != TimerRecord::State::Pending) continue;  // cancelled or paused by an earlier callback
    if (r->bound && r->object.expired()) {
      r->state = TimerRecord::State::Done;
      continue;
    }
    // Count, state and next due time are settled before the callback, so a cancel or pause made
    // inside it is not overwritten.
    ++r->count;
    if (r->iterations > 0 && r->count >= r->iterations) {
      r->state = TimerRecord::State::Done;
    } else {
      r->due += r->delay;
      // Missed firings are dropped: with delay 100, due 100 and now 350, 200 is already past, so
      // the next is 450. The minimum keeps a zero delay out of this frame's tolerance.
      if (r->due <= now + epsilonMs) r->due = now + std::max(r->delay, epsilonMs * 2);
    }
    const TimerEvent event{r->count, now, TimerHandle(r)};
    guarded("timer", [&] { r->callback(event); });
  }
  due.clear();
  std::erase_if(records, [](const auto& r) {
    return r->state == TimerRecord::State::Done || (r->bound && r->object.expired());
  });
}

void Timers::cancel(const DisplayObject& owner) {
  for (const auto& r : records)
    if (r->bound && r->object.get() == &owner) r->state = TimerRecord::State::Done;
}

void Timers::cancelAll() {
  for (const auto& r : records) r->state = TimerRecord::State::Done;
}

namespace timer {
TimerHandle performWithDelay(double delayMs, TimerCallback callback, const TimerOptions& options) {
  return runtime().timers().start(delayMs, std::move(callback), options);
}
void cancel(const DisplayObject* owner) {
  if (owner != nullptr) runtime().timers().cancel(*owner);
}
}  // namespace timer

}  // namespace platform
