// The ID card opener: the menu pose, the card data asked and handed to the
// card, and the way back when the card closes.
#include "scene/world/actor/actor_id_menu.h"

#include <gtest/gtest.h>

#include <optional>

#include "scene/world/hud/hud_fixture.h"

namespace {

// Another player at (12, 8) whose card the server answers with.
class IdMenu : public HudTest {
 protected:
  // Sets up both ends of the exchange that openIdMenu starts. The server answers getIdData at once
  // and echoes the asked userId as user_id, so a test can tell whose card came back. The init slot
  // keeps the options in card instead of opening a screen, which lets a test look at the data and
  // call onClose itself.
  void SetUp() override {
    HudTest::SetUp();
    other = &object("other", 12, 8, {.actorType = "human", .userId = 99});
    other->customization = {{"gender", "female"}, {"hair", 41}};
    server->on("getIdData", [](support::Peer& peer, const Json& request) {
      peer.send(
          {{"action", "getIdData"}, {"result", {{"user_id", request.value("userId", 0)}, {"level", 12}}}});
    });
    actor_id_menu::idCardSlots().init = [this](actor_id_menu::IdCardOptions options) { card = options; };
  }
  // The slots outlive the test and init captures this, so they are emptied before the fixture goes
  // away.
  void TearDown() override {
    actor_id_menu::idCardSlots() = {};
    HudTest::TearDown();
  }
  std::vector<Json> sent(std::string_view action) {
    received(action);
    return server->received(action);
  }

  actor* other = nullptr;
  // Empty until a reply has been handed to the init slot, so has_value() tells whether the card
  // was opened.
  std::optional<actor_id_menu::IdCardOptions> card;
};

}  // namespace

TEST_F(IdMenu, ThePoseIsTheSeatedOrStandingMenuPoseAndAMovingPlayerKeepsItsOwn) {
  struct Case {
    const char* doing;
    std::string before;
    bool moving;
    std::string pose;
  };
  // Seated "7" gains the menu suffix, the idle "5-2" becomes "6", and a walk keeps its sequence.
  for (const Case& c : {Case{"seated", "7", false, "7-menu"}, Case{"standing", "5-2", false, "6"},
                        Case{"moving", "2", true, "2"}}) {
    // The round before leaves inMenu true. Clearing it makes the check below prove that this round
    // set it.
    player().inMenu = false;
    player().setLayeredSequence(c.before);
    player().isMoving = c.moving;
    actor_id_menu::openIdMenu(*other);
    EXPECT_EQ(player().body->sequence(), c.pose) << c.doing;
    // In the menu poses the frame is the facing. A walk uses its frames for the animation, so the
    // moving case is left out.
    if (!c.moving) {
      EXPECT_EQ(player().body->frame(), player().direction) << c.doing;
    }
    EXPECT_TRUE(player().inMenu) << c.doing;
    EXPECT_TRUE(player().stop) << c.doing;
    EXPECT_EQ(made->group->alpha, 0) << c.doing;
  }
}

TEST_F(IdMenu, TheCardOpensWithTheRepliedDataAndTheOtherPlayersLookAndStaysStoppedUntilThen) {
  // Replaces the fixture's answering handler with a silent one, so the wait for the reply can be
  // observed.
  server->on("getIdData", [](support::Peer&, const Json&) {});
  actor_id_menu::openIdMenu(*other);
  const auto asked = sent("getIdData");
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0]["userId"], 99);
  EXPECT_EQ(asked[0]["space"], "user");
  EXPECT_EQ(sent("userInMenu").size(), 1u);
  wait(5000);
  EXPECT_FALSE(card.has_value());
  EXPECT_TRUE(player().stop) << "no time limit frees the player";

  // The late reply is pushed by hand and is handled like a direct answer. Opening the card does
  // not free the player; that comes with the close.
  server->pushAll({{"action", "getIdData"}, {"result", {{"user_id", 99}, {"level", 12}}}});
  received("getIdData");
  ASSERT_TRUE(card.has_value());
  EXPECT_EQ(card->contactData, (Json{{"user_id", 99}, {"level", 12}}));
  EXPECT_EQ(card->customization, other->customization);
  EXPECT_TRUE(player().stop);
}

TEST_F(IdMenu, TheCloseTurnsThePlayerFreesItBringsTheHudBackAndSaysSoOnce) {
  struct Case {
    const char* where;
    std::vector<int> ground;
    std::string before;
    std::string after;
  };
  // The ground under the player differs between the rounds: {3} for standing and {3, 20} for the
  // seat. The menu pose has to give way to "5-2" on the first and to "7" on the second.
  for (const Case& c : {Case{"standing", {3}, "5-2", "5-2"}, Case{"on a seat", {3, 20}, "7", "7"}}) {
    paint(10, 8, c.ground);
    player().setLayeredSequence(c.before);
    card.reset();
    actor_id_menu::openIdMenu(*other);
    received("getIdData");
    ASSERT_TRUE(card.has_value()) << c.where;
    // The server's list keeps the messages of earlier rounds, so the close is measured against the
    // count before it.
    const size_t before = server->received("userBackFromMenu").size();
    // The second call must change nothing: exactly one userBackFromMenu is expected for the pair.
    card->onClose();
    card->onClose();
    EXPECT_FALSE(player().inMenu) << c.where;
    EXPECT_FALSE(player().stop) << c.where;
    EXPECT_EQ(player().body->sequence(), c.after) << c.where;
    EXPECT_EQ(made->group->alpha, 1) << c.where;
    const auto back = sent("userBackFromMenu");
    ASSERT_EQ(back.size(), before + 1) << c.where;
    EXPECT_EQ(back.back()["userId"], player().userId) << c.where;
  }
}

TEST_F(IdMenu, WithoutTheCardScreenTheReplySaysSoAndThePlayerIsFree) {
  // With no init to take the reply, the opener logs a line and then undoes the menu by itself: the
  // player is freed, the HUD returns and the server is told, as after a close.
  actor_id_menu::idCardSlots() = {};
  actor_id_menu::openIdMenu(*other);
  received("getIdData");
  EXPECT_EQ(console.lines().back(), "openIdMenu: the ID card screen is not available");
  EXPECT_FALSE(player().stop);
  EXPECT_EQ(made->group->alpha, 1);
  EXPECT_EQ(sent("userBackFromMenu").size(), 1u);
}
