// The dash: up to four tiles ahead in one quick glide, paid from the charge.
#include <algorithm>

#include "data/data.h"
#include "module/hooks.h"
#include "scene/world/actor/actor.h"
#include "scene/world/map/checker.h"

namespace {

constexpr int swipeReach = 4;
constexpr double swipeStepMs = 60;

TilePos tilesAhead(const actor& a, int direction, int n) {
  switch (direction) {
    case 1:
      return {a.x, a.y + n};
    case 2:
      return {a.x - n, a.y};
    case 3:
      return {a.x, a.y - n};
    default:
      return {a.x + n, a.y};
  }
}

// The dash's frame of "allFrames" facing a direction.
int swipeFrame(int direction) {
  static constexpr int frames[] = {2, 5, 11, 8};
  return frames[std::clamp(direction, 1, 4) - 1];
}

}  // namespace

void actor::swipe(int facing, std::function<void()> onDone) {
  swipeCharge -= data().swipeChargeMax / 3.0;
  int free = 0;
  while (free < swipeReach) {
    const TilePos probe = tilesAhead(*this, facing, free + 1);
    const auto step =
        checker::checkTile(probe.x, probe.y, *this, std::nullopt, checker::Mode::plain, facing, true);
    if (step.directional != 0) break;
    ++free;
  }
  // Ordinary tiles give no directional value: nothing to dash over.
  if (free == 0) {
    if (onDone) onDone();
    return;
  }
  inSwipe = true;
  setLayeredSequence("allFrames");
  setLayeredFrame(swipeFrame(facing));
  const platform::Handle<actor> self(this);
  hooks::callSlot(checker::checkerSlots().moveTypeHandler, *this, tilesAhead(*this, facing, free),
                  swipeStepMs, checker::stepResultRecord{.collision = false, .checkDir = 1},
                  [self, onDone = std::move(onDone)] {
                    if (actor* a = self.get()) a->inSwipe = false;
                    if (onDone) onDone();
                  });
}
