// The jail arrival and the script a map entry starts by number, in the
// entered fixture world with the real player.
#include "scene/world/jail.h"

#include <gtest/gtest.h>

#include <optional>

#include "data/data.h"
#include "scene/world/actor/actor.h"
#include "scene/world/actor/actor_registry.h"
#include "scene/world/ban_timer.h"
#include "scene/world/map/map_manager.h"
#include "support/harness.h"
#include "support/stand_in_hud.h"
#include "support/world_entry.h"

namespace {

// One script start as the jail code asked for it. The owner is either a character or a trigger, so
// the other pointer stays null; a page that was not asked for stays empty.
struct Started {
  const TileActor* character = nullptr;
  const TileTrigger* trigger = nullptr;
  std::optional<long long> stateId;
  std::optional<long long> page;
};

class Jail : public testing::Test {
 protected:
  // Actors and the ban banner are installed before boot, and the HUD and script slot are set only
  // after the player has entered, so nothing that happens during entry is recorded in them.
  void SetUp() override {
    ASSERT_TRUE(h.ready());
    actor_module::load();
    ban_timer::install();
    entry.emplace(support::WorldEntryOptions{
        .createPlayer = support::createRealPlayer,
        .freshActorData = h.servers().world().freshActorData(h.servers().currentTime())});
    ASSERT_TRUE(h.boot());
    ASSERT_TRUE(h.runUntil([&] { return entry->entries() == 1; }, 3000));
    data().headUpDisplay = hud;
    // Script starts are written to a list instead of being run, which lets the tests check the
    // owner, state and page.
    jail::jailSlots().startAction = [this](const TileReference& owner, std::optional<long long> state,
                                           std::optional<long long> page) {
      started.push_back({owner.actor(), owner.trigger(), state, page});
    };
  }
  void TearDown() override {
    // The slot's function captures this fixture, so it is cleared before anything else is taken
    // down.
    jail::jailSlots() = {};
    ban_timer::removeCurrent();
    data().headUpDisplay.reset();
    entry.reset();
    support::resetSession();
  }

  // A ban on map 1 at (6, 4), facing left, with the collision data of map 1.
  Json ban() {
    // A copy, so a test can alter the record's tiles without touching the servers' world. The
    // record has no banStartTime; a test adds it when it wants the ban to be running.
    const Json collision = h.servers().world().extras()["collisionMap"]["1"];
    return {{"mapId", "1"},
            {"x", 6},
            {"y", 4},
            {"direction", 2},
            {"layer", 5},
            {"triggerNpc", 11},
            {"collisionMap", collision},
            {"camYOffset", 2},
            {"banTime", 3600},
            {"banCase", 3}};
  }
  // Returns a reference, so assigning through it changes the live player data.
  Json& misc() { return data().playerData["misc"]; }

  support::Harness h;
  std::optional<support::WorldEntryStandIn> entry;
  std::shared_ptr<support::StandInHud> hud = std::make_shared<support::StandInHud>();
  std::vector<Started> started;
};

}  // namespace

TEST_F(Jail, TheArrivalPutsThePlayerOnTheJailTileAndHidesTheSummonButton) {
  Json record = ban();
  // Flips the tile between 0 and 1, so the value can only come from the ban's own collision data.
  // The store counts from 1 and the JSON from 0: at(3, 3) is [2][2] in the first layer.
  const int marked = 1 - data().collisionStore.raw(1, 1)->at(3, 3);
  record["collisionMap"][0][2][2] = marked;
  // The record holds the map as the text "1", and the arrival answers with the number.
  EXPECT_EQ(jail::arrive(record), std::optional<MapId>(1));
  const Data& d = data();
  EXPECT_EQ(d.userBan, record);
  EXPECT_TRUE(d.banned);
  EXPECT_EQ(json::getInt(d.playerData["localization"], "map_id"), 1);
  EXPECT_EQ(misc()["trigger_npc"], 11);
  const actor* player = actor_registry::player();
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(player->mapId, std::optional<MapId>(1));
  EXPECT_EQ(player->x, 6);
  EXPECT_EQ(player->y, 4);
  EXPECT_EQ(player->direction, 2) << "the reload keeps a jailed player's facing";
  ASSERT_NE(d.collisionStore.raw(1, 1), nullptr);
  EXPECT_EQ(d.collisionStore.raw(1, 1)->at(3, 3), marked);
  EXPECT_EQ(d.collisionMap["1"], record["collisionMap"]);
  // The summon button is set to alpha 0 exactly once.
  EXPECT_EQ(hud->summonAlphas, std::vector<double>{0});
  EXPECT_EQ(ban_timer::current(), nullptr) << "a ban not started yet shows no banner";
}

