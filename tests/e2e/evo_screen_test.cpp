// The EVO screen on the real client against the test servers: opened by the
// developer option once in the world, it shows the fixture's five party
// evos; a selection, a drag, the summon and the boost countdown work on the
// wire and on screen, and Escape leaves nothing of it behind.
#include <gtest/gtest.h>

#include "app/open_screen.h"
#include "data/data.h"
#include "menu/mon_detail/mon_detail.h"
#include "menu/mon_detail/stats_view.h"
#include "module/net/client.h"
#include "module/net/socket_manager.h"
#include "platform/runtime.h"
#include "scene/world/actor/actor_registry.h"
#include "support/script_world.h"

namespace {

using platform::TouchPhase;

// Touches and keys are played into the client, and their effects are read from three places: the
// requests the game server received, the party that server holds, and the client's own data and
// display objects. A test calls openScreen first, because the row and stats helpers dereference
// the screen's column and panel. Rows are named by their present position, counted from 1, so
// after a drag the same position means another evo.
mon_detail& screen() {
  return mon_detail::module();
}

class EvoScreenInWorld : public support::ScriptWorld {
 protected:
  std::vector<Json> received(std::string_view action) { return h.servers().game().received(action); }
  mon_box& row(int position) { return *screen().column.referenceList.at(position - 1); }
  // The cast to a reference throws if the panel shows another view, so this is for use only while
  // the stats are up.
  stats_view& shownStats() { return dynamic_cast<stats_view&>(*screen().panelRight->view); }
  std::vector<long long> serverOrder() {
    std::vector<long long> ids;
    for (const Json& evo : h.servers().party()) ids.push_back(json::getInt(evo, "unique_id"));
    return ids;
  }
  void openScreen() {
    opener = open_screen::onceInWorld("evo");
    ASSERT_TRUE(h.runUntil([] { return screen().isOpen(); }, 300));
  }

  // Kept in the fixture so that the subscription outlasts the openScreen call that made it.
  platform::Subscription opener;
};

TEST_F(EvoScreenInWorld, TheDeveloperOptionOpensItAndEscapeLeavesNothingBehind) {
  openScreen();
  EXPECT_EQ(received("getUserParty").size(), 1u);
  ASSERT_EQ(screen().monBox.size(), 5u);
  // Both handles are taken while the screen is open and tested after Escape, when each must have
  // turned false with its group gone.
  const platform::Handle<platform::Group> shown = screen().group;
  const platform::Handle<platform::Group> backdrop = screen().backdrop->group;
  EXPECT_EQ(screen().panelRight->currentView, "stats");
  h.runFrames(3);
  const std::vector<Json> withdrawn = received("removeNotification");
  ASSERT_EQ(withdrawn.size(), 1u) << "the storage evo's readiness only";
  EXPECT_EQ(withdrawn[0]["notification_id"], 502);

  tap(*row(3).backPanel->group);
  EXPECT_EQ(screen().panelRight->monIndex, 3);

  // Both bounds are read before the touch begins, so the drag's end rests on the layout as it was,
  // not on rows already moving.
  const platform::Bounds grip = row(1).touchArea->contentBounds();
  const platform::Point start{(grip.xMin + grip.xMax) / 2, (grip.yMin + grip.yMax) / 2};
  const platform::Bounds last = row(5).backPanel->group->contentBounds();
  touch(TouchPhase::Began, start);
  touch(TouchPhase::Moved, {start.x, start.y + 30});
  touch(TouchPhase::Moved, {start.x, last.yMax - 2});
  touch(TouchPhase::Ended, {start.x, last.yMax - 2});
  ASSERT_TRUE(h.runUntil([&] { return !received("userUpdateEvoIndexParty").empty(); }, 60));
  // Row 1 dropped on row 5 moves the other four up by one: 1,2,3,4,5 becomes 2,3,4,5,1.
  EXPECT_EQ(serverOrder(), (std::vector<long long>{2, 3, 4, 5, 1}));

  tap(*row(2).backPanel->group);
  ASSERT_TRUE(shownStats().summonButton);
  tap(*shownStats().summonButton->group);
  ASSERT_TRUE(h.runUntil([] { return actor_registry::of(data().actors.follower) != nullptr; }, 600))
      << "the summon brings the follower out";
  // The request names the position and the player's data the evo: after the drag, position 2 holds
  // unique id 3.
  EXPECT_EQ(received("uUpdateFollowerId").back()["index"], 2);
  EXPECT_EQ(json::getInt(data().playerData["misc"], "follower_id"), 3);

  tap(*row(5).backPanel->group);
  ASSERT_TRUE(shownStats().boostText);
  EXPECT_EQ(shownStats().boostText->text, "<span color={0,0,0}>59:30</span>");
  // One second is added to the server's timestamp, and the label has to follow it from 59:30 to
  // 59:29.
  h.servers().setServerTime(h.servers().currentTime()["timestamp"].get<long long>() + 1);
  ASSERT_TRUE(
      h.runUntil([&] { return shownStats().boostText->text == "<span color={0,0,0}>59:29</span>"; }, 120));

  platform::runtime().input().key({.phase = platform::KeyPhase::Up, .keyName = "escape"});
  h.runFrames(2);
  EXPECT_FALSE(screen().isOpen());
  // Closing has to stop the timers, unbind the network handler and leave the menu list, or they
  // would go on working for a closed screen.
  EXPECT_FALSE(data().monDetailXpIconTime);
  for (const auto& ticker : data().monBoxXpBoost) EXPECT_FALSE(ticker);
  EXPECT_FALSE(client::socket()->functionList().has("getUserParty"));
  EXPECT_TRUE(std::none_of(data().menus.begin(), data().menus.end(),
                           [](const std::shared_ptr<Menu>& menu) { return menu.get() == &screen(); }));
  EXPECT_FALSE(shown) << "the screen's display objects are gone";
  EXPECT_FALSE(backdrop);
}

TEST_F(EvoScreenInWorld, APartyThatArrivesWhileOpenLeavesTheRowsWithTheirOwnRecords) {
  h.servers().answerFollowerWithParty(true);
  openScreen();
  // This mark exists only in the client's copy, so its loss proves that the server's party has
  // replaced the list.
  data().playerParty[0]["nickname"] = "Changed here";
  tap(*row(2).backPanel->group);
  tap(*shownStats().summonButton->group);
  ASSERT_TRUE(h.runUntil([] { return json::getString(data().playerParty[0], "nickname").empty(); }, 120))
      << "the answer's party replaces the list";
  EXPECT_EQ(received("uSpawnFollowerRequest").size(), 0u) << "an answer with the party summons nothing";
  EXPECT_EQ(json::getInt(row(1).monData, "unique_id"), 1);
  tap(*row(1).backPanel->group);
  EXPECT_EQ(json::getInt(screen().panelRight->monData, "unique_id"), 1);
  EXPECT_EQ(screen().panelRight->monIndex, 1);
}

}  // namespace
