// The lift into the houses on the real client against the test servers, frame
// by frame: the player steps into the lift, the house chooser opens with the
// fixture friends; a tap on the own home closes the lift door and changes
// into the house a second later, a cancel steps the player back out.
#include <gtest/gtest.h>

#include <optional>

#include "data/data.h"
#include "module/pixelFont/call_fonts.h"
#include "module/popups/house_popup.h"
#include "platform/runtime.h"
#include "scene/world/actor/actor.h"
#include "scene/world/actor/actor_registry.h"
#include "scene/world/map/map_manager.h"
#include "support/harness.h"
#include "support/stand_in_hud.h"
#include "support/world_entry.h"

namespace {

// The player below the lift of map 3, facing it.
support::World belowTheLift() {
  support::World world = support::World::standard();
  Json& place = world.player()["localization"];
  place["map_id"] = 3;
  place["x"] = 8;
  // One step in direction 3 leads from 8,3 to 8,2, the lift's tile.
  place["y"] = 3;
  place["direction"] = 3;
  return world;
}

// SetUp walks the player into the lift, so each test starts with the chooser open and the player
// held.
class LiftChooser : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(h.ready());
    call_fonts::load();  // the client's toolkit loads them
    actor_module::load();
    const Json bundle = h.servers().world().actorsOfMaps({3}, h.servers().currentTime());
    // Built only now, as its actor data comes from the servers, which must be ready first. It has
    // to be in place before the boot, whose end it counts as an entry.
    entry.emplace(
        support::WorldEntryOptions{.createPlayer = support::createRealPlayer, .freshActorData = bundle});
    house_popup_module::install();
    ASSERT_TRUE(h.boot());
    ASSERT_TRUE(h.runUntil([&] { return entry->entries() == 1; }, 3000));
    data().headUpDisplay = hud;
    // The direction is set for a single playerMovement call and then taken back, so the player
    // makes one step and no more.
    data().movement = 3;
    player().playerMovement();
    data().movement = Data::movementStop;
    ASSERT_TRUE(h.runUntil([&] { return chooser() != nullptr; }, 300)) << "the lift opens the chooser";
    h.runFrames(2);  // shown
  }
  void TearDown() override {
    data().headUpDisplay.reset();
    entry.reset();
    support::resetSession();
  }

  map_manager& manager() const { return *data().mapManager; }
  actor& player() const { return *actor_registry::player(); }
  TilePos at() const { return {player().x, player().y}; }
  std::shared_ptr<house_popup> chooser() const {
    // The cast gives null both for no popup and for one of another kind, so it can serve as a wait
    // condition.
    return std::dynamic_pointer_cast<house_popup>(manager().housePopup);
  }
  size_t sent(std::string_view action) { return h.servers().game().received(action).size(); }
  // Needs at least one such request, since back() on an empty list is undefined.
  Json last(std::string_view action) { return h.servers().game().received(action).back(); }
  void touch(platform::TouchPhase phase, platform::Point at) {
    platform::runtime().input().touch(phase, at.x, at.y);
    h.step();
  }

  // Declared first and so destroyed last, after the entry and the HUD.
  support::Harness h{{.world = belowTheLift()}};
  std::optional<support::WorldEntryStandIn> entry;
  std::shared_ptr<support::StandInHud> hud = std::make_shared<support::StandInHud>();
};

TEST_F(LiftChooser, TheOwnHomeClosesTheDoorAndChangesIntoTheHouseASecondLater) {
  // This share keeps the popup alive after the manager lets go of it, so its group can still be
  // looked at.
  const std::shared_ptr<house_popup> shown = chooser();
  EXPECT_EQ(last("uGetFriendHouses")["houseId"], 5);
  ASSERT_EQ(shown->userBox.size(), 2u) << "the friends the reply lists";
  // User 1003 comes above 1002, 25 units apart, so the rows are not sorted by id.
  EXPECT_EQ(shown->userBox.at("1003")->group->y, 55) << "the reply's order";
  EXPECT_EQ(shown->userBox.at("1002")->group->y, 80);
  EXPECT_EQ(shown->homeBox->nameDisplay->text, "Tester");
  EXPECT_EQ(at(), (TilePos{8, 2}));
  EXPECT_TRUE(player().stop);

  // Entering the world may already have sent this request, so only the growth past this count is
  // checked.
  const size_t entries = sent("getMoreGameData");
  const platform::Bounds row = shown->homeBox->backPanel->group->contentBounds();
  const platform::Point middle{(row.xMin + row.xMax) / 2, (row.yMin + row.yMax) / 2};
  touch(platform::TouchPhase::Began, middle);
  touch(platform::TouchPhase::Ended, middle);
  EXPECT_EQ(manager().housePopup, nullptr);
  EXPECT_EQ(shown->group, nullptr) << "the chooser is gone";
  h.runFrames(2);
  ASSERT_EQ(sent("manageDoor"), 1u);
  EXPECT_EQ(last("manageDoor")["forceAction"], "close");
  EXPECT_EQ(last("manageDoor")["actorId"], "52");

  h.runFrames(55);
  // 2 and 55 frames make 57 since the release, and the next wait allows 8 more. At 60 frames a
  // second, the 1000 ms fall at frame 60, inside that window.
  EXPECT_EQ(sent("getMoreGameData"), entries) << "not until the door has closed";
  ASSERT_TRUE(h.runUntil([&] { return sent("getMoreGameData") == entries + 1; }, 8))
      << "1000 ms after the choice";
  ASSERT_TRUE(h.runUntil([&] { return player().mapId == 4 && !player().stop && !player().isMoving; }, 600));
  EXPECT_EQ(last("uEnterMap")["toHouse"], 5);
  EXPECT_EQ(last("uEnterMap")["toHouseUserId"], 1001) << "the player's own house";
  EXPECT_EQ(sent("manageDoor"), 1u);
}

TEST_F(LiftChooser, EscapeStepsThePlayerOneTileDownAndFreesIt) {
  const std::shared_ptr<house_popup> shown = chooser();
  const size_t entries = sent("getMoreGameData");
  platform::runtime().input().key({.phase = platform::KeyPhase::Up, .keyName = "escape"});
  h.step();
  EXPECT_EQ(manager().housePopup, nullptr);
  EXPECT_EQ(shown->group, nullptr);
  ASSERT_TRUE(h.runUntil([&] { return !player().stop && !player().isMoving; }, 120));
  EXPECT_EQ(at(), (TilePos{8, 3}));
  EXPECT_EQ(player().mapId, 3);
  EXPECT_EQ(hud->fades.back(), "in");
  // 70 frames go past the 65 the other test allows for the change, so a timer left running would
  // show up here.
  h.runFrames(70);
  EXPECT_EQ(sent("manageDoor"), 0u);
  EXPECT_EQ(sent("getMoreGameData"), entries) << "no change";
}

}  // namespace
