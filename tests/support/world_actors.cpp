// The fixture world's actors: their sprites and the bundle of map 1 by time of day.
#include "support/item_scripts.h"
#include "support/shop_fixture.h"
#include "support/tablet_fixture.h"
#include "support/wardrobe_fixture.h"
#include "support/world.h"

namespace support {
namespace {

// Builds the actor side of the fixture world in two stages. First, addActorSprites puts the
// sprites, their named sequences and the chair item into the world's tables. Later the const World
// methods assemble JSON answers that refer to those records by id, reading the clock passed in and
// the player's customization without changing the world. freshActorData makes the bundle of map 1,
// and both actorsOfMaps and startupEnterMap start from a copy of it and add their own entries. The
// sprite ids below are shared by both stages, so a record and its sheet stay in step.
constexpr int healStationSprite = 160;
constexpr int dropSprite = 821;
constexpr int wildEvoSprite = 104;
constexpr int chairItem = 500;
constexpr int boulderSprite = 170;
constexpr int holeSprite = 171;
constexpr int liftSprite = 822;  // its collision box on the wall above, so the player walks in

// A talkable character of map 1. The record holds no sprite: that goes into the separate actor
// list under the same id.
Json character(int id, int x, int y, int direction) {
  return {{"map_id", 1},
          {"actor_id", id},
          {"state_id", 1},
          {"x", x},
          {"y", y},
          {"direction", direction},
          {"actor_type", "npc"},
          {"call_condition", "active"},
          {"movement_data", {{"activate", "talkTo"}}}};
}

// Unlike a character, an object takes its map and its whole movement data from the caller, since
// that data tells a boulder from a hole, a door or a lift.
Json object(int mapId, int id, int x, int y, Json movement) {
  return {{"map_id", mapId},
          {"actor_id", id},
          {"state_id", 1},
          {"x", x},
          {"y", y},
          {"direction", 1},
          {"actor_type", "object"},
          {"call_condition", "active"},
          {"movement_data", std::move(movement)}};
}

// An object of map 3 that the arrival and the lift find on their tile.
Json houseObject(int id, int x, int y, const char* special) {
  return object(3, id, x, y, {{"specialActor", special}});
}

// Linear search through the requested map ids; an empty list names no map, so the answer is false.
bool names(const Json& maps, int id) {
  for (const Json& map : json::asList(maps))
    if (json::asInteger(map) == id) return true;
  return false;
}

}  // namespace

void addActorSprites(World& world) {
  world.addSprite(wildEvoSprite, 32, 32).addSprite(healStationSprite, 32, 32).addSprite(dropSprite, 16, 16);
  // "healing" begins and ends on frame 12, the last frame of "spawn" and the first of "close", so
  // the three join without a jump. No loop count is given here, so the default 0 applies.
  world.addSequence(healStationSprite, "spawn", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, 1200)
      .addSequence(healStationSprite, "healing", {12, 13, 14, 15, 16, 12}, 600)
      .addSequence(healStationSprite, "close", {12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1}, 1200)
      .addSequence(dropSprite, "shine", {1, 2, 3, 4}, 800);
  world.addSprite(boulderSprite, 16, 16).addSprite(holeSprite, 16, 16);
  // The loop count 1 makes each fall play once; the default 0 would repeat it for ever.
  world.addSequence(boulderSprite, "fall_hole", {2, 3, 4}, 600, 1)
      .addSequence(boulderSprite, "fall_water", {6, 7, 8}, 600, 1);
  world.addSprite(liftSprite, 16, 16);
  // The table is reached by reference, so this changes the stored sprite. It has to follow
  // addSprite, which makes the boxes; only "c" is replaced in each frame, and any other box stays.
  for (Json& frame : world.table("catalogSprite")[std::to_string(liftSprite)]["box_coordinates"])
    frame["c"] = {{"x1", 1}, {"x2", 1}, {"y1", 2}, {"y2", 2}};
  world.addItem(chairItem, "Chair", "furniture");
  // The chair is drawn with a sprite of its own choice through this field, which replaces the
  // item's custom data as a whole.
  world.table("catalogItem")[std::to_string(chairItem)]["custom_data"] = {{"sprite_id", 101}};
}

Json World::freshActorData(const Json& serverClock) const {
  // A clock record without "h" counts as noon, hence day.
  const long long hour = json::getInt(serverClock, "h", 12);
  // Night runs over midnight, so the two tests are joined by "or": hours 20, 23 and 4 are night, 5
  // and 19 are day.
  const bool night = hour >= 20 || hour < 5;
  Json events = Json::object();
  Json actors = Json::object();
  // Files one actor in both lists under its id as text. Sprite 0 means the actor is not drawn and
  // gets no entry in the actor list. An id used twice overwrites the earlier record, so ids must
  // differ within the map.
  const auto add = [&](int id, int sprite, Json record) {
    events[std::to_string(id)] = std::move(record);
    if (sprite != 0) actors[std::to_string(id)] = {{"sprite_id", sprite}};
  };
  // Only the characters in this branch depend on the hour; those added after it are present day
  // and night.
  if (night) {
    add(31, 103, character(31, 6, 9, 1));
  } else {
    add(11, 101, character(11, 5, 8, 1));
    add(12, 102, character(12, 14, 9, 2));
  }
  // The grant characters (support/item_scripts.h); each answers on the row above its feet.
  add(13, 101, character(13, 14, 17, 1));
  add(14, 102, character(14, 16, 17, 1));
  add(15, 103, character(15, 18, 17, 1));
  // The shop keepers (support/shop_fixture.h).
  for (const auto& [id, x] : keeperPlaces())
    add(static_cast<int>(id), 101, character(static_cast<int>(id), x, 17, 1));
  // The clothing shop keepers and the hairdresser (support/wardrobe_fixture.h), on row 2.
  for (long long store = ClothingShops::hatFirst; store <= ClothingShops::prestige; ++store) {
    // The id is the store number plus a fixed offset, so a store and its keeper can be derived
    // from each other.
    const int id = static_cast<int>(store + ClothingShops::keeperOffset);
    // Keepers stand two columns apart: the first store gives x = 2, the next 4, then 6.
    add(id, 101, character(id, 2 + 2 * static_cast<int>(store - ClothingShops::hatFirst), 2, 1));
  }
  // The tablet guide (support/tablet_fixture.h).
  add(static_cast<int>(tabletGuide), 101, character(static_cast<int>(tabletGuide), 12, 19, 1));
  // The crafting bench's and the buy popup's characters (support/item_scripts.h).
  add(static_cast<int>(crafter), 101, character(static_cast<int>(crafter), 10, 17, 1));
  // Row 17 is shared with the grant characters at x 14, 16 and 18, the crafter at 10 and the shop
  // keepers, so a new character there needs a free column.
  add(static_cast<int>(roduvOffer), 102, character(static_cast<int>(roduvOffer), 12, 17, 1));
  // The surf ranking's keeper (support/contacts_server.h).
  add(120, 101, character(120, 27, 13, 1));
  // A boulder between a hole above, water to the left, a push path to the
  // right and the ledge below.
  add(61, boulderSprite, object(1, 61, 25, 9, {{"pushable", true}, {"abilityObject", "push"}}));
  // Rows count from the top, so y 8 is the tile directly above the boulder at y 9.
  add(62, holeSprite, object(1, 62, 25, 8, {{"isHole", true}}));
  // The trigger covers a rectangle instead of one tile: columns 20 to 22 and rows 8 to 9, both
  // ends included, make its six tiles. It passes sprite 0 and so stays out of the actor list.
  add(40, 0,
      {{"map_id", 1},
       {"actor_id", 40},
       {"state_id", 2},
       {"x1", 20},
       {"y1", 8},
       {"x2", 22},
       {"y2", 9},
       {"layer", 1},
       {"event_stop", true},
       {"waypoints", {{"1", Json::array({{{"x", 15}, {"y", 9}}, {{"x", 16}, {"y", 9}}})}}}});
  // Events are grouped by map id, while the actor list is flat and keyed by actor id alone. The
  // wild evo and the heal station carry their sprite ids in their own records and need no actor
  // list entry.
  return {
      {"actorList", actors},
      {"eventList", {{"1", events}}},
      {"activeEvo",
       {{"1", {{"3", {{"x", 4}, {"y", 3}, {"layer", 1}, {"direction", 1}, {"sprite_id", wildEvoSprite}}}}}}},
      {"randomDrops",
       {{"1", Json::array({{{"x", 17}, {"y", 12}, {"layerLevel", 1}, {"partId", 1}, {"index", 1}}})}}},
      {"healStation", Json::array({healStationRecord(1, "77", "<Ann & Bo>", 12, 12,
                                                     json::getInt(serverClock, "timestamp"))})},
      {"userList", Json::object()}};
}

// The map is fixed to 1. The user id is passed on as the JSON value given, so a text id such as
// "77" stays text.
Json healStationRecord(int healId, const Json& userId, const std::string& userName, int x, int y,
                       long long startTime) {
  return {{"mapId", 1},
          {"healId", healId},
          {"sprite_id", healStationSprite},
          {"x", x},
          {"y", y},
          {"layer", 5},
          {"userName", userName},
          {"userId", userId},
          {"startTime", startTime},
          {"runTime", 900},
          {"movement_data", {{"direction", 1}}}};
}

// Without map 1 the bundle starts from empty lists and has no "randomDrops" or "healStation" key
// at all; map ids other than 1 and 3 add nothing.
Json World::actorsOfMaps(const Json& maps, const Json& serverClock) const {
  Json bundle = names(maps, 1) ? freshActorData(serverClock)
                               : Json{{"actorList", Json::object()},
                                      {"eventList", Json::object()},
                                      {"activeEvo", Json::object()},
                                      {"userList", Json::object()}};
  if (names(maps, 3)) {
    // Map 3 gets its own event group, but its sprites join the flat actor list beside those of map
    // 1, so 51 and 52 must not be used as actor ids there.
    bundle["eventList"]["3"] = {{"51", houseObject(51, 7, 8, "door")}, {"52", houseObject(52, 8, 2, "lift")}};
    bundle["actorList"]["51"] = {{"sprite_id", dropSprite}};
    bundle["actorList"]["52"] = {{"sprite_id", liftSprite}};
  }
  return bundle;
}

// Adds the two other players to the user list, which freshActorData leaves empty. The maps are not
// asked for here: the answer covers map 1 alone.
Json World::startupEnterMap(const Json& serverClock) const {
  Json fresh = freshActorData(serverClock);
  // The follower is nested in its owner's record and stands one tile to the right, at x 7 beside x
  // 6.
  fresh["userList"]["44"] = {
      {"userId", 44},
      {"x", 6},
      {"y", 10},
      {"mapId", 1},
      {"layer", 5},
      {"direction", 1},
      {"onlineName", "Ann"},
      {"customization", json::getObject(userData, "customization")},
      {"follower",
       {{"x", 7}, {"y", 10}, {"mapId", 1}, {"layer", 5}, {"direction", 1}, {"spriteId", wildEvoSprite}}}};
  // The second player, whose head button opens a card with the report button.
  Json alice = json::getObject(userData, "customization");
  // These edits go to a local copy, so the player's own customization and that of user 44 keep
  // their values.
  alice["gender"] = "female";
  alice["hair_color"] = "red";
  fresh["userList"]["45"] = {{"userId", 45},
                             {"x", 9},
                             {"y", 11},
                             {"mapId", 1},
                             {"layer", 5},
                             {"direction", 1},
                             {"onlineName", "Alice"},
                             {"customization", alice}};
  // The owner is user 44 from the list above, so the two ids have to change together.
  const Json chair = {{"user_id", 44}, {"fur_id", 1}, {"item_id", chairItem}, {"x", 4},
                      {"y", 17},       {"map_id", 1}, {"layer", 1},           {"direction", 1}};
  return {{"action", "uEnterMap"},
          {"freshActorData", fresh},
          {"loadAlways", {{"actorList", Json::object()}, {"eventList", Json::object()}}},
          {"furniture", Json::array({chair})}};
}

}  // namespace support
