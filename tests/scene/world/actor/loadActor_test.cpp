// The actor loaders: bundles into the registries, and the clears by map.
#include "scene/world/actor/loadActor.h"

#include <gtest/gtest.h>

#include <string>

#include "scene/world/actor/actor_fixture.h"
#include "scene/world/actor/load_wild_mon.h"

namespace {

// Holds the record builders and registry lookups used by the loader tests and, through
// ClearActors, by the clear tests. The base set-up runs first because it creates the world that
// the encounter table is read from.
class LoadActor : public ActorTest {
 protected:
  void SetUp() override {
    ActorTest::SetUp();
    // The wild evo test needs these areas: its records name no part, yet it expects part 1 at tile
    // 4,3 and part 0 at 20,15.
    d.encounterMap = world.table("encounterMap");
  }

  // The ids are passed as Json so that a case can send them as numbers or as text. The state is
  // fixed at 3, which the tests expect back as stateId.
  static Json character(Json mapId, Json actorId, int x, int y) {
    return {
        {"map_id", std::move(mapId)}, {"actor_id", std::move(actorId)}, {"x", x}, {"y", y}, {"state_id", 3}};
  }
  // Both corners belong to the rectangle: 2,10 to 4,11 covers 3 x 2 = 6 tiles. A layer is left out
  // unless a test adds one through with().
  static Json trigger(int actorId, int x1, int y1, int x2, int y2) {
    return {{"map_id", 1}, {"actor_id", actorId}, {"x1", x1}, {"y1", y1}, {"x2", x2}, {"y2", y2}};
  }
  // The record comes in by value, so the caller's copy stays as it was. Keys in more replace those
  // of the same name, and the others are added.
  static Json with(Json record, const Json& more) {
    record.update(more);
    return record;
  }
  // The actor list, keyed by actor id as text. Only 5 and 6 are in it; triggers 20 to 22 load
  // without an entry, whereas a character needs one.
  static Json sprites() { return {{"5", {{"sprite_id", 116}}}, {"6", {{"sprite_id", 124}}}}; }

  // Both levels are asked with contains() before at(), which throws on a missing key, so a test
  // can ask for a character that should not exist.
  actor* characterAt(MapId map, long long id) const {
    const auto& maps = d.actors.characters;
    if (!maps.contains(map) || !maps.at(map).contains(id)) return nullptr;
    return actor_registry::of(maps.at(map).at(id));
  }
  // Counts only trigger entries with a present reference, so a 0 does not by itself prove that an
  // entry has left the list. Note that y is the row and x the column.
  size_t triggerEntries(int x, int y, int level = 1) const {
    const auto* list = d.tileList.entries({.map = 1, .level = level, .row = y, .column = x});
    if (list == nullptr) return 0;
    return static_cast<size_t>(std::count_if(list->begin(), list->end(), [](const tileEntryRecord& entry) {
      return entry.type == TileEntryType::eventTrigger && entry.reference.present();
    }));
  }
};

struct CharacterCase {
  std::string name;
  Json record;
  // The cases follow layer = 4 * level + 1: level 1 gives 5, 2 gives 9, 3 gives 13. A record that
  // already says 9 keeps it and is placed on level 2.
  int layer;
  int layerLevel;
};

TEST_F(LoadActor, EventRecordsBecomeCharactersOnTheirLevelKeyedByTheirIds) {
  const std::vector<CharacterCase> cases = {
      {"ids as numbers, no layer", character(1, 5, 4, 4), 5, 1},
      {"ids as text, level 1", with(character("1", "6", 6, 6), {{"layer", 1}}), 5, 1},
      {"level 2", with(character(1, 5, 8, 8), {{"layer", 2}}), 9, 2},
      {"level 3 as text", with(character(1, 5, 8, 8), {{"layer", "3"}}), 13, 3},
      {"already an actor layer", with(character(1, 5, 8, 8), {{"layer", 9}}), 9, 2},
  };
  for (const CharacterCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Several cases use actor 5 on map 1, and a character already registered is not changed by a
    // later record. Without this clear, the level 2 case would still find layer 5.
    loadActor::clear();
    loadActor::load({{"a", c.record}}, sprites());
    // Reads "6" and 5 alike, so the lookup uses the same numeric key whichever form the record
    // had. The bundle's own key "a" plays no part in it.
    const long long id = *json::asInteger(c.record["actor_id"]);
    const actor* made = characterAt(1, id);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->npcNum, std::to_string(id));
    EXPECT_EQ(made->layer, c.layer);
    EXPECT_EQ(made->layerLevel, c.layerLevel);
    EXPECT_EQ(made->category, "npc");
    EXPECT_EQ(made->stateId, 3);
    EXPECT_EQ(made->spriteId, id == 5 ? 116 : 124);
  }
}

