// The storage screen on the real client against the test servers, opened by
// the fixture's storage character: a party evo dragged into box 2, the
// follower's evo put away before it goes to storage, a stored evo opened and
// released, an evolution of a stored evo skipped by a hold, and the script
// answered once when the screen closes.
#include "menu/storage/storage.h"

#include <gtest/gtest.h>

#include "data/data.h"
#include "menu/mon_detail/panel_right.h"
#include "menu/mon_detail/stats_view.h"
#include "menu/storage/mon_box.h"
#include "module/gui/class_popup.h"
#include "module/textbox/textboxManager.h"
#include "platform/runtime.h"
#include "scene/evolution/evolution.h"
#include "support/script_world.h"
#include "support/storage_server.h"

namespace {

using menu_storage::mon_box;
using platform::TouchPhase;

// Each test begins with the storage screen open and its first cell filled, reached the way a
// player does it, by talking to the storage character. The cells and the blocker are looked up in
// the screen's module on each call, because a finished move may redraw them.
class StorageScreen : public support::ScriptWorld {
 protected:
  explicit StorageScreen(support::World world = support::World::standard()) : ScriptWorld(std::move(world)) {}
  // The screen alone is not enough to wait for: the tests dereference cell icons, so the first one
  // has to exist too. A failed wait is fatal here, and GoogleTest then skips the test body.
  void SetUp() override {
    ScriptWorld::SetUp();
    talkTo(support::storageKeeper);
    ASSERT_TRUE(h.runUntil([] { return storage::current() != nullptr && cell(1).monIcon != nullptr; }, 240));
  }
  // Cells count from 1 and the party comes first, in cells 1 to 5. The box follows: cell 7 is
  // place 2 in the first box and place 20 in box 2, so cell 6 there is place 19.
  static mon_box& cell(int index) { return *menu_storage::module().referenceBox.at(index - 1); }
  // The blocker stands from the drop until the move is settled, so the tests wait for it to go
  // before they look at the cells.
  static bool waiting() { return menu_storage::module().touchBlocker != nullptr; }
  static platform::Point centre(const platform::DisplayObject& object) {
    const platform::Bounds b = object.contentBounds();
    return {(b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2};
  }
  void touch(TouchPhase phase, platform::Point at) {
    platform::runtime().input().touch(phase, at.x, at.y);
    h.step();
  }
  // The object is measured again for the second touch, so it must survive the frame that handles
  // the first.
  void tap(const platform::DisplayObject& object) {
    touch(TouchPhase::Began, centre(object));
    touch(TouchPhase::Ended, centre(object));
  }
  // After the tabs have slid in.
  void tapTab(int box) {
    h.runFrames(30);
    tap(*storage::current()->panelStorage->tapbar->tabButton.at(std::to_string(box))->group);
  }
  // Drags the evo of one cell onto the middle of another.
  void drag(int from, int to) {
    // The target is measured by its cell, which may be empty, while the start is measured by its
    // icon, so the cell dragged from must hold an evo.
    const platform::Bounds b = cell(to).screenBounds();
    const platform::Point target{(b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2};
    touch(TouchPhase::Began, centre(*cell(from).monIcon));
    touch(TouchPhase::Moved, target);
    touch(TouchPhase::Ended, target);
  }
  // The index of the first message of that action the game server received.
  long long arrival(std::string_view action) {
    const std::vector<Json>& all = game().received();
    for (size_t i = 0; i < all.size(); ++i)
      if (json::getString(all[i], "action") == action) return static_cast<long long>(i);
    // Not received gives -1, which is smaller than every real index, so a caller comparing two
    // arrivals has to rule it out first.
    return -1;
  }
  std::vector<Json> answers() { return h.servers().scripts().answers(); }
  void key(platform::KeyPhase phase, const std::string& name) {
    platform::runtime().input().key({.phase = phase, .keyName = name});
    h.step();
  }
  // Opens the detail panel of the stored evo in that cell: a tap selects it, a second one asks for it.
  void openPanel(int index) {
    tap(*cell(index).monIcon);
    tap(*cell(index).monIcon);
    ASSERT_TRUE(h.runUntil([] { return menu_storage::module().panelRight != nullptr; }, 120));
  }
};

TEST_F(StorageScreen, APartyEvoGoesIntoBoxTwoAndTheSelectionFollowsIt) {
  tapTab(2);
  ASSERT_EQ(storage::current()->panelStorage->boxIndex, 2);
  EXPECT_NE(cell(7).monIcon, nullptr) << "place 20 holds a stored evo";
  drag(2, 6);
  // Checked before another frame runs: the blocker must already be up when the drop has been
  // handled.
  EXPECT_TRUE(waiting());
  ASSERT_TRUE(h.runUntil([] { return !waiting(); }, 120));
  const std::vector<Json> moves = sent("userUpdateEvoIndex");
  ASSERT_EQ(moves.size(), 1u);
  EXPECT_EQ(moves[0]["unique_id"], 2);
  EXPECT_EQ(moves[0]["next_location"], "storage");
  EXPECT_EQ(moves[0]["next_index"], 19);
  EXPECT_NE(cell(6).monIcon, nullptr);
  EXPECT_NE(cell(6).monSelector, nullptr);
  // The evo left cell 2, but those behind it moved up by one, so the gap shows at the end of the
  // party.
  EXPECT_EQ(cell(5).monIcon, nullptr) << "the party closed up";
  EXPECT_EQ(data().playerParty.size(), 4u);

  key(platform::KeyPhase::Up, "escape");
  ASSERT_TRUE(h.runUntil([&] { return !answers().empty(); }, 60));
  EXPECT_EQ(answers().size(), 1u);
  EXPECT_EQ(data().storageObject, nullptr);
  // Further frames give a wrongly repeated answer time to arrive before the count is checked
  // again.
  h.runFrames(30);
  EXPECT_EQ(answers().size(), 1u);
}

// The player came back with its follower out.
class StorageWithFollower : public StorageScreen {
 protected:
  StorageWithFollower() : StorageScreen(withFollower()) {}
  // Static because it runs while the base class is still waiting for its argument, before the
  // fixture exists.
  static support::World withFollower() {
    support::World world = support::World::standard();
    world.player()["misc"]["follower_spawned"] = true;
    return world;
  }
};

TEST_F(StorageWithFollower, TheFollowersEvoIsPutAwayBeforeItGoesToStorage) {
  // The follower must really be walking about, or the drag would have nothing to put away.
  ASSERT_TRUE(h.runUntil([] { return actor_registry::of(data().actors.follower) != nullptr; }, 240));
  tapTab(2);
  drag(1, 8);
  ASSERT_TRUE(h.runUntil([] { return !waiting(); }, 120));
  const long long putAway = arrival("uSpawnFollowerRequest");
  // Without this check a request that never came, with its -1, would pass the order check below.
  ASSERT_GE(putAway, 0);
  EXPECT_LT(putAway, arrival("userUpdateEvoIndex"));
  EXPECT_FALSE(json::has(json::getObject(data().playerData, "misc"), "follower_id"));
  EXPECT_NE(cell(8).monIcon, nullptr);
}

TEST_F(StorageScreen, AStoredEvoOpensInItsPanelAndIsReleased) {
  openPanel(7);
  panel_right* panel = menu_storage::module().panelRight.get();
  EXPECT_EQ(panel->monData["unique_id"], 501);
  EXPECT_EQ(panel->monIndex, 2);
  // A cast to a reference throws if the panel shows some other view, so the test stops here
  // instead of reading the wrong type.
  auto& stats = dynamic_cast<stats_view&>(*panel->view);
  ASSERT_NE(stats.releaseButton, nullptr);
  tap(*stats.releaseButton->group);
  ASSERT_TRUE(stats.releasePopup);
  tap(*stats.releasePopup->leftButton->group);
  // No frames run between the confirming tap and these checks: the panel and the icon go at once.
  EXPECT_EQ(menu_storage::module().panelRight, nullptr);
  EXPECT_EQ(cell(7).monIcon, nullptr);
  EXPECT_EQ(sent("userRemoveEvo").size(), 1u);
  EXPECT_TRUE(storage::current()->isOpen());
}

TEST_F(StorageScreen, AStoredEvosEvolutionSkippedByAHoldRedrawsItsCell) {
  openPanel(10);
  // Evo 502 turns into evo 4 with picture 403; both numbers are looked for again in the scene, the
  // cell and the panel.
  support::pushStoredEvolution(game(), h.servers().storage(), 502, 4, 403);
  // Holding a share keeps the scene alive after it has left the menus, so it can still be asked
  // whether it is open.
  std::shared_ptr<evolution> scene;
  ASSERT_TRUE(h.runUntil(
      [&] {
        for (const auto& menu : data().menus)
          if (auto shown = std::dynamic_pointer_cast<evolution>(menu)) scene = shown;
        return scene != nullptr;
      },
      120));
  h.runFrames(60);
  // The key goes down without coming up, so it counts as held through all the frames run below.
  key(platform::KeyPhase::Down, "escape");
  ASSERT_TRUE(h.runUntil([&] { return scene->isClosing(); }, 100));
  EXPECT_EQ(scene->monster->path, "assets/images/mon/403_f.png");
  // Escape's release is also what closes the storage screen, so the release that ends the hold
  // must not reach the screen or its panel.
  key(platform::KeyPhase::Up, "escape");
  EXPECT_NE(menu_storage::module().panelRight, nullptr) << "the skip key leaves the panel open";
  ASSERT_NE(textboxManager::box(), nullptr);
  textboxManager::box()->hideBox();
  h.runFrames(2);
  EXPECT_FALSE(scene->isOpen());
  EXPECT_EQ(cell(10).monIcon->path, "assets/images/mon/icons/403.png");
  EXPECT_EQ(menu_storage::module().panelRight->monData["evo_id"], 4);
}

}  // namespace
