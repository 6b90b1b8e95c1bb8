// The hyperloop car animations: per-frame departures and arrivals held in the
// record, and the crossing on a transition.
#include "scene/world/hyperloop.h"

#include <utility>

#include "data/data.h"
#include "module/sound/sound_service.h"
#include "platform/console.h"
#include "platform/runtime.h"
#include "platform/transition.h"
#include "scene/world/actor/actor.h"

namespace hyperloop {
namespace {

constexpr double liftStep = 0.05;  // pixels a frame the car rises or sinks

// A car and its picture, while both exist.
struct Car {
  platform::Handle<actor> car;
  platform::Handle<platform::Sprite> body;

  bool present() const { return car.get() != nullptr && body.get() != nullptr; }
};

// A missing actor and an actor without a body both give an empty Car, so callers need only ask
// present().
Car findCar(long long carId, MapId mapId) {
  actor* found = dynamic_cast<actor*>(data().actors.character(mapId, carId));
  if (found == nullptr || found->body.get() == nullptr) return {};
  return {.car = found, .body = found->body};
}

// Starting either animation ends the one running before.
void stopRunning() {
  // Dropping the subscriptions ends the frame calls. The interrupted animation's callback is not
  // run.
  Data& d = data();
  d.accelerateHyperloop.reset();
  d.deccelerateHyperloop.reset();
  d.hyperLoopAccelerating = false;
  d.hyperLoopDeccelerating = false;
}

// The record is cleared before `done` runs, so the callback may start another ride without having
// its state wiped afterwards. Resetting the handler can destroy the animation that called, so
// `done` must not refer to a member of it, and the caller must touch no member after this returns.
void finish(platform::Subscription& handler, bool& running, const std::function<void()>& done) {
  Data& d = data();
  running = false;
  d.hyperloopInMovement.reset();
  handler.reset();
  if (done) done();
}

// Leaves in four stages, one step a frame: a wait of 19 frames (the counter goes from 1 to 20),
// the rise to `liftedY`, a wait of 39 frames, then the run to the left until `target`. If the car
// or its body vanishes midway, the animation ends without calling `onGone`.
class Departure {
 public:
  Departure(Car car, double target, std::function<void()> onGone)
      : car(std::move(car)), target(target), onGone(std::move(onGone)) {}

  void frame() {
    if (!car.present()) return finish(data().accelerateHyperloop, data().hyperLoopAccelerating, {});
    platform::Sprite& body = *car.body.get();
    if (firstWait < 20) {
      ++firstWait;
    } else if (body.y > liftedY) {
      body.y -= liftStep;
    } else if (secondWait < 40) {
      ++secondWait;
    } else {
      // The last step of the rise can overshoot, so the exact height is set before the run.
      body.y = liftedY;
      speedAway(body);
    }
  }

 private:
  void speedAway(platform::Sprite& body) {
    // Both speed and acceleration grow: the first frames move 0.04, then 0.06, then 0.082 pixels.
    // From speed 40 on the acceleration stays constant, though the speed still rises.
    if (body.x > target) {
      body.x -= speed;
      speed += acceleration;
      if (speed < 40) acceleration += 0.002;
    }
    // Tested again after the move, so the car is hidden in the frame that reaches the target. A
    // car already at or past it is hidden without moving.
    if (body.x > target) return;
    car.car->hide();
    // Moved into a local because finish() may destroy this object along with its members.
    const std::function<void()> done = std::move(onGone);
    finish(data().accelerateHyperloop, data().hyperLoopAccelerating, done);
  }

  Car car;
  double target = 0;
  std::function<void()> onGone;
  double speed = 0.04;
  double acceleration = 0.02;
  int firstWait = 1;
  int secondWait = 1;
};

// Mirrors the departure: the car brakes until x is 0, lets off steam once, waits 9 frames, sinks
// to `stopY`, and waits 19 more before `onSettled` runs. A car that vanishes ends it without the
// callback.
class Arrival {
 public:
  Arrival(Car car, std::function<void()> onSettled) : car(std::move(car)), onSettled(std::move(onSettled)) {}

