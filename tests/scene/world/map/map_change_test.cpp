// Full map changes against the test servers, frame by frame: doors, the
// walk-in and the lift with its house chooser, the messages of the exchange,
// the arrival, a cover a script holds and the maps a `dont_unload` door keeps.
#include <gtest/gtest.h>

#include <optional>

#include "data/data.h"
#include "scene/world/actor/actor.h"
#include "scene/world/actor/actor_registry.h"
#include "scene/world/jail.h"
#include "scene/world/map/map_manager.h"
#include "support/harness.h"
#include "support/hook_recorder.h"
#include "support/stand_in_hud.h"
#include "support/world_entry.h"

namespace {

// The default is the tile next to map 1's door at (16, 6), ready for through(1).
struct Start {
  int map = 1;
  int x = 16;
  int y = 7;
  int direction = 3;
};

// Writes the place into the world's player record before the servers start, so the login already
// delivers it.
support::World startingAt(const Start& start) {
  support::World world = support::World::standard();
  Json& place = world.player()["localization"];
  place["map_id"] = start.map;
  place["x"] = start.x;
  place["y"] = start.y;
  place["direction"] = start.direction;
  return world;
}

// Runs whole map changes with a real player actor. A test starts a change with through or
// changeMap, lets frames pass with arrive or runUntil, then compares the messages the server
// received with the state the client ended in.
class MapChange : public testing::Test {
 protected:
  void SetUp() override { enter({}); }
  void enter(const Start& start) {
    h.emplace(support::HarnessOptions{.world = startingAt(start)});
    ASSERT_TRUE(h->ready());
    actor_module::load();
    // Holds the actors of the start map alone.
    const Json bundle = h->servers().world().actorsOfMaps({start.map}, h->servers().currentTime());
    entry.emplace(
        support::WorldEntryOptions{.createPlayer = support::createRealPlayer, .freshActorData = bundle});
    ASSERT_TRUE(h->boot());
    ASSERT_TRUE(h->runUntil([&] { return entry->entries() == 1; }, 3000));
    data().headUpDisplay = hud;
  }
  // Takes things down in the reverse of the order enter built them, and ends with the session
  // state, which is global and would otherwise reach the next test.
  void TearDown() override {
    data().headUpDisplay.reset();
    entry.reset();
    h.reset();
    support::resetSession();
  }

  map_manager& manager() const { return *data().mapManager; }
  actor& player() const { return *actor_registry::player(); }
  TilePos at() const { return {player().x, player().y}; }
  // As the step check leaves it on a door of the player's map: its number and ids.
  void through(int index) {
    // The index is the door's place in its map's transition list and differs from its id: door 1
    // of map 1 has the id 3.
    Data& d = data();
    const MapId map = player().mapId.value_or(0);
    const Json* door = transitionAt(map, static_cast<std::size_t>(index));
    ASSERT_NE(door, nullptr);
    d.transitionNum = index;
    d.transitionId = json::getInt(*door, "transition_id");
    d.nextMapTransId = json::getInt(*door, "to_transition_id");
    // Only begins the change. The exchange and the arrival need frames, so callers wait
    // afterwards.
    manager().insideMapChange();
  }
  // The player stands free on the map, the cover off.
  bool arrivedOn(MapId map) const {
    // Looked up afresh on each poll, and a missing player simply counts as not arrived.
    const actor* p = actor_registry::player();
    return p != nullptr && p->mapId == map && !p->stop && !p->isMoving && manager().blackFront->alpha == 0;
  }
  void arrive(MapId map) {
    ASSERT_TRUE(h->runUntil([&] { return arrivedOn(map); }, 600));
  }
  // What the client sent of these actions since the last call, in order.
  std::vector<std::string> sent(const std::vector<std::string>& actions) {
    std::vector<std::string> names;
    const auto& all = h->servers().game().received();
    // The cursor moves past messages of other actions too, so a later call with another filter no
    // longer finds them. A call whose result is dropped is used to skip what was sent before.
    for (; seen < all.size(); ++seen) {
      const std::string action = json::getString(all[seen], "action");
      if (std::ranges::find(actions, action) != actions.end()) names.push_back(action);
    }
    return names;
  }
  // Searches the whole history regardless of the cursor and gives null when nothing was sent,
  // which lets a test wait for a first message. The packCount field is removed so that a message
  // can be compared whole.
  Json last(std::string_view action) {
    const std::vector<Json> all = h->servers().game().received(action);
    if (all.empty()) return Json();
    Json message = all.back();
    message.erase("packCount");
    return message;
  }
  const Json& place() const { return data().playerData["localization"]; }

