#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/display_object.h"
#include "platform/easing.h"
#include "platform/handle.h"

// Animation of an object's numeric fields over time, run by the frame loop
// after the timers. A transition whose object is removed ends quietly: none
// of its callbacks run.
namespace platform {

class Clock;
namespace detail {
struct TransitionRecord;
}

// A weak reference to a transition; every call is harmless once it is over.
class TransitionHandle {
 public:
  TransitionHandle() = default;
  explicit TransitionHandle(std::weak_ptr<detail::TransitionRecord> record) : record(std::move(record)) {}

  // Stops the transition where it is and calls its onCancel.
  void cancel() const;
  void pause() const;
  void resume() const;
  bool isActive() const;

 private:
  std::weak_ptr<detail::TransitionRecord> record;
};

using ScopedTransition = Scoped<TransitionHandle>;

// Designated initializers name fields in this order. Every field has an
// initializer so that leaving one out draws no warning.
struct TransitionOptions {
  double time = 500;  // ms of one iteration
  double delay = 0;   // ms before it starts
  std::optional<double> x{}, y{}, xScale{}, yScale{}, rotation{}, alpha{}, width{}, height{};
  // Any other named numeric property of the object (DisplayObject::numberProperty).
  std::vector<std::pair<std::string, double>> properties{};
  Easing transition = easing::linear;
  int iterations = 1;  // 0 or -1: forever
  std::string tag{};
  std::function<void()> onStart{};     // when the motion starts (after the delay)
  std::function<void()> onComplete{};  // after the last iteration
  std::function<void()> onCancel{};    // when cancelled by a handle, the object or the tag
};

class Transitions {
 public:
  explicit Transitions(const Clock& clock) : clock(clock) {}
  ~Transitions();
  Transitions(const Transitions&) = delete;
  Transitions& operator=(const Transitions&) = delete;

  enum class Direction { To, From };
  TransitionHandle start(DisplayObject* object, TransitionOptions options, Direction direction);
  // Moves every running transition on to the clock's time (the frame loop calls it).
  void update();

  // Cancel (with onCancel), pause and resume every transition of an object or a tag.
  void cancel(const DisplayObject& object);
  void cancel(std::string_view tag);
  void cancelAll();
  void pause(const DisplayObject& object);
  void pause(std::string_view tag);
  void resume(const DisplayObject& object);
  void resume(std::string_view tag);
  size_t running() const { return records.size(); }

 private:
  friend class TransitionHandle;
  template <class Match, class Action>
  void each(const Match& match, const Action& action);

  const Clock& clock;
  std::vector<std::shared_ptr<detail::TransitionRecord>> records;
  int depth = 0;
};

namespace transition {
// Moves the object's fields from where they are (when it starts) to the given values.
TransitionHandle to(DisplayObject* object, TransitionOptions options);
// Sets the given values now and moves the fields back to where they were.
TransitionHandle from(DisplayObject* object, TransitionOptions options);
void cancel(const DisplayObject* object);
void cancel(std::string_view tag);
void cancelAll();
void pause(const DisplayObject* object);
void pause(std::string_view tag);
void resume(const DisplayObject* object);
void resume(std::string_view tag);
}  // namespace transition

}  // namespace platform
