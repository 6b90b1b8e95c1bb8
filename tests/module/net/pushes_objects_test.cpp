// The pushes about heal stations, drops, furniture and the rescue, over the
// real registry and HUD.
#include <gtest/gtest.h>

#include "module/net/client_pushes.h"
#include "scene/world/actor/actor_surf.h"
#include "scene/world/actor/loadActor.h"
#include "scene/world/actor_factories.h"
#include "scene/world/hud/hud_fixture.h"
#include "scene/world/surf_clock.h"
#include "scene/world/surf_game.h"

namespace {

// Toasts are recognised by this picture: healToasts() counts how often it occurs on the stage.
constexpr const char* healIcon = "scene/battle/stats/images/icons/45.png";

// Walks the display tree depth first. An object adds one if it is an image with this path, and a
// group adds the sums of its children: a group holding one such image and a subgroup with another
// gives 1 + 1 = 2. Visibility is not looked at, so hidden images count too.
size_t countImages(const platform::DisplayObject& object, std::string_view path) {
  size_t n = 0;
  if (const auto* image = dynamic_cast<const platform::Image*>(&object);
      image != nullptr && image->path == path)
    ++n;
  if (const auto* group = dynamic_cast<const platform::Group*>(&object))
    for (size_t i = 0; i < group->numChildren(); ++i) n += countImages(group->child(i), path);
  return n;
}

// Adds to the HUD fixture the message builders for stations, furniture and rescues, and a counter
// in place of the rescue's cost toast. Tests push a message straight into its handler and then
// read the registry, the stage or the counter.
class ObjectPushes : public HudTest {
 protected:
  void SetUp() override {
    HudTest::SetUp();
    // With a loop count of 1 a sequence plays once and ends, which lets the removal tests wait for
    // the end of "close".
    for (Json& sequence : d.spriteCatalog["160"]["animation_sequence"]) sequence["loopCount"] = 1;
    client_pushes::worldObjectSlots().rescueServiceCost = [this] { ++costToasts; };
  }
  void TearDown() override {
    // The slot set in SetUp captures this fixture, so it is emptied before the fixture goes away.
    client_pushes::worldObjectSlots() = {};
    HudTest::TearDown();
  }
  static void push(void (*handler)(Json&), Json message) { handler(message); }
  size_t healToasts() const { return countImages(stage, healIcon); }
  static Json station(Json userId) {
    return {{"mapId", 1},
            {"healId", 2},
            {"sprite_id", 160},
            {"x", 12},
            {"y", 12},
            {"layer", 5},
            {"userId", std::move(userId)},
            {"startTime", 100},
            {"runTime", 600}};
  }
  // Checks each level before at(), which would throw on a missing key. A null result therefore
  // means "no station 2 on map 1", and tests can ask for it after a removal.
  actor* stationTwo() const {
    const auto& stations = d.actors.healStation;
    if (!stations.contains(1) || !stations.at(1).contains(2)) return nullptr;
    return actor_registry::of(stations.at(1).at(2));
  }
  // Owner, item and y are the same for every piece, so pieces given the same x share a tile, and
  // onTop tells which of them lies on the other.
  static Json piece(int furId, int x, bool onTop) {
    return {{"user_id", 7}, {"fur_id", furId}, {"item_id", 500}, {"x", x},
            {"y", 9},       {"map_id", 1},     {"layer", 1},     {"on_top", onTop}};
  }

  // A rescue onto (14, 6) of the player's own map.
  static Json rescueHere(Json layer, bool paid) {
    return {{"backToCheckpoint",
             {{"map_id", 1},
              {"x", 14},
              {"y", 6},
              {"layer", std::move(layer)},
              {"direction", 3},
              {"last_outside_map", 4},
              {"last_outside_transition", 2}}},
            {"playerParty", {{{"unique_id", 3}}}},
            {"paid", paid}};
  }

  int costToasts = 0;
};

}  // namespace

TEST_F(ObjectPushes, OnlyTheOwnStationsShowTheHealedToast) {
  const Json own = player().userId;
  push(client_pushes::spawnHealStation, {{"data", station("21")}});
  ASSERT_NE(stationTwo(), nullptr);
  EXPECT_EQ(stationTwo()->initSequence, "spawn");
  EXPECT_EQ(healToasts(), 0u);
  // The station of user 21 plays its healing sequence for everyone, but the toast is kept for the
  // owner.
  push(client_pushes::animateHealStation, {{"mapId", 1}, {"healId", 2}, {"userId", "21"}});
  EXPECT_EQ(healToasts(), 0u);
  EXPECT_EQ(stationTwo()->body->sequence(), "healing");
  // Map and station ids given as text must find the entry stored under the numbers 1 and 2.
  push(client_pushes::animateHealStation, {{"mapId", "1"}, {"healId", "2"}, {"userId", own}});
  EXPECT_EQ(healToasts(), 1u);
  // The own id is passed as text this time, and spawning alone brings a toast. The earlier one is
  // still on the stage, so the total goes from 1 to 2.
  push(client_pushes::spawnHealStation, {{"data", station(json::asString(own).value_or(""))}});
  EXPECT_EQ(healToasts(), 2u);
  push(client_pushes::animateHealStation, {{"mapId", 1}, {"healId", 9}, {"userId", own}});
  EXPECT_EQ(healToasts(), 2u) << "no such station";
}