TEST_F(LoadActor, ARecordReSentLeavesTheCharacterAsItIs) {
  loadActor::load({{"a", character(1, 5, 4, 4)}}, sprites());
  const actor* first = characterAt(1, 5);
  // Same map and actor id, but another tile and state. The same pointer with x 4 and state 3 shows
  // that the character was neither remade nor updated.
  loadActor::load({{"a", with(character(1, 5, 9, 9), {{"state_id", 8}})}}, sprites());
  EXPECT_EQ(characterAt(1, 5), first);
  EXPECT_EQ(first->x, 4);
  EXPECT_EQ(first->stateId, 3);
}

TEST_F(LoadActor, ACharacterMissingFromTheActorListIsSkippedWithALine) {
  // Two different failures in one bundle: 40 is absent from the actor list, and "b" has no ids at
  // all. Both lines appear, so one bad record does not stop the load.
  loadActor::load({{"a", character(1, 40, 4, 4)}, {"b", {{"x", 3}}}}, sprites());
  EXPECT_EQ(characterAt(1, 40), nullptr);
  EXPECT_TRUE(console.contains("Actor 40 of map 1: not in the actor list, skipped"));
  EXPECT_TRUE(console.contains("Event record without a map or actor id: skipped"));
}

TEST_F(LoadActor, TriggersEnterEachTileOfTheirRectangleAndKeepTheirCells) {
  loadActor::load(
      {{"one", trigger(20, 5, 5, 5, 5)}, {"wide", with(trigger(21, 2, 10, 4, 11), {{"layer", 1}})}},
      sprites());
  // The stored record is completed by the loader: the type is added, and the missing layer becomes
  // 5, the actor layer of level 1.
  const EventTrigger& one = *d.trigger.at(1).at(20);
  EXPECT_EQ(one.record["actorType"], "eventTrigger");
  EXPECT_EQ(one.record["layer"], 5);
  EXPECT_EQ(one.currentTile, (std::vector<TileCell>{{.map = 1, .level = 1, .row = 5, .column = 5}}));
  EXPECT_EQ(triggerEntries(5, 5), 1u);
  const EventTrigger& wide = *d.trigger.at(1).at(21);
  EXPECT_EQ(wide.currentTile.size(), 6u);
  // Visits the six tiles one by one, since the right number of cells could still lie on the wrong
  // tiles. The check at 5,10 then looks just past the right edge, x2 = 4.
  for (int y = 10; y <= 11; ++y)
    for (int x = 2; x <= 4; ++x) EXPECT_EQ(triggerEntries(x, y), 1u) << x << "," << y;
  EXPECT_EQ(triggerEntries(5, 10), 0u);
}

TEST_F(LoadActor, ATriggerReachingBeyondItsMapEntersOnlyItsTilesOnTheMap) {
  // The rectangle spans 22 rows of 1,000,000,006 columns, so it has to be cut to the map before
  // its tiles are visited. Columns -5 to 0 and those past 30 drop out, as do rows 21 to 40.
  loadActor::load({{"huge", trigger(22, -5, 19, 1000000000, 40)}}, sprites());
  EXPECT_EQ(d.trigger.at(1).at(22)->currentTile.size(), 2u * 30u);  // rows 19 and 20 of the 30 x 20 map
}