TEST_F(Jail, TheBannerStartsWithTheBanOnceAndARecordWithoutMapChangesNothing) {
  Json record = ban();
  // A start time equal to the current time makes the ban a running one, which is what raises the
  // banner.
  record["banStartTime"] = json::getInt(data().currentTime, "timestamp");
  ASSERT_TRUE(jail::arrive(record));
  ban_timer* banner = ban_timer::current();
  ASSERT_NE(banner, nullptr);
  ASSERT_TRUE(jail::arrive(record));
  // Comparing pointers shows that the second arrival did not build a new banner.
  EXPECT_EQ(ban_timer::current(), banner) << "the banner there stays";

  // The ban is lifted first, so the checks below can tell that a record without mapId sets neither
  // the banned flag nor userBan.
  ban_timer::liftBan();
  record.erase("mapId");
  EXPECT_EQ(jail::arrive(record), std::nullopt);
  EXPECT_FALSE(data().banned);
  EXPECT_TRUE(data().userBan.is_null());
}

TEST_F(Jail, ACharacterIsFoundByNumberBeforeATriggerArea) {
  const WorldActor* eleven = data().actors.character(1, 11);
  ASSERT_NE(eleven, nullptr);
  const TileTrigger* forty = data().trigger.at(1).at(40).get();
  // Each owner is looked up by number and by the same number as text, and both must give the same
  // object with the other pointer null.
  const struct {
    Json number;
    const TileActor* character;
    const TileTrigger* trigger;
  } cases[] = {
      {11, dynamic_cast<const TileActor*>(eleven), nullptr},
      {"11", dynamic_cast<const TileActor*>(eleven), nullptr},
      {40, nullptr, forty},
      {"40", nullptr, forty},
  };
  for (const auto& c : cases) {
    const auto found = jail::findCharacterOrTrigger(1, c.number);
    ASSERT_TRUE(found) << c.number;
    EXPECT_EQ(found->actor(), c.character) << c.number;
    EXPECT_EQ(found->trigger(), c.trigger) << c.number;
  }
  // 11.5 must not be cut down to 11, which would find a character; null and text that is no number
  // find nothing, and neither does the unused number 99.
  for (const Json& none : {Json(99), Json("none"), Json(nullptr), Json(11.5)})
    EXPECT_FALSE(jail::findCharacterOrTrigger(1, none)) << none;
  EXPECT_FALSE(jail::findCharacterOrTrigger(2, 11)) << "another map's";
}

TEST_F(Jail, TheNamedScriptStartsAtTheBanCasePageAndTheNameIsSpent) {
  // The ban's banCase is 3 and the script starts at page 2, in state 2.
  misc()["trigger_npc"] = "40";
  ASSERT_TRUE(jail::startTriggerNpc(1, ban()));
  ASSERT_EQ(started.size(), 1u);
  EXPECT_EQ(started[0].trigger, data().trigger.at(1).at(40).get());
  EXPECT_EQ(started[0].stateId, std::optional<long long>(2));
  EXPECT_EQ(started[0].page, std::optional<long long>(2));
  // Setting the name to "none" keeps a later call from starting the same script again.
  EXPECT_EQ(misc()["trigger_npc"], "none");

  // The name works as a number too, and an empty ban record still starts the script, only without
  // a page.
  misc()["trigger_npc"] = 11;
  ASSERT_TRUE(jail::startTriggerNpc(1, Json::object()));
  EXPECT_EQ(started.at(1).page, std::nullopt) << "no ban, no page";
}

TEST_F(Jail, NothingNamedOrNothingFoundStartsNoScript) {
  // 99 names nobody on the map, yet the name is used up just as if it had been found.
  for (const Json& named : {Json("none"), Json(99)}) {
    misc()["trigger_npc"] = named;
    EXPECT_FALSE(jail::startTriggerNpc(1, ban())) << named;
    EXPECT_EQ(misc()["trigger_npc"], "none");
  }
  // A player record without the key counts as naming nobody.
  misc().erase("trigger_npc");
  EXPECT_FALSE(jail::startTriggerNpc(1, ban()));
  EXPECT_TRUE(started.empty());
}

TEST_F(Jail, ReleasingFreesThePlayerAndFadesTheHudIn) {
  actor* player = actor_registry::player();
  ASSERT_NE(player, nullptr);
  // The player is held by hand here, so that the release has something to undo.
  player->stop = true;
  jail::releasePlayer();
  EXPECT_FALSE(player->stop);
  EXPECT_EQ(hud->fades, std::vector<std::string>{"in"});
}
