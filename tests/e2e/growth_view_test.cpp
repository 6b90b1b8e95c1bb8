// The growth view on the real client against the test servers: opened on
// the fixture's ready evo by the developer option, its candy row unlocks
// once; the last candies go in, the server's evolution push takes the
// follower back, plays the cut-scene's stand-in and closes the candy row
// with Escape held; then a node of the new level is learned.
#include "menu/mon_detail/growth_view.h"

#include <gtest/gtest.h>

#include "app/open_screen.h"
#include "data/data.h"
#include "menu/mon_detail/mon_detail.h"
#include "menu/mon_detail/ravuzedu_popup.h"
#include "menu/mon_detail/skill_popup_mon.h"
#include "module/textbox/textboxManager.h"
#include "platform/runtime.h"
#include "support/script_world.h"

namespace {

// Plays one evo through its growth in a single long test, each stage resting on the state the last
// one left. The world starts with the follower spawned, so that the evolution has one to take
// back. Input goes in as taps and keys, and the results are read from the requests the server
// received, the client's party and inventory, and the tree on screen. Slots and levels count from
// 1 while the lists behind them count from 0.
support::World followerOut() {
  support::World world = support::World::standard();
  world.player()["misc"]["follower_spawned"] = true;
  return world;
}

class GrowthInWorld : public support::ScriptWorld {
 protected:
  GrowthInWorld() : ScriptWorld(followerOut()) {}
  static mon_detail& screen() { return mon_detail::module(); }
  // Throws if the panel holds another view, so the growth view has to be showing.
  static growth_view& shown() { return dynamic_cast<growth_view&>(*screen().panelRight->view); }
  std::vector<Json> received(std::string_view action) { return h.servers().game().received(action); }
  void insertCandy(int slot) {
    // Slot 3 is index 2 in the row's list.
    tap(*shown().evolutionRows.at(0).divorovSprite.at(static_cast<size_t>(slot) - 1).picture.colour);
    ASSERT_TRUE(shown().candyPopup) << "slot " << slot;
    tap(*shown().candyPopup->insertButton->group);
  }

  platform::Subscription opener;
};

TEST_F(GrowthInWorld, TheReadyEvoUnlocksEvolvesAndLearnsAtItsNewLevel) {
  ASSERT_TRUE(h.runUntil([] { return actor_registry::of(data().actors.follower) != nullptr; }, 600))
      << "the fixture's first evo is out";
  opener = open_screen::onceInWorld("evo:growth");
  ASSERT_TRUE(h.runUntil([] { return screen().isOpen(); }, 300));
  ASSERT_EQ(screen().panelRight->currentView, "growth");
  h.runFrames(3);
  // Counts afresh at each call, so the same check can be made again after the view has reopened.
  const auto withdrawn = [&](int id) {
    const std::vector<Json> requests = received("removeNotification");
    return std::count_if(requests.begin(), requests.end(),
                         [&](const Json& request) { return request["notification_id"] == id; });
  };
  EXPECT_EQ(withdrawn(503), 1) << "the unlock's notification, once";
  // Index 3 is slot 4; the candies go in only once its group is fully opaque.
  ASSERT_TRUE(
      h.runUntil([] { return shown().evolutionRows.at(0).divorovSprite.at(3).group->alpha == 1; }, 240));

  // Counted before the candies, so that the later check sees just the one request the evolution
  // adds.
  const size_t summons = received("uSpawnFollowerRequest").size();
  insertCandy(3);
  insertCandy(4);
  ASSERT_TRUE(h.runUntil([] { return data().inEvolution; }, 120)) << "the server evolves it";
  // A held space skips the cut-scene to its line, which the player closes.
  platform::runtime().input().key({.phase = platform::KeyPhase::Down, .keyName = "space"});
  ASSERT_TRUE(
      h.runUntil([] { return textboxManager::box() != nullptr && !textboxManager::box()->textDone; }, 120));
  platform::runtime().input().key({.phase = platform::KeyPhase::Up, .keyName = "space"});
  h.step();
  // The line is closed by a direct call, after the key's release has had a frame of its own.
  textboxManager::box()->hideBox();
  ASSERT_TRUE(h.runUntil([] { return data().afterEvolution.has_value(); }, 120));
  EXPECT_EQ(received("userInsertDivOrov").size(), 2u);
  EXPECT_FALSE(data().userInventory.contains("603"));
  EXPECT_FALSE(data().userInventory.contains("604"));
  EXPECT_TRUE(h.runUntil([&] { return received("uSpawnFollowerRequest").size() == summons + 1; }, 10))
      << "the follower goes back";
  EXPECT_EQ(json::getInt(data().playerParty[0], "evo_id"), 2);
  EXPECT_EQ(json::getInt(screen().panelRight->monData, "lvl"), 6);
  // Sent while afterEvolution is still set, when the screen must stay open.
  platform::runtime().input().key({.phase = platform::KeyPhase::Up, .keyName = "escape"});
  h.step();
  EXPECT_TRUE(screen().isOpen()) << "Escape waits for the candy row to close";
  ASSERT_TRUE(h.runUntil([] { return !data().afterEvolution; }, 400));
  // Index 5 is level 6, whose band now starts where bandTop(6) puts it.
  EXPECT_EQ(shown().skillTree.at(5).group->y, growth_tree::bandTop(6))
      << "level 6 took the candy row's place";
  EXPECT_EQ(withdrawn(503), 1) << "the reopened view sends nothing of it again";

  tap(*shown().skillTree.at(5).skillBox.at(0).box->group);
  ASSERT_TRUE(shown().skillPopup);
  tap(*shown().skillPopup->actionButton->group);
  ASSERT_TRUE(h.runUntil([] { return !shown().skillPopup; }, 120)) << "the server's answer closes the popup";
  EXPECT_EQ(received("userUpdateEvoGrowth").back()["skillLevel"], 6);
  EXPECT_EQ(shown().skillTree.at(5).skillBox.at(0).tint.g, growth_view::learnedTint.g);
  // The request names level 6, and the record keeps it at index 5 of the growth list.
  EXPECT_EQ(data().playerParty[0]["growth"][5], 2);
}

}  // namespace