TEST_F(LoadActor, TwoTriggersOnATileBothGoOnClearAndTheOtherEntriesStay) {
  // Trigger b covers columns 4 to 6 of row 5 and so shares tile 5,5 with trigger a.
  loadActor::load(
      {{"a", trigger(20, 5, 5, 5, 5)}, {"b", trigger(21, 4, 5, 6, 5)}, {"c", character(1, 5, 5, 6)}},
      sprites());
  const auto* list = d.tileList.entries({.map = 1, .level = 1, .row = 5, .column = 5});
  ASSERT_NE(list, nullptr);
  const size_t before = list->size();
  ASSERT_EQ(triggerEntries(5, 5), 2u);
  loadActor::clear(std::nullopt, true);
  EXPECT_TRUE(d.trigger.empty());
  EXPECT_EQ(triggerEntries(5, 5), 0u);
  // The whole list is measured and not just the triggers: exactly two fewer means that no dead
  // entry stayed behind and no unrelated one was lost.
  EXPECT_EQ(d.tileList.entries({.map = 1, .level = 1, .row = 5, .column = 5})->size(), before - 2);
}

TEST_F(LoadActor, DropsStandOnTheirLevelNamedByMapPartAndIndex) {
  // Position and level may come as text. The record names no sprite, so the 821 expected below is
  // supplied by the loader.
  loadActor::loadRandomDrops(
      {{"1", Json::array({{{"x", "7"}, {"y", 9}, {"layerLevel", "2"}, {"partId", 4}, {"index", 3}}})}});
  // Drops are nested by map, then part, then index, the same three numbers in the same order as in
  // the name randomDrop_1_4_3.
  const actor* drop = actor_registry::of(d.actors.randomDrops.at(1).at(4).at(3));
  ASSERT_NE(drop, nullptr);
  EXPECT_EQ(drop->npcNum, "randomDrop_1_4_3");
  EXPECT_EQ(drop->layer, 9);
  EXPECT_EQ(drop->layerLevel, 2);
  EXPECT_EQ(drop->x, 7);
  EXPECT_EQ(drop->actorType, "randomDrop");
  EXPECT_EQ(drop->category, "object");
  EXPECT_EQ(drop->spriteId, 821);
}

TEST_F(LoadActor, AReSentHealStationReplacesTheEarlierOne) {
  const Json station = {{"mapId", 1},    {"healId", 2}, {"sprite_id", 148},         {"x", 12},
                        {"y", 12},       {"layer", 5},  {"userName", "<b>Ann</b>"}, {"startTime", 100},
                        {"runTime", 600}};
  loadActor::loadHealStation(Json::array({station}));
  const actor* first = actor_registry::of(d.actors.healStation.at(1).at(2));
  ASSERT_NE(first, nullptr);
  // The name is stored exactly as it was sent, markup characters included.
  EXPECT_EQ(first->onlineName, "<b>Ann</b>");
  EXPECT_TRUE(first->isHealStation);
  EXPECT_EQ(first->initFrame, 12);
  Json again = station;
  again["startTime"] = 400;
  // Unlike a character, a station sent again is replaced, so the new start time 400 counts. The
  // pointer first is not read after this call, because the replaced actor may be gone.
  loadActor::loadHealStation(Json::array({again}), true);
  const actor* second = actor_registry::of(d.actors.healStation.at(1).at(2));
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->startTime, 400);
  EXPECT_EQ(second->initSequence, "spawn");
}

TEST_F(LoadActor, WildEvosTakeTheirEncounterPartAndKeepLevelOne) {
  // Wild evos are registered under text keys for both map and evo, unlike the numeric keys of
  // characters and drops.
  load_wild_mon::load({{"1",
                        {{"7", {{"x", 4}, {"y", 3}, {"layer", 1}, {"sprite_id", 116}}},
                         {"8", {{"x", 20}, {"y", 15}, {"layer", 2}, {"sprite_id", 116}}}}}});
  const actor* inside = actor_registry::of(d.wildMon.at("1").at("7"));
  const actor* outside = actor_registry::of(d.wildMon.at("1").at("8"));
  ASSERT_NE(inside, nullptr);
  ASSERT_NE(outside, nullptr);
  EXPECT_EQ(inside->partId, 1);
  EXPECT_EQ(inside->layer, 5);
  // A tile outside the encounter areas is no reason to skip the evo; it is loaded with part 0.
  EXPECT_EQ(outside->partId, 0);
  EXPECT_EQ(outside->layer, 9);
  // Layer 2 still becomes 9, but the level does not follow it as it does for a character: a wild
  // evo stays on level 1.
  EXPECT_EQ(outside->layerLevel, 1);
  EXPECT_EQ(outside->mapId, 1);
}

