// The pushes that correct the own player: the way out of a hyperloop car and
// a new favourite evo, over the real registry and HUD.
#include <gtest/gtest.h>

#include <algorithm>

#include "module/net/client_pushes.h"
#include "scene/world/hud/hud_fixture.h"

namespace {

// Records each summon of the follower with its swap flag, and otherwise uses the HUD fixture's
// world. The exit tests run frames until the walk is over; the favourite tests read the recorded
// summons right after the push.
class OwnPushes : public HudTest {
 protected:
  void SetUp() override {
    HudTest::SetUp();
    actor_module::load();
    hudSlots().summonFollower = [this](bool swap) { summons.push_back(swap); };
  }
  void TearDown() override {
    moveSlots() = {};
    HudTest::TearDown();
  }
  static void push(void (*handler)(Json&), Json message) { handler(message); }
  // Waits until neither the route nor a single step is under way. The limit of 600 frames keeps a
  // walk that never ends from hanging the test; the checks after it then fail instead.
  void walkOut() {
    for (int i = 0; i < 600 && (player().goToActive || player().isMoving); ++i) frames(1);
  }

  std::vector<bool> summons;
};

}  // namespace

TEST_F(OwnPushes, OutOfAHyperloopCarThePlayerWalksOutOptionallyOneTileAsideAndIsFreed) {
  // The end column is x plus the side step: 12 + 1 = 13, 12 - 1 = 11. A null side stands for a
  // message without xAdd and must end like 0.
  const std::pair<Json, int> cases[] = {{Json(), 12}, {Json(0), 12}, {Json(1), 13}, {Json(-1), 11}};
  for (const auto& [side, endX] : cases) {
    SCOPED_TRACE(side.dump());
    player().sendTo(10, 8);
    player().hide();
    player().stop = true;
    made->fade("out");
    // A leftover movement value, which has to be back at movementStop after the exit.
    d.movement = 3;
    Json message = {{"x", 12}, {"y", 8}, {"moveTime", 300}};
    if (!side.is_null()) message["xAdd"] = side;
    push(client_pushes::hyperLoopMoveOut, message);
    EXPECT_FALSE(player().hidden);
    walkOut();
    EXPECT_EQ((TilePos{player().x, player().y}), (TilePos{endX, 8}));
    EXPECT_EQ(player().direction, 1);
    EXPECT_FALSE(player().stop);
    EXPECT_EQ(d.movement, Data::movementStop);
    EXPECT_EQ(made->group->alpha, 1);
  }
}

TEST_F(OwnPushes, AHyperloopExitWithoutATileOrPlayerStillFreesOrDoesNothing) {
  player().stop = true;
  // Without a usable tile there is nowhere to walk, but the player must still be freed, or it
  // would stay stopped.
  push(client_pushes::hyperLoopMoveOut, {{"x", "far"}});
  EXPECT_FALSE(player().stop);
  EXPECT_EQ(console.count("hyperLoopMoveOut without a tile"), 1u);
  d.actors.player.reset();
  push(client_pushes::hyperLoopMoveOut, {{"x", 12}, {"y", 8}});
}

TEST_F(OwnPushes, ANewFavouriteIsShownAndSummonedUnlessThePartyCameWithIt) {
  d.playerData["misc"]["follower_id"] = 12;
  struct Case {
    Json message;
    std::vector<bool> summons;  // swap flags
  };
  // The expected lists grow over the cases. Id 12 is already the favourite, so the summon is no
  // swap; 14 is new and adds true; 15 comes with the party and adds nothing.
  const Case cases[] = {
      {{{"uniqueId", "12"}}, {false}},
      {{{"uniqueId", 14}}, {false, true}},
      {{{"uniqueId", 15}, {"partyRes", {{{"unique_id", 15}}}}}, {false, true}},
  };
  long icons = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message.dump());
    push(client_pushes::uUpdateFollowerId, c.message);
    EXPECT_EQ(summons, c.summons);
    EXPECT_EQ(std::ranges::count(summon->calls, "updateIcon"), ++icons);
    // The id is stored as an integer even when it arrived as text, so "12" becomes 12.
    EXPECT_EQ(d.playerData["misc"]["follower_id"], json::asInteger(c.message["uniqueId"]));
  }
  EXPECT_EQ(d.playerParty, (Json{{{"unique_id", 15}}}));
  // Without an id the whole message is dropped, so the empty party in it does not replace the
  // current one.
  push(client_pushes::uUpdateFollowerId, {{"partyRes", Json::array()}});
  EXPECT_EQ(console.count("uUpdateFollowerId without a unique id"), 1u);
  EXPECT_EQ(d.playerParty.size(), 1u);
}
