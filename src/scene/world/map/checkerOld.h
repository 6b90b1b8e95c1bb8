#pragma once
// The older form of the tile checker, which nothing in the world loads. Its
// step answer is a raw tile code for the caller to read, and its action key
// acts on every entry of the tile in turn.
#include <functional>
#include <optional>

#include "data/world_records.h"
#include "platform/handle.h"

class actor;

namespace checkerOld {

inline constexpr int passable = 0;
inline constexpr int blocked = 1;
inline constexpr int hole = 101;

// The answer of one step.
struct StepAnswer {
  int directional =
      passable;  // passable, blocked, hole, or a raw tile code (seats, jump stones, ledges, ...)
  platform::Handle<actor> holeActor{};
  platform::Handle<actor> ref{};  // the blocking occupant
  bool mapChange = false;         // the step crosses into the neighbour map now
  bool hideHeadText = false;
  bool restoreDownBlockOnCollision = false;
};

enum class Mode { plain, push, waterjump };

// What the action key calls on special objects; nothing fills them.
struct OldSlots {
  std::function<void(actor& object)> managePushAnimation;
  std::function<void(actor& object)> manageDigAnimation;
  std::function<void(actor& object)> manageCutAnimation;
  std::function<void(actor& object)> manageStoneBreakAnimation;
};
OldSlots& oldSlots();

// Grass (6) or flowers (7) of the first layer of the actor layer's level
// (5, 9 or 13) that holds either, else passable; the map defaults to the player's.
StepAnswer checkDeco(int x, int y, int layer, std::optional<MapId> map = std::nullopt);
// What a step of `who` (nullptr: a path probe) onto (x, y) of a map on the
// actor layer does; the map defaults to the player's. For the player it
// also fires contact effects, triggers, transitions and stairs.
StepAnswer checkTile(int x, int y, actor* who, int layer, std::optional<MapId> map = std::nullopt,
                     Mode mode = Mode::plain);
// The action key at distance 1, then 2: every entry of the tile acts in
// turn. True when a probed tile had entries.
bool checkAction(int x, int y, int direction);

namespace detail {
// The player's map: its actor's, else the one of `localization`.
MapId playerMap();
}  // namespace detail

}  // namespace checkerOld