  void frame() {
    if (!car.present()) return finish(data().deccelerateHyperloop, data().hyperLoopDeccelerating, {});
    platform::Sprite& body = *car.body.get();
    if (body.x > 0) return slowDown(body);
    // Braking can carry the car below 0, so it is put exactly on the stop.
    body.x = 0;
    if (!steamed) {
      steamed = true;
      sound_service::playSound("steam");
    }
    if (firstWait < 10) {
      ++firstWait;
    } else if (body.y < stopY) {
      body.y += liftStep;
    } else {
      body.y = stopY;
      if (secondWait < 20) return void(++secondWait);
      const std::function<void()> done = std::move(onSettled);
      finish(data().deccelerateHyperloop, data().hyperLoopDeccelerating, done);
    }
  }

 private:
  void slowDown(platform::Sprite& body) {
    body.x -= speed;
    // The speed must stay above zero or the car would stall short of the stop. When the next value
    // would not be positive it restarts at 0.06, giving 0.06, 0.035, 0.01 and 0.06 again until x
    // reaches 0.
    speed = speed - 0.025 > 0 ? speed - 0.025 : 0.06;
  }

  Car car;
  std::function<void()> onSettled;
  double speed = 7.05;
  int firstWait = 1;
  int secondWait = 1;
  bool steamed = false;
};

// The animation lives inside the listener, which is `mutable` so that its counters and speed carry
// over from frame to frame.
template <class Animation>
platform::Subscription everyFrame(Animation animation) {
  return platform::runtime().addFrameListener(
      [animation = std::move(animation)](const platform::FrameEvent&) mutable { animation.frame(); });
}

std::optional<double> numberOf(const Json& value, std::string_view what) {
  const auto number = json::asNumber(value);
  if (!number)
    platform::console::print("Hyperloop: " + std::string(what) + " is no number: " + json::dump(value));
  return number;
}

}  // namespace

void startHyperloop(long long carId, MapId mapId, const Json& targetX, std::function<void()> onGone) {
  // Comes before the checks, so even a call with a bad target or an unknown car ends the running
  // animation. `onGone` is not called in those cases.
  stopRunning();
  const auto target = numberOf(targetX, "the target x");
  Car car = findCar(carId, mapId);
  if (!target || !car.present()) return;
  Data& d = data();
  d.hyperloopInMovement = mapId;
  d.hyperLoopAccelerating = true;
  d.accelerateHyperloop = everyFrame(Departure(std::move(car), *target, std::move(onGone)));
}

void callHyperloop(long long carId, MapId mapId, std::function<void()> onSettled) {
  stopRunning();
  Car car = findCar(carId, mapId);
  if (!car.present()) return;
  // The car is placed before it is shown, so it does not appear at its old position first.
  car.body->x = arrivalStartX;
  car.body->y = liftedY;
  car.car->show();
  Data& d = data();
  d.hyperloopInMovement = mapId;
  d.hyperLoopDeccelerating = true;
  d.deccelerateHyperloop = everyFrame(Arrival(std::move(car), std::move(onSettled)));
}

void moveByHyperloop(long long carId, MapId mapId, double timeMs, const Json& targetX) {
  const auto target = numberOf(targetX, "the target x");
  const Car car = findCar(carId, mapId);
  if (!target || !car.present()) return;
  car.body->x = crossingStartX;
  car.body->y = liftedY;
  car.car->show();
  // The callback holds a handle rather than a bare pointer, since the actor may be gone when the
  // crossing ends. Unlike the two frame animations, a crossing leaves the record's ride state
  // untouched.
  platform::transition::to(car.body.get(), {.time = timeMs, .x = *target, .onComplete = [shown = car.car] {
                                              if (actor* moved = shown.get()) moved->hide();
                                            }});
}

void stopRide() {
  data().hyperloopInMovement.reset();
  stopRunning();
}

}  // namespace hyperloop