  // The filter for sent; other traffic does not disturb the expected order.
  const std::vector<std::string> exchange = {"getMoreGameData", "leaveMap", "uEnterMap", "manageDoor",
                                             "uGetFriendHouses"};
  // Optional, so that a test can tear the session down and enter again from another tile. The
  // harness is declared before the entry and therefore outlives it.
  std::optional<support::Harness> h;
  std::optional<support::WorldEntryStandIn> entry;
  std::shared_ptr<support::StandInHud> hud = std::make_shared<support::StandInHud>();
  size_t seen = 0;
};

}  // namespace

TEST_F(MapChange, ADoorAsksForTheMapLeavesTheOldMapsAndEntersThenThePlayerStandsInside) {
  // Drops what the world entry itself sent.
  sent(exchange);
  through(1);  // map 1's door at (16, 6) into map 3
  arrive(3);
  EXPECT_EQ(sent(exchange), (std::vector<std::string>{"getMoreGameData", "leaveMap", "uEnterMap"}));
  EXPECT_EQ(last("getMoreGameData")["mapId"], 3);
  EXPECT_EQ(last("getMoreGameData")["comeFromMapId"], 1);
  // Both shown maps are left, not just the one with the door, because map 2 is displayed beside
  // map 1.
  EXPECT_EQ(last("leaveMap"), (Json{{"action", "leaveMap"},
                                    {"space", "world"},
                                    {"unloadedMaps", {1, 2}},
                                    {"newMapId", 3},
                                    {"inOutChange", true},
                                    {"calledFromEvent", false}}));
  const Json enter = last("uEnterMap");
  // Map 3 is the only loaded map by now, so the old ones were dropped before the entry. The
  // follower's tile is compared with the client's own data, not with a fixed number.
  EXPECT_EQ(enter, (Json{{"action", "uEnterMap"},
                         {"space", "world"},
                         {"x", 5},
                         {"y", 8},
                         {"direction", 3},
                         {"layer", 5},
                         {"newMapId", 3},
                         {"oldMapId", 1},
                         {"toHouse", 0},
                         {"loadedMaps", {3}},
                         {"follower_x", data().nextTransPosFollower.x},
                         {"follower_y", data().nextTransPosFollower.y},
                         {"hideOnSpawn", false},
                         {"oldTransId", 3},
                         {"nextMapTransId", 3},
                         {"transAnimation", "inside"},
                         {"checkBan", true}}));
  EXPECT_EQ(at(), (TilePos{5, 8})) << "an inside door: no step out";
  EXPECT_FALSE(player().hidden);
  EXPECT_EQ(place()["last_outside_map"], 1) << "left the outdoor world";
  // This is the door's id 3, not its index 1.
  EXPECT_EQ(place()["last_outside_transition"], 3);
  EXPECT_EQ(place()["in_house"], 0);
  EXPECT_EQ(manager().getLoadedMaps(), std::vector<MapId>{3});
  EXPECT_FALSE(data().mapPos.contains(1)) << "an ordinary door unloads";
  EXPECT_EQ(data().timers.named.count("toFadeOutMapsTimer"), 0u);
}