TEST_F(ObjectPushes, ARemovedStationClosesAndOnlyThenLosesItsEntry) {
  loadActor::loadHealStation(Json::array({station(21)}));
  push(client_pushes::removeHealStation, {{"mapId", 1}, {"healId", 2}});
  ASSERT_NE(stationTwo(), nullptr);
  EXPECT_EQ(stationTwo()->body->sequence(), "close");
  // The entry has to outlive the first 600 ms of closing and be gone 1600 ms after the push.
  wait(600);
  EXPECT_NE(stationTwo(), nullptr);
  wait(1000);
  EXPECT_EQ(stationTwo(), nullptr);
  // Only the station's own entry is erased; the entry of map 1 stays behind, empty.
  EXPECT_TRUE(d.actors.healStation.at(1).empty());
  push(client_pushes::removeHealStation, {{"mapId", 1}, {"healId", 2}});  // gone already
  Json plain = station(21);
  plain["sprite_id"] = 116;  // a sheet without "close"
  loadActor::loadHealStation(Json::array({plain}));
  ASSERT_NE(stationTwo(), nullptr);
  // With no closing sequence to wait for, the entry has to go within the call itself.
  push(client_pushes::removeHealStation, {{"mapId", 1}, {"healId", 2}});
  EXPECT_EQ(stationTwo(), nullptr);
  for (Json& sequence : d.spriteCatalog["160"]["animation_sequence"])
    if (sequence["name"] == "close") sequence["loopCount"] = 0;  // a "close" that never ends
  loadActor::loadHealStation(Json::array({station(21)}));
  // A loop count of 0 would keep the station waiting for an end that never comes, so it too is
  // removed at once.
  push(client_pushes::removeHealStation, {{"mapId", 1}, {"healId", 2}});
  EXPECT_EQ(stationTwo(), nullptr);
}

TEST_F(ObjectPushes, AStationSentAgainWhileTheOldOneClosesKeepsItsEntry) {
  loadActor::loadHealStation(Json::array({station(21)}));
  push(client_pushes::removeHealStation, {{"mapId", 1}, {"healId", 2}});
  // The new station takes the entry 1/2 while the old one is still closing. When that close ends,
  // it must not erase an entry that now belongs to another actor.
  push(client_pushes::spawnHealStation, {{"data", station(21)}});
  const actor* fresh = stationTwo();
  wait(1300);
  EXPECT_EQ(stationTwo(), fresh);
}

TEST_F(ObjectPushes, DropsComeAndGoByMapPartAndIndex) {
  // The drop list is keyed by the map id as text, while the registry nests numbers: map 1, part 4,
  // index 3.
  push(client_pushes::spawnRandomDrop,
       {{"dropList", {{"1", Json::array({{{"x", 7}, {"y", 9}, {"partId", 4}, {"index", 3}}})}}}});
  ASSERT_NE(actor_registry::of(d.actors.randomDrops.at(1).at(4).at(3)), nullptr);
  // Index 2 does not exist in part 4, so the one drop stays. The next push names index 3 and
  // empties the part without removing the part itself.
  push(client_pushes::removeRandomDrop, {{"mapId", 1}, {"partId", "4"}, {"index", 2}});
  EXPECT_EQ(d.actors.randomDrops.at(1).at(4).size(), 1u);
  push(client_pushes::removeRandomDrop, {{"mapId", "1"}, {"partId", "4"}, {"index", 3}});
  EXPECT_TRUE(d.actors.randomDrops.at(1).at(4).empty());
  push(client_pushes::removeRandomDrop, {{"mapId", 2}, {"partId", 4}, {"index", 3}});
}

