/*
 * Animates numeric fields of display objects by writing to them through pointers once per update.
 * start() turns the options into a record with one channel per field, and update() takes each
 * record from waiting through running to done, calling its callbacks on the way. Cancel, pause and
 * resume change only the record's state and times, whether they come from a handle, an object or a
 * tag. Callbacks may start or cancel transitions during a pass, so finished records stay in the
 * list until the outermost update() ends.
 */
#include "platform/transition.h"

#include <algorithm>

#include "platform/clock.h"
#include "platform/console.h"
#include "platform/guard.h"
#include "platform/runtime.h"

namespace platform {

namespace detail {
struct TransitionRecord {
  struct Channel {
    // Points into the object, so it may be followed only while `object` has not expired.
    double* field = nullptr;
    double start = 0;
    double end = 0;
  };
  enum class State { Waiting, Running, Paused, Done };

  Transitions* owner = nullptr;
  Handle<DisplayObject> object;
  std::vector<Channel> channels;
  // Clock time at which the current iteration starts; it moves on with each finished iteration and
  // by the length of each pause.
  double startAt = 0;
  double pausedAt = 0;
  State state = State::Waiting;
  // Lets a transition paused during its delay go back to waiting, so that onStart and the capture
  // of start values still take place.
  State stateBeforePause = State::Waiting;
  bool capturesStart = true;  // "to" takes its start values when it starts
  int iterationsDone = 0;
  TransitionOptions options;
};
}  // namespace detail

using detail::TransitionRecord;
using State = TransitionRecord::State;

namespace {

std::vector<std::pair<std::string, double>> targetsOf(const TransitionOptions& o) {
  std::vector<std::pair<std::string, double>> targets;
  // Pointing at the optionals keeps a field set to 0 apart from one left out.
  const std::pair<const char*, const std::optional<double>*> named[] = {{"x", &o.x},
                                                                        {"y", &o.y},
                                                                        {"xScale", &o.xScale},
                                                                        {"yScale", &o.yScale},
                                                                        {"rotation", &o.rotation},
                                                                        {"alpha", &o.alpha},
                                                                        {"width", &o.width},
                                                                        {"height", &o.height}};
  for (const auto& [name, value] : named)
    if (value->has_value()) targets.emplace_back(name, **value);
  targets.insert(targets.end(), o.properties.begin(), o.properties.end());
  return targets;
}

void call(const std::function<void()>& callback) {
  if (callback) guarded("transition", callback);
}

void cancelRecord(TransitionRecord& r) {
  if (r.state == State::Done) return;
  // Marked Done before onCancel runs, so a cancel made inside that callback returns at the check
  // above instead of calling it again.
  r.state = State::Done;
  if (!r.object.expired()) call(r.options.onCancel);
}

void pauseRecord(TransitionRecord& r, double now) {
  if (r.state != State::Waiting && r.state != State::Running) return;
  r.stateBeforePause = r.state;
  r.state = State::Paused;
  r.pausedAt = now;
}

void resumeRecord(TransitionRecord& r, double now) {
  if (r.state != State::Paused) return;
  r.state = r.stateBeforePause;
  // Shifts the start by the time spent paused: started at 1000, paused at 1200 and resumed at 1700
  // gives 1500, so the motion goes on from 200 ms as before.
  r.startAt += now - r.pausedAt;
}

void apply(TransitionRecord& r, double progress) {
  const double eased = progress >= 1 ? 1 : r.options.transition(progress);
  // The last step writes the end value itself, so neither rounding nor an easing that misses 1 can
  // leave the field short of it. Before that, 10 to 30 with an eased value of 0.25 gives 15.
  for (auto& c : r.channels) *c.field = progress >= 1 ? c.end : c.start + (c.end - c.start) * eased;
}

// One record's frame; returns whether it finished in it.
bool advance(TransitionRecord& r, double now) {
  if (now < r.startAt) return false;
  if (r.state == State::Waiting) {
    r.state = State::Running;
    if (r.capturesStart)
      for (auto& c : r.channels) c.start = *c.field;
    call(r.options.onStart);
    // onStart may have cancelled or paused the transition or removed the object; in the last case
    // the field pointers must not be used any more.
    if (r.state != State::Running || r.object.expired()) return false;
  }
  const double time = r.options.time;
  // A time of zero or less goes straight to the end values, which also avoids dividing by zero.
  const double progress = time > 0 ? std::min(1.0, (now - r.startAt) / time) : 1.0;
  apply(r, progress);
  if (progress < 1) return false;
  ++r.iterationsDone;
  if (r.options.iterations > 0 && r.iterationsDone >= r.options.iterations) {
    r.state = State::Done;
    return true;
  }
  // Moves on by one iteration rather than to `now`, so the overshoot is kept: with start 1000 and
  // time 500, a frame at 1520 sets the start to 1500, and a frame at 1540 is 40 ms into the next
  // iteration.
  r.startAt += std::max(time, 1e-6);
  return false;
}

}  // namespace

void TransitionHandle::cancel() const {
  if (auto r = record.lock()) cancelRecord(*r);
}

void TransitionHandle::pause() const {
  if (auto r = record.lock()) pauseRecord(*r, r->owner->clock.now());
}

void TransitionHandle::resume() const {
  if (auto r = record.lock()) resumeRecord(*r, r->owner->clock.now());
}

bool TransitionHandle::isActive() const {
  auto r = record.lock();
  // The record can outlive its object until the next clean-up, so the object is checked too.
  return r && r->state != State::Done && !r->object.expired();
}

Transitions::~Transitions() = default;

TransitionHandle Transitions::start(DisplayObject* object, TransitionOptions options, Direction direction) {
  if (object == nullptr) {
    console::print("transition: no object to animate");
    return {};
  }
  auto r = std::make_shared<TransitionRecord>();
  r->owner = this;
  r->object = object;
  r->startAt = clock.now() + std::max(0.0, options.delay);
  for (const auto& [name, value] : targetsOf(options)) {
    double* field = object->numberProperty(name);
    if (field == nullptr) {
      console::print("transition: the object has no property " + name);
      continue;
    }
    // "From" puts the given value in place at once, even when there is a delay, and keeps the
    // present value as the end.
    if (direction == Direction::From) {
      r->channels.push_back({field, value, *field});
      *field = value;
    } else {
      r->channels.push_back({field, *field, value});
    }
  }
  // For "to", the start values stored above are provisional: advance() reads them again after the
  // delay, so changes made to the object meanwhile are respected.
  r->capturesStart = direction == Direction::To;
  r->options = std::move(options);
  records.push_back(r);
  return TransitionHandle(r);
}

void Transitions::update() {
  const double now = clock.now();
  ++depth;
  // Transitions started by a callback in this loop join it with their first frame.
  for (size_t i = 0; i < records.size(); ++i) {
    // A copy of the pointer, reached by index, because a callback may start a transition and make
    // `records` reallocate.
    const std::shared_ptr<TransitionRecord> r = records[i];
    if (r->object.expired()) r->state = State::Done;
    if ((r->state == State::Waiting || r->state == State::Running) && advance(*r, now))
      call(r->options.onComplete);
  }
  --depth;
  // An update() called from a callback must not erase, as that would shift the records under the
  // outer loop's index.
  if (depth == 0)
    std::erase_if(records, [](const auto& r) { return r->state == State::Done || r->object.expired(); });
}

// Applies the action to the matching records without erasing any: cancelled ones still count in
// running() until an outermost update().
template <class Match, class Action>
void Transitions::each(const Match& match, const Action& action) {
  ++depth;  // an onCancel may start or cancel transitions meanwhile
  for (size_t i = 0; i < records.size(); ++i) {
    const std::shared_ptr<TransitionRecord> r = records[i];
    if (match(*r)) action(*r);
  }
  --depth;
}

namespace {
auto ofObject(const DisplayObject& object) {
  return [&object](const TransitionRecord& r) { return r.object.get() == &object; };
}
auto ofTag(std::string_view tag) {
  return [tag](const TransitionRecord& r) { return r.options.tag == tag; };
}
}  // namespace

void Transitions::cancel(const DisplayObject& object) {
  each(ofObject(object), cancelRecord);
}
void Transitions::cancel(std::string_view tag) {
  each(ofTag(tag), cancelRecord);
}
void Transitions::cancelAll() {
  each([](const TransitionRecord&) { return true; }, cancelRecord);
}
void Transitions::pause(const DisplayObject& object) {
  // The clock is read once, so all transitions paused by this call get the same pause time.
  each(ofObject(object), [now = clock.now()](TransitionRecord& r) { pauseRecord(r, now); });
}
void Transitions::pause(std::string_view tag) {
  each(ofTag(tag), [now = clock.now()](TransitionRecord& r) { pauseRecord(r, now); });
}
void Transitions::resume(const DisplayObject& object) {
  each(ofObject(object), [now = clock.now()](TransitionRecord& r) { resumeRecord(r, now); });
}
void Transitions::resume(std::string_view tag) {
  each(ofTag(tag), [now = clock.now()](TransitionRecord& r) { resumeRecord(r, now); });
}

namespace transition {
TransitionHandle to(DisplayObject* object, TransitionOptions options) {
  return runtime().transitions().start(object, std::move(options), Transitions::Direction::To);
}
TransitionHandle from(DisplayObject* object, TransitionOptions options) {
  return runtime().transitions().start(object, std::move(options), Transitions::Direction::From);
}
void cancel(const DisplayObject* object) {
  if (object != nullptr) runtime().transitions().cancel(*object);
}
void cancel(std::string_view tag) {
  runtime().transitions().cancel(tag);
}
void cancelAll() {
  runtime().transitions().cancelAll();
}
void pause(const DisplayObject* object) {
  if (object != nullptr) runtime().transitions().pause(*object);
}
void pause(std::string_view tag) {
  runtime().transitions().pause(tag);
}
void resume(const DisplayObject* object) {
  if (object != nullptr) runtime().transitions().resume(*object);
}
void resume(std::string_view tag) {
  runtime().transitions().resume(tag);
}
}  // namespace transition

}  // namespace platform