// The fixture bundle's kinds, one of each on map 1.
class ClearActors : public LoadActor {
 protected:
  void SetUp() override {
    LoadActor::SetUp();
    loadActor::load({{"a", character(1, 5, 4, 4)}, {"t", trigger(20, 5, 5, 5, 5)}}, sprites());
    loadActor::loadRandomDrops({{"1", Json::array({{{"x", 7}, {"y", 9}, {"partId", 1}, {"index", 1}}})}});
    loadActor::loadHealStation(
        Json::array({{{"mapId", 1}, {"healId", 2}, {"sprite_id", 148}, {"x", 12}, {"y", 12}}}));
    load_wild_mon::load({{"1", {{"7", {{"x", 4}, {"y", 3}, {"sprite_id", 116}}}}}});
    // Players and furniture are put straight into their registries here, without a loader. The
    // player also gets a userList entry, because a clear has to drop or keep the two together.
    d.actors.multiplayer["9"].player =
        make({.npcNum = "9", .actorType = "human", .spriteId = 116, .x = 9, .y = 9});
    d.userList["9"] = {{"userId", "9"}};
    d.actors.furniture["7"][1] =
        make({.npcNum = "f1", .actorType = "furniture", .spriteId = 116, .x = 14, .y = 4});
    // Both pieces sit under the same key "7" but on different maps, so a clear of one map has to
    // go by each piece's own map and not by the key.
    d.actors.furniture["7"][2] =
        make({.npcNum = "f2", .actorType = "furniture", .spriteId = 116, .x = 2, .y = 2, .mapId = 2});
  }
  size_t furniture() const { return d.actors.furniture.at("7").size(); }
  // Looks at the first corner of each transition of map 1, on level 1 if it names no layer. Any
  // entry on that tile is enough, and a map without transitions passes.
  bool transitionsOnMap() const {
    for (const Json* transition : transitionList(1)) {
      const int x = static_cast<int>(json::getInt(*transition, "x1"));
      const int y = static_cast<int>(json::getInt(*transition, "y1"));
      const int level = static_cast<int>(json::getInt(*transition, "layer", 1));
      const auto* list = d.tileList.entries({.map = 1, .level = level, .row = y, .column = x});
      if (list == nullptr || list->empty()) return false;
    }
    return true;
  }
};

TEST_F(ClearActors, EveryMapWithoutPlayersGoesWhileTheFurnitureStaysAndTransitionsEnterAgain) {
  loadActor::clear();
  EXPECT_TRUE(d.actors.characters.empty());
  EXPECT_TRUE(d.trigger.empty());
  EXPECT_TRUE(d.actors.healStation.empty());
  // The map's key stays with nothing under it; at(1) would throw if the key had gone too.
  EXPECT_TRUE(d.actors.randomDrops.at(1).empty());
  EXPECT_TRUE(d.actors.multiplayer.empty());
  EXPECT_FALSE(d.userList.contains("9"));
  EXPECT_EQ(furniture(), 2u);
  // Wild evos survive this clear, even with players removed. They have their own clear in
  // load_wild_mon.
  EXPECT_EQ(d.wildMon.at("1").size(), 1u);
  EXPECT_TRUE(transitionsOnMap());
}

TEST_F(ClearActors, TheStayingActorsEnterTheEmptiedRegistryAgain) {
  // This reference stays valid across the clear only because furniture is not removed when every
  // map is cleared.
  actor& piece = *actor_registry::of(d.actors.furniture.at("7").at(1));
  // A copy, since the clear enters the piece again and may rewrite its cell list. The check for
  // emptiness keeps the loop below from passing without having tested a tile.
  const std::vector<TileCell> cells = piece.currentTile;
  ASSERT_FALSE(cells.empty());
  loadActor::clear();
  EXPECT_EQ(piece.currentTile, cells);
  for (const TileCell& cell : cells) {
    const auto* list = d.tileList.entries(cell);
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(std::any_of(list->begin(), list->end(),
                            [&](const tileEntryRecord& entry) { return entry.reference.actor() == &piece; }));
  }
}

