// The water vortex: a surfer circles a block of 2 x 2 tiles twice, corner
// by corner, before the vortex throws it out in its direction.
#include <array>
#include <string_view>

#include "data/data.h"
#include "scene/world/actor/actor.h"
#include "scene/world/actor/move_type_kinds.h"

namespace move_kinds {
namespace {

constexpr double cornerStepMs = 70;
constexpr double exitStepMs = 150;
constexpr int roundsOfGlides = 8;  // two rounds of four corners

// A corner, the way to the next one round the block, and that corner.
struct Corner {
  std::string_view name;
  TilePos toNext;
  std::string_view next;
  bool top;
  bool left;
};

constexpr std::array<Corner, 4> corners = {{
    {"tl", {0, 1}, "bl", true, true},
    {"bl", {1, 0}, "br", false, true},
    {"br", {0, -1}, "tr", false, false},
    {"tr", {-1, 0}, "tl", true, false},
}};

const Corner* cornerNamed(std::string_view name) {
  for (const Corner& corner : corners)
    if (corner.name == name) return &corner;
  return nullptr;
}

// Out of the block from a corner in a direction.
TilePos exitFrom(TilePos at, const Corner& corner, int direction) {
  switch (direction) {
    case 1:
      return {at.x, at.y + (corner.top ? 2 : 1)};
    case 2:
      return {at.x - (corner.left ? 1 : 2), at.y};
    case 3:
      return {at.x, at.y - (corner.top ? 1 : 2)};
    default:
      return {at.x + (corner.left ? 2 : 1), at.y};
  }
}

struct Run {
  std::string_view start;
  int direction;
  bool sequence;
  std::function<void()> cb;
};

void leave(const platform::Handle<actor>& self, const Corner& corner, const Run& run) {
  actor& a = *self.get();
  if (a.npcNum == "player") data().movement = run.direction;
  const auto cb = run.cb;
  glide(a, exitFrom({a.x, a.y}, corner, run.direction), exitStepMs, run.sequence, false, [self, cb] {
    if (actor* out = self.get()) {
      out->inSurfVortex = false;
      out->inSurfVortexCount = 0;
      out->currentVortexCorner.clear();
    }
    cb();
  });
}

void arrive(const platform::Handle<actor>& self, const Run& run) {
  actor* a = self.get();
  if (a == nullptr) return;
  const Corner* corner = cornerNamed(a->currentVortexCorner);
  if (corner == nullptr) return;
  ++a->inSurfVortexCount;
  if (a->inSurfVortexCount >= roundsOfGlides && corner->name == run.start) return leave(self, *corner, run);
  a->currentVortexCorner = corner->next;
  glide(*a, {a->x + corner->toNext.x, a->y + corner->toNext.y}, cornerStepMs, run.sequence, false,
        [self, run] { arrive(self, run); });
}

}  // namespace

Landing vortex(const Step& s) {
  const Corner* start = cornerNamed(s.info.surfVortexStart);
  const int direction = s.info.surfVortexDirection;
  // A peer's record may name no corner or direction: the surfer would circle for ever.
  if (start == nullptr || direction < 1 || direction > 4) return std::nullopt;
  actor& a = s.a;
  a.inSurfVortex = true;
  a.inSurfVortexCount = 0;
  a.currentVortexCorner = std::string(start->name);
  const platform::Handle<actor> self(&a);
  const Run run{.start = start->name,
                .direction = direction,
                .sequence = s.options.anim.value_or(true),
                .cb = finish(s)};
  glide(a, s.target, cornerStepMs, run.sequence, false, [self, run] { arrive(self, run); });
  return s.target;
}

}  // namespace move_kinds
