// The per-frame step of an actor: the glide from tile to tile with the
// camera carried on the same frame, the jump arc, and the overlay groups
// that follow the sprite group.
#include <cmath>

#include "data/data.h"
#include "scene/world/actor/actor.h"
#include "scene/world/map/map_manager.h"

namespace {

// A glide this close to its target has arrived: what sums of a per-frame
// step leave over after a whole number of frames.
constexpr double arrivalSlack = 1e-6;
// The fall ends when the next one would bring the jump group this low.
constexpr double landing = 0.5;

}  // namespace

void actor::glide(double toX, double toY, double stepTime, std::function<void()> onComplete) {
  const platform::Group* own = group();
  finalDestinationX = toX;
  finalDestinationY = toY;
  pointsPerTick = tile / (framesPerSecond * stepTime / 1000);
  diagonalMovement = own != nullptr && own->x != toX && own->y != toY;
  enterFrameMoveComplete = std::move(onComplete);
  enterFrameMove = true;
}

void actor::step() {
  if (actorType == "player" && overhead)
    overhead->runStamina({.moving = isMoving, .running = isRunning, .gliding = enterFrameMove});
  if (enterFrameMove && group() != nullptr) {
    const std::weak_ptr<void> alive = life.watch();
    glideStep();
    if (alive.expired() || isRemoved) return;  // the arrival removed the actor
  }
  followWithOverlays();
}

// Moves one axis a step towards its target; within a step of it, onto it.
// True once the axis is there.
bool actor::glideAxis(double& position, double target, double& moved) const {
  const double rest = target - position;
  if (std::abs(rest) <= pointsPerTick + arrivalSlack) {
    moved = rest;
    position = target;
    return true;
  }
  moved = rest > 0 ? pointsPerTick : -pointsPerTick;
  position += moved;
  return false;
}

void actor::glideStep() {
  platform::Group* own = group();
  double dx = 0;
  double dy = 0;
  const bool arrivedX = glideAxis(own->x, finalDestinationX, dx);
  const bool arrivedY = glideAxis(own->y, finalDestinationY, dy);
  moveCamera(dx, dy);
  positionMirror();
  if (moveJump) jumpStep();
  if (!arrivedX || !arrivedY) return;
  diagonalMovement = false;
  enterFrameMove = false;
  // A glide that ends mid-arc lands at once.
  if (platform::Group* hop = jumpGroup.get()) hop->y = 0;
  moveJump.reset();
  if (!enterFrameMoveComplete) return;
  // The arrival may start the next glide, or remove the actor.
  const std::function<void()> arrived = std::exchange(enterFrameMoveComplete, {});
  arrived();
}

void actor::moveCamera(double dx, double dy) const {
  const std::shared_ptr<map_manager> manager = data().mapManager;
  if (!manager || manager->cameraFocus.get() != this) return;
  if (platform::Group* plane = manager->innerGroup.get()) {
    plane->x -= dx;
    plane->y -= dy;
  }
}

void actor::jumpStep() {
  platform::Group* hop = jumpGroup.get();
  if (hop == nullptr) return;
  if (*moveJump == 0) {
    hop->y -= jumpPointsPerTick;
    if (hop->y <= jumpHeight) moveJump = 1;
    return;
  }
  if (hop->y + jumpPointsPerTick >= landing || hop->y >= 0) {
    hop->y = 0;
    moveJump.reset();
    return;
  }
  hop->y += jumpPointsPerTick;
}

void actor::followWithOverlays() {
  const platform::Group* own = group();
  platform::Group* lower = overLayGroup1.get();
  platform::Group* upper = overLayGroup2.get();
  if (own == nullptr || !overhead || !overhead->textbox || lower == nullptr || upper == nullptr) return;
  if (lower->x == own->x && lower->y == own->y) return;
  lower->x = upper->x = own->x;
  lower->y = upper->y = own->y;
  const actor* carrier = placeActor.get();
  const platform::Group* carried = carrier != nullptr ? carrier->group() : nullptr;
  if (carried == nullptr) return;
  upper->x = carried->x + placeX + offsetX;
  upper->y = carried->y + placeY + offsetY + selectButtonOffsetY.value_or(0);
}
