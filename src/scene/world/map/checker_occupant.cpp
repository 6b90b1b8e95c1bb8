/*
 * Picks the one entry of a tile's list that counts for a step, by walking the list once with a
 * current winner. An entry must first pass takesPart and then beat the winner so far in wins,
 * which hands collision and place entries to their own rules and settles the other types itself.
 * The outcome therefore depends on the order of the list as well as on the stepper's height, the
 * tile code and the direction. Nothing is kept between calls.
 */
#include "scene/world/map/checker_occupant.h"

#include "data/data.h"
#include "scene/world/actor/actor.h"
#include "scene/world/map/tile_codes.h"

namespace checker {
namespace {

bool isLowWall(int code) {
  return code == tile_codes::lowWall || code == tile_codes::lowWallObject;
}

bool standsOnObject(const actor& who) {
  return static_cast<bool>(who.standingOnActor);
}

bool isOwnFollower(const actor& who) {
  return data().actors.follower.get() == &who;
}

bool isPlayer(const actor& who) {
  return who.npcNum == "player";
}

// Other players and their followers never occupy a tile for the check.
bool isOtherPlayer(const actor& figure) {
  return figure.actorType == "human" || figure.npcNum == "onlineFollower";
}

// An action box counts where stepping on it may start or allow a contact.
bool actsOnContact(const actor& figure) {
  return figure.activate == "onContact" ||
         (figure.activate == "stepOn" && !figure.hidden && figure.doStop == true);
}

bool triggerTakesPart(const TileTrigger& trigger) {
  return json::getString(trigger.record, "callCondition", "active") == "active" &&
         !json::getBool(trigger.record, "hidden");
}

bool takesPart(const Occupant& entry, const actor& who) {
  const actor* figure = entry.figure();
  switch (entry.type) {
    case TileEntryType::size:
      return false;
    case TileEntryType::collision:
      return figure != nullptr && figure != &who && !isOtherPlayer(*figure);
    case TileEntryType::action:
      return figure != nullptr && figure != &who && actsOnContact(*figure);
    case TileEntryType::place:
      return figure != nullptr && figure != &who;
    case TileEntryType::transition:
      return entry.reference.transition() != nullptr;
    case TileEntryType::eventTrigger:
      return entry.reference.trigger() != nullptr && triggerTakesPart(*entry.reference.trigger());
  }
  return false;
}

// Against a winner that is no place entry, a collision entry takes over only for someone on the
// ground. Against a place entry it takes over for an elevated stepper whose height differs from
// the top: at height 1 a top of 1 keeps the tile, a top of 2 loses it. From the ground, a step up
// (3) keeps the place entry.
bool collisionWins(const std::optional<Occupant>& winner, const actor& entryFigure, const actor& who,
                   int direction) {
  if (!winner) return true;
  if (winner->type != TileEntryType::place) return !standsOnObject(who);
  const int held = topHeight(*winner->figure());
  if (standsOnObject(who)) return who.elevatedHeight && *who.elevatedHeight != held;
  return direction != 3 && !(held == 0 && liftEntryIs(entryFigure, 0));
}

bool placeWins(const std::optional<Occupant>& winner, const actor& entryFigure, const actor& who, int code,
               int direction) {
  const bool onGround = !standsOnObject(who);
  if (winner && winner->type == TileEntryType::collision) {
    const actor& blocker = *winner->figure();
    if (!blocker.placeCoordinates.present()) return false;
    const int held = topHeight(blocker);
    // The object carries the stepper when its top is level with them: 0 from the ground, or their
    // own elevated height. A top of 1 also wins on a low wall.
    return (held == 0 && onGround) || (who.elevatedHeight && *who.elevatedHeight == held) ||
           (held == 1 && isLowWall(code));
  }
  const int height = topHeight(entryFigure);
  if (!onGround || height <= 0 || !isLowWall(code)) return true;
  // From here on the stepper is on the ground and the object is raised on a low wall, so the
  // direction decides. Sideways steps need a lift entry equal to the top.
  if (direction == 1) return false;
  if (direction == 3) return isPlayer(who) || isOwnFollower(who);
  return liftEntryIs(entryFigure, height);
}

bool wins(const std::optional<Occupant>& winner, const Occupant& entry, const actor& who, int code,
          int direction) {
  switch (entry.type) {
    case TileEntryType::collision:
      return collisionWins(winner, *entry.figure(), who, direction);
    case TileEntryType::place:
      return placeWins(winner, *entry.figure(), who, code, direction);
    case TileEntryType::action:
      // Replaces even a collision winner, unlike the transitions and triggers below.
      return true;
    default:
      return !winner || winner->type != TileEntryType::collision;
  }
}

}  // namespace

actor* Occupant::figure() const {
  return dynamic_cast<actor*>(reference.actor());
}

int topHeight(const actor& object) {
  if (object.collisionCoordinates.y2 == 0) return 0;
  // A place y2 of 3 over a collision y2 of 2 gives a top of 1.
  return object.placeCoordinates.y2 - object.collisionCoordinates.y2;
}

bool liftEntryIs(const actor& object, int height) {
  return object.liftEntry.is_number() && object.liftEntry.get<double>() == height;
}

std::optional<Occupant> resolveOccupant(MapId map, int level, TilePos tile, const actor& who, int code,
                                        int direction) {
  const auto* entries =
      data().tileList.entries({.map = map, .level = level, .row = tile.y, .column = tile.x});
  std::optional<Occupant> winner;
  if (entries == nullptr) return winner;
  for (const tileEntryRecord& record : *entries) {
    const Occupant entry{.type = record.type, .reference = record.reference};
    if (takesPart(entry, who) && wins(winner, entry, who, code, direction)) winner = entry;
  }
  return winner;
}

}  // namespace checker