TEST_F(ClearActors, EveryMapKeepingPlayersKeepsThemAndTheWildEvos) {
  // No map means every map, and true keeps the players. The player and its userList entry both
  // have to remain.
  loadActor::clear(std::nullopt, true);
  EXPECT_TRUE(d.actors.characters.empty());
  EXPECT_TRUE(d.actors.healStation.empty());
  EXPECT_EQ(d.actors.multiplayer.size(), 1u);
  EXPECT_TRUE(d.userList.contains("9"));
  EXPECT_EQ(d.wildMon.at("1").size(), 1u);
  EXPECT_TRUE(transitionsOnMap());
}

TEST_F(ClearActors, OneMapTakesOnlyItsOwnFurniture) {
  loadActor::clear(1);
  // After clearing one map, its key is gone for characters and triggers, while stations and drops
  // keep an empty table under it.
  EXPECT_FALSE(d.actors.characters.contains(1));
  EXPECT_FALSE(d.trigger.contains(1));
  EXPECT_TRUE(d.actors.healStation.at(1).empty());
  EXPECT_TRUE(d.actors.randomDrops.at(1).empty());
  EXPECT_TRUE(d.actors.multiplayer.empty());
  ASSERT_EQ(furniture(), 1u);
  EXPECT_EQ(actor_registry::of(d.actors.furniture.at("7").at(2))->npcNum, "f2");
  EXPECT_TRUE(transitionsOnMap());
}

TEST_F(ClearActors, TheWildEvoClearTakesOneMapOrEvery) {
  // Map 2 holds no evos, so this must leave map 1 alone. The number is matched with the text key,
  // as clear(1) then shows.
  load_wild_mon::clear(2);
  EXPECT_EQ(d.wildMon.at("1").size(), 1u);
  load_wild_mon::clear(1);
  EXPECT_FALSE(d.wildMon.contains("1"));
  // Loaded again because the registry is already empty at this point, and the clear of every map
  // would otherwise have nothing to prove.
  load_wild_mon::load({{"1", {{"7", {{"x", 4}, {"y", 3}, {"sprite_id", 116}}}}}});
  load_wild_mon::clear();
  EXPECT_TRUE(d.wildMon.empty());
}

TEST_F(LoadActor, ABundleMergesItsTablesWithTheLoadedAlwaysWinning) {
  const Json fresh = {{"actorList", {{"5", {{"sprite_id", 116}}}, {"6", {{"sprite_id", 116}}}}},
                      {"eventList", {{"g", {{"a", character(1, 5, 4, 4)}, {"b", character(1, 6, 6, 6)}}}}},
                      {"activeEvo", {{"1", {{"7", {{"x", 4}, {"y", 3}, {"sprite_id", 116}}}}}}}};
  const Json always = {
      {"actorList", {{"6", {{"sprite_id", 124}}}}},
      {"eventList", {{"g", {{"b", character(1, 6, 8, 8)}}}, {"h", {{"c", character(1, 5, 2, 2)}}}}}};
  // The tables merge entry by entry: "b" of group "g" is taken from always (8,8 instead of 6,6),
  // while "a" stays from fresh. "c" is a second record for actor 5, and as "g" comes before "h"
  // the character already stands at 4,4 and remains there.
  loadActor::loadBundle(fresh, always, {.wildEvos = false, .users = loadActor::Users::none});
  EXPECT_EQ(characterAt(1, 5)->x, 4);
  EXPECT_EQ(characterAt(1, 6)->x, 8);
  EXPECT_EQ(characterAt(1, 6)->spriteId, 124);
  // The bundle does carry an evo, but the option wildEvos = false leaves it unloaded.
  EXPECT_TRUE(d.wildMon.empty());
}

}  // namespace
