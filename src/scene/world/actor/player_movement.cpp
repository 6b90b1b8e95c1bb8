// One input step of the player: the target from the input direction, the
// seamless edge into the neighbour map, the stairs and follower spawn
// blocks of the map parts under the player, the step check, and the chain
// of steps while the input lasts.
#include <string>

#include "data/data.h"
#include "data/mapParts.h"
#include "module/hooks.h"
#include "platform/console.h"
#include "scene/world/actor/actor.h"
#include "scene/world/actor/move_type_handler.h"

namespace {

using checker::stepResultRecord;

constexpr double spawnBlockAlpha = 0.3;
constexpr double summonAlpha = 0.7;

bool isDirection(int input) {
  return input >= 1 && input <= 4;
}

int opposite(int direction) {
  return direction == 1 ? 3 : direction == 2 ? 4 : direction == 3 ? 1 : 2;
}

TilePos targetOf(const actor& a, int input) {
  switch (input) {
    case 1:
      return {a.x, a.y + 1};
    case 2:
      return {a.x - 1, a.y};
    case 3:
      return {a.x, a.y - 1};
    case 4:
      return {a.x + 1, a.y};
    default:
      return {a.x, a.y};
  }
}

stepResultRecord check(actor& a, TilePos target, int input) {
  return checker::checkTile(target.x, target.y, a, std::nullopt, checker::Mode::plain,
                            isDirection(input) ? input : 0);
}

// The step across the edge: checked in the neighbour, whose tile numbers
// the target takes when the player crosses.
stepResultRecord crossEdge(actor& a, TilePos& target, int input) {
  Data& d = data();
  d.nextStepNeed = false;
  const Json* to = json::find(d.nextTransition, "to_map_id");
  const std::optional<MapId> neighbour = to != nullptr ? mapIdOf(*to) : std::nullopt;
  const auto here = d.mapPos.find(a.mapId.value_or(0));
  const auto there = neighbour ? d.mapPos.find(*neighbour) : d.mapPos.end();
  if (here == d.mapPos.end() || there == d.mapPos.end()) {
    platform::console::print("No crossing into map " + (neighbour ? mapKey(*neighbour) : std::string("?")) +
                             ": it is not placed");
    return {.collision = true, .checkDir = input};
  }
  const TilePos converted{target.x + here->second.x - there->second.x,
                          target.y + here->second.y - there->second.y};
  stepResultRecord result =
      checker::checkTile(converted.x, converted.y, a, *neighbour, checker::Mode::plain, input);
  // Anything but a free tile keeps the player on its own map, facing the edge.
  if (result.collision != false) return {.collision = true, .checkDir = input};
  a.mapChange = true;
  a.mapChangeX = converted.x;
  a.mapChangeY = converted.y;
  hooks::callSlot(stepSlots().enterConnectedMap, *neighbour);
  target = converted;
  return result;
}

std::optional<int> stairLevel(const mapPartRecord& part, int input) {
  const std::optional<StairLevels>& pair = input == 1 || input == 3 ? part.upDown : part.sideways;
  if (!pair || !isDirection(input)) return std::nullopt;
  return input == 1 || input == 2 ? pair->first : pair->second;
}

void setSummonAlpha(double alpha) {
  if (const auto& hud = data().headUpDisplay) hud->setSummonButtonAlpha(alpha);
}

// The map parts under the player's tile act before the target is checked.
stepResultRecord stepOffParts(actor& a, TilePos target, int input) {
  Data& d = data();
  bool restore = std::exchange(d.spawnBlock, false);
  std::optional<int> changed;
  for (const mapPartRecord& part : mapParts::at(d.mapParts, a.mapId.value_or(0), a.x, a.y)) {
    if (part.type == "stairs") {
      const std::optional<int> level = stairLevel(part, input);
      if (level && *level != a.layerLevel) {
        a.changeLayer(*level);
        changed = level;
      }
    } else if (part.type == "followerSpawnBlock") {
      d.spawnBlock = true;
      restore = false;
      setSummonAlpha(spawnBlockAlpha);
      if (d.actors.follower) hooks::callSlot(stepSlots().summonFollower);
    }
  }
  if (restore) setSummonAlpha(summonAlpha);
  const stepResultRecord result = check(a, target, input);
  if (changed && result.collision == true) a.changeLayer(*changed);
  return result;
}

stepResultRecord judge(actor& a, TilePos& target, int input) {
  Data& d = data();
  if (!d.nextStepNeed) return stepOffParts(a, target, input);
  const int edge = static_cast<int>(json::getInt(d.nextTransition, "direction"));
  if (input == edge) return crossEdge(a, target, input);
  if (input == opposite(edge)) d.nextStepNeed = false;
  return check(a, target, input);
}

bool climbsOrJumps(const stepResultRecord& r) {
  return r.place || r.jumpFromObjectToObject || r.wallJumpUpOnObject || r.wallJumpDownOnObject ||
         r.wallJumpLeftOnObject || r.wallJumpRightOnObject || r.wallJumpUpFromObject ||
         r.wallJumpDownFromObject || r.wallJumpLeftFromObject || r.wallJumpRightFromObject;
}

// When the step has ended: the next one while the input lasts (surfing
// never stops), else the player comes to rest.
void stepEnded(const platform::Handle<actor>& self) {
  actor* player = self.get();
  if (player == nullptr) return;
  Data& d = data();
  if (isDirection(d.movement) && !player->stop) return player->playerMovement();
  if (player->surfMiniGame) {
    d.movement = player->direction;
    player->stop = false;
    return player->playerMovement();
  }
  if (d.headUpDisplay) d.headUpDisplay->showRunFrame(false);
  player->isMoving = false;
  player->turn(player->direction);
}

}  // namespace

void actor::playerMovement() {
  Data& d = data();
  if (!d.headUpDisplay || !d.headUpDisplay->hasGamepad() || !d.mapPos.contains(mapId.value_or(0))) return;
  const int input = d.movement;
  TilePos target = targetOf(*this, input);
  stepResultRecord result = d.ghostMode ? stepResultRecord{.collision = false} : judge(*this, target, input);
  hideHeadText = result.hideHeadText;
  if (hideHeadText) manageOnlineName("hide");
  const actor* object = standingOnActor.get();
  if (!d.ghostMode && object != nullptr && !object->noSortSprite && !climbsOrJumps(result))
    result.collision = true;
  if (const auto* shown = dynamic_cast<const actor*>(d.activeInteraction.get());
      shown != nullptr && shown->actorType != "human")
    d.removeActiveInterActionOnMove = true;
  const platform::Handle<actor> self(this);
  moveTypeHandler(target.x, target.y, result, {.time = moveTime, .cb = [self] { stepEnded(self); }});
}