TEST_F(MapChange, TheWalkInKeepsTheOldMapsOpensTheDoorAndTheWayOutFacingDownHidesOnSpawn) {
  // SetUp has already entered at the default tile, so that session is removed in TearDown's order
  // before the new start.
  entry.reset();
  h.reset();
  support::resetSession();
  enter({.map = 1, .x = 18, .y = 7});
  // Kept only to compare addresses: the same pointer after the return proves that the map was
  // hidden and shown again.
  const platform::Group* town = manager().loadedMaps.at(1).levelGroups[0].get();
  const TilePos townPlace{data().mapPos.at(1).x, data().mapPos.at(1).y};
  sent(exchange);
  through(2);  // the walk-in at (18, 6), whose door keeps the maps
  // The door opens after the entry message, so once this arrives the entry can be checked as well,
  // while the player is still hidden.
  ASSERT_TRUE(h->runUntil([&] { return !last("manageDoor").is_null(); }, 600));
  EXPECT_EQ(last("manageDoor"), (Json{{"action", "manageDoor"},
                                      {"actorId", "51"},
                                      {"stateId", 1},
                                      {"space", "actor"},
                                      {"forceAction", "open"}}));
  EXPECT_EQ(last("uEnterMap")["hideOnSpawn"], false) << "facing up into the house";
  EXPECT_TRUE(player().hidden) << "waits inside the door";
  arrive(3);
  EXPECT_EQ(at(), (TilePos{7, 7})) << "stepped out of the door";
  // getLoadedMaps lists the shown maps, whereas loadedMaps also holds the hidden ones, so map 1 is
  // missing from the first and present in the second.
  EXPECT_EQ(manager().getLoadedMaps(), std::vector<MapId>{3});
  EXPECT_TRUE(manager().loadedMaps.contains(1)) << "kept hidden";

  // The index now counts in map 3's list, because through reads the map the player stands on.
  through(1);  // back out through the walk-in, facing down
  arrive(1);
  EXPECT_EQ(last("uEnterMap")["hideOnSpawn"], true);
  EXPECT_EQ(last("uEnterMap")["transAnimation"], "insideGo");
  EXPECT_EQ(at(), (TilePos{18, 7}));
  EXPECT_EQ(manager().loadedMaps.at(1).levelGroups[0].get(), town) << "shown again, not rebuilt";
  EXPECT_EQ((TilePos{data().mapPos.at(1).x, data().mapPos.at(1).y}), townPlace);
  EXPECT_EQ(manager().getLoadedMaps(), (std::vector<MapId>{1, 2}));
}

TEST_F(MapChange, TheReplysWayBackWinsAndItsAltTransPlacesThePlayerWhenItNamesARecord) {
  struct Case {
    Json altTrans;
    TilePos tile;
  };
  // Record 4 exists, so the player lands at (7, 7). There is no record 99, so the door's own
  // target (5, 8) stays in force.
  for (const Case& c : {Case{4, {7, 7}}, Case{99, {5, 8}}}) {
    SCOPED_TRACE(json::dump(c.altTrans));
    h->servers().game().on("uEnterMap", [&c](support::Peer& peer, const Json&) {
      peer.send({{"action", "uEnterMap"},
                 {"lastOutsideMap", 2},
                 {"lastOutsideTransition", 9},
                 {"altTrans", c.altTrans}});
    });
    // Puts the player at the door anew, so a round does not depend on where the way back left the
    // player.
    player().sendTo(16, 7, true);
    through(1);
    arrive(3);
    // The client alone would have noted map 1 and transition 3 for this door; the reply's 2 and 9
    // replace them.
    EXPECT_EQ(place()["last_outside_map"], 2);
    EXPECT_EQ(place()["last_outside_transition"], 9);
    EXPECT_EQ(at(), c.tile);
    // Back out for the next case.
    data().playerData["localization"]["map_id"] = 1;
    // Returns without a door, straight to map 1.
    manager().changeMap(1, {.directArrival = true});
    player().sendTo(16, 7, true);
    arrive(1);
  }
}

TEST_F(MapChange, ACoverAScriptHoldsStaysOnAfterTheChange) {
  manager().eventControlled = true;
  bool done = false;
  manager().changeMap(2,
                      {.directArrival = true, .callback = [&done] { done = true; }, .calledFromEvent = true});
  // Waits for the callback because arrivedOn can't become true here: it wants the cover off and
  // the player free, and the script keeps both.
  ASSERT_TRUE(h->runUntil([&] { return done; }, 600));
  EXPECT_EQ(manager().blackFront->alpha, 1);
  EXPECT_TRUE(player().stop) << "the script frees the player";
  EXPECT_EQ(last("leaveMap")["calledFromEvent"], true);
}

// Brings the player into the lift and stops where the house chooser has been offered, leaving its
// callbacks in chooser for the test to call.
class Lift : public MapChange {
 protected:
  void SetUp() override {
    enter({.map = 3, .x = 8, .y = 2});
    mapManagerSlots().housePopup = [this](HouseChooserOptions options) -> std::shared_ptr<Menu> {
      chooser = std::move(options);
      const auto shown = std::make_shared<support::RecordedMenu>("house chooser");
      // Only a weak reference stays here, so the manager holds the menu alone and an expired
      // reference proves that it let go.
      held = shown;
      return shown;
    };
    // Emptied before the lift is used, so the next call of sent starts with uGetFriendHouses.
    sent(exchange);
    through(2);
    ASSERT_TRUE(h->runUntil([&] { return chooser.has_value(); }, 300));
  }
  std::optional<HouseChooserOptions> chooser;
  std::weak_ptr<Menu> held;  // the chooser while the manager holds it
};