TEST_F(ObjectPushes, AMovedPieceTakesItsStackAlongAndARemovedOneTakesItWithIt) {
  // The pieces carry only an item id; their sprite comes from this catalog entry, so it has to
  // exist before they are pushed.
  d.itemCatalog["500"] = {{"item_id", 500}, {"custom_data", {{"sprite_id", 124}}}};
  // Pieces 3 and 4 share the tile (8, 9), with 4 on top; piece 5 stands apart at (14, 9) and shows
  // what must not be touched.
  push(client_pushes::callFurniture,
       {{"data", Json::array({piece(3, 8, false), piece(4, 8, true), piece(5, 14, false)})}});
  const auto& owned = d.actors.furniture.at("7");
  ASSERT_EQ(owned.size(), 3u);
  const actor* top = actor_registry::of(owned.at(4));
  // Only piece 3 is named, yet piece 4 has to arrive on (11, 9) with it.
  push(client_pushes::updateFurniture,
       {{"data", {{"userId", "7"}, {"furId", 3}, {"x", 11}, {"y", 9}, {"direction", 4}}}});
  const actor* carrier = actor_registry::of(owned.at(3));
  EXPECT_EQ((TilePos{carrier->x, carrier->y}), (TilePos{11, 9}));
  EXPECT_EQ(carrier->direction, 4);
  EXPECT_EQ((TilePos{top->x, top->y}), (TilePos{11, 9}));
  // Removing the carrier takes the piece on top as well, so of three pieces only number 5 is left.
  push(client_pushes::removeFurniture, {{"data", {{"userId", 7}, {"furId", 3}}}});
  ASSERT_EQ(owned.size(), 1u);
  EXPECT_TRUE(owned.contains(5));
  push(client_pushes::removeFurniture, {{"data", {{"userId", 8}, {"furId", 5}}}});  // another owner's
  // Piece 3 is gone by now; an update must not bring it back.
  push(client_pushes::updateFurniture, {{"data", {{"userId", 7}, {"furId", 3}, {"x", 1}, {"y", 1}}}});
  EXPECT_EQ(owned.size(), 1u);
}

TEST_F(ObjectPushes, ARescueOnTheSameMapPutsThePlayerDownOnTheCheckpointsLayer) {
  struct Case {
    Json layer;
    int expected;
    bool paid;
  };
  // The checkpoint's 1, 2 and "3" come out as layers 5, 9 and 13, which fits 4 * n + 1. A 9 stays
  // 9 instead of being converted again.
  const Case cases[] = {{2, 9, true}, {9, 9, false}, {1, 5, false}, {"3", 13, true}};
  int toasts = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.layer.dump());
    // Each case starts with the screen dark and the player stopped and in a menu, because the
    // rescue has to undo all three, not just move the player.
    made->fade("out");
    player().stop = true;
    player().inMenu = true;
    push(client_pushes::useRescueService, rescueHere(c.layer, c.paid));
    if (c.paid) ++toasts;
    EXPECT_EQ(costToasts, toasts);
    EXPECT_EQ(player().layer, c.expected);
    EXPECT_EQ((TilePos{player().x, player().y}), (TilePos{14, 6}));
    EXPECT_EQ(player().direction, 3);
    EXPECT_FALSE(player().stop);
    EXPECT_FALSE(player().inMenu);
    EXPECT_EQ(made->group->alpha, 1);
  }
  EXPECT_EQ(d.nextTransPos, (TilePos{14, 6}));
  EXPECT_EQ(d.playerData["localization"]["last_outside_map"], 4);
  EXPECT_EQ(d.playerData["localization"]["last_outside_transition"], 2);
  EXPECT_EQ(d.playerParty, (Json{{{"unique_id", 3}}}));
  // One icon update for each of the four rescues, paid or not.
  EXPECT_EQ(std::ranges::count(summon->calls, "updateIcon"), 4);
}

TEST_F(ObjectPushes, ARescueWhileSurfingEndsTheSurfGameBeforeTheReturn) {
  // The clock is loaded before it is created, and the player gets a board before the surf game
  // starts.
  surf_clock::load();
  actor_surf::callSurfBoard(player(), 2);
  surf_game::surfMove(player(), "start");
  surf_clock::create(Json());
  // These values stand for a surf game in progress: fish collected, the sprite parts shifted, the
  // player running, the follower out of sight. Each is checked below for having been put back.
  d.fishCollected = 4;
  player().spritePartGroup->x = -8;
  player().isRunning = true;
  summon->group()->isVisible = false;
  push(client_pushes::useRescueService, rescueHere(2, false));
  EXPECT_FALSE(player().surfMiniGame);
  EXPECT_FALSE(player().isSwimming);
  EXPECT_FALSE(player().surfBoard);
  EXPECT_FALSE(surf_clock::isShown());
  EXPECT_FALSE(d.surfBoostButton.has_value());
  EXPECT_EQ(d.fishCollected, 0);
  EXPECT_EQ(player().spritePartGroup->x, 0);
  EXPECT_EQ(player().moveTime, 200);
  EXPECT_FALSE(player().isRunning);
  EXPECT_TRUE(summon->group()->isVisible);
  EXPECT_EQ((TilePos{player().x, player().y}), (TilePos{14, 6}));
  EXPECT_EQ(player().layer, 9);
}

TEST_F(ObjectPushes, ARescueWithoutACheckpointTileDoesNothing) {
  // Here x is text and y is missing; the second message has no checkpoint at all. Both say paid,
  // so the zero toasts show that the tile is checked before anything else takes effect.
  push(client_pushes::useRescueService,
       {{"backToCheckpoint", {{"map_id", 1}, {"x", "far"}}}, {"paid", true}});
  push(client_pushes::useRescueService, {{"paid", true}});
  EXPECT_EQ(costToasts, 0);
  EXPECT_EQ((TilePos{player().x, player().y}), (TilePos{10, 8}));
}