TEST_F(Lift, OffersTheFriendsHousesInTheRepliesOrderAndACancelStepsTheLiftBackOut) {
  EXPECT_EQ(last("uGetFriendHouses"),
            (Json{{"action", "uGetFriendHouses"}, {"space", "user"}, {"houseId", 5}}));
  ASSERT_EQ(chooser->contacts.size(), 2u);
  // User 1003 comes before 1002, so the contacts were not sorted by id.
  EXPECT_EQ(chooser->contacts[0]["user_id"], 1003);
  EXPECT_EQ(chooser->contacts[1]["user_id"], 1002);
  EXPECT_EQ(manager().housePopup, held.lock());
  chooser->onCancel();
  EXPECT_TRUE(held.expired()) << "the manager lets go of the closed chooser";
  // The map does not change. This waits for the cover to go and the player to be free, one tile in
  // front of the lift.
  arrive(3);
  EXPECT_EQ(at(), (TilePos{8, 3}));
  // A cancel sends no door, leave or entry message.
  EXPECT_EQ(sent(exchange), std::vector<std::string>{"uGetFriendHouses"});
}

TEST_F(Lift, AChoiceClosesTheDoorAndChangesASecondLaterIntoThatHouse) {
  chooser->onSelect(1003);
  EXPECT_TRUE(held.expired()) << "the manager lets go of the closed chooser";
  // A few frames carry the door message to the server.
  h->runFrames(3);
  EXPECT_EQ(last("manageDoor"), (Json{{"action", "manageDoor"},
                                      {"space", "actor"},
                                      {"forceAction", "close"},
                                      {"actorId", "52"},
                                      {"stateId", 1},
                                      {"mapId", 3}}));
  // That makes 53 frames since the choice, still short of the sixty that make a second.
  h->runFrames(50);
  EXPECT_EQ(sent(exchange), (std::vector<std::string>{"uGetFriendHouses", "manageDoor"})) << "not yet";
  arrive(4);
  // The earlier call consumed the first two messages, so only the change itself remains.
  EXPECT_EQ(sent(exchange), (std::vector<std::string>{"getMoreGameData", "leaveMap", "uEnterMap"}));
  EXPECT_EQ(last("uEnterMap")["toHouse"], 5);
  EXPECT_EQ(last("uEnterMap")["toHouseUserId"], 1003);
  EXPECT_EQ(last("uEnterMap")["transAnimation"], "elevator");
  EXPECT_EQ(place()["in_house"], 5);
  EXPECT_EQ(place()["in_house_user_id"], 1003);
  EXPECT_EQ(at(), (TilePos{15, 5})) << "stepped out of the lift";
}

TEST_F(MapChange, AJailReplyLandsThePlayerOnTheJailTileHidesTheSummonButtonAndStartsTheJailersPage) {
  // Hides the fixture's Start within this test and records what the jailer's action was called
  // with.
  struct Start {
    long long stateId = 0;
    std::optional<long long> page;
  };
  std::optional<Start> started;
  jail::jailSlots().startAction = [&started](const TileReference&, std::optional<long long> stateId,
                                             std::optional<long long> page) {
    started = Start{.stateId = stateId.value_or(0), .page = page};
  };
  // Applies to the next entry. The door would lead to (5, 8) on map 3, so ending at (3, 4) shows
  // that the jail's tile won.
  h->servers().jailNextEntry({{"mapId", 3},
                              {"x", 3},
                              {"y", 4},
                              {"direction", 1},
                              {"layer", 5},
                              {"triggerNpc", 51},
                              {"camYOffset", 0},
                              {"banCase", 2}});
  through(1);
  // arrive cannot be used, because the jailer's script keeps the player stopped.
  ASSERT_TRUE(h->runUntil([&] { return started.has_value(); }, 600));
  // The hook refers to a local variable, so it is removed before that goes out of scope.
  jail::jailSlots() = {};
  EXPECT_EQ(started->stateId, 1);
  // Case 2 gives page 1.
  EXPECT_EQ(started->page, 1) << "banCase - 1";
  EXPECT_EQ(at(), (TilePos{3, 4}));
  EXPECT_EQ(player().mapId, 3);
  EXPECT_TRUE(data().banned);
  EXPECT_EQ(hud->summonAlphas.back(), 0);
  EXPECT_TRUE(player().stop) << "the jailer's script holds the player";
  EXPECT_EQ(manager().blackFront->alpha, 0);
}
