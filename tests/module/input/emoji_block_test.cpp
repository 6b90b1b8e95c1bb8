/*
 * Tests the emote picker from the tap to the message that reaches a server. The fixture starts a
 * local link server, connects the client to it and sets a callback that logs the player's own
 * emotes. Taps go in through the runtime's input, and sent then runs client and server by turns
 * until the messages have arrived. Outside a battle an emote goes out as uEmote and is shown on
 * the player; in a battle it goes out as spectatorEmote and is not.
 */
#include "module/input/emoji_block.h"

#include <gtest/gtest.h>

#include "data/data.h"
#include "module/gui/gui_fixture.h"
#include "module/net/client.h"
#include "support/link_server.h"
#include "support/pump.h"

using platform::TouchPhase;

namespace {

TEST(EmojiImagePath, OnlyOneToTwentyFour) {
  EXPECT_EQ(emojiImagePath(1), "assets/images/emojis/1.png");
  EXPECT_EQ(emojiImagePath(24), "assets/images/emojis/24.png");
  // Both neighbours of the range are refused, as are a negative number and one too large for 32
  // bits, so a number that arrives in a message can be passed in as it is.
  for (const long long outside : {0LL, 25LL, -3LL, 1LL << 40})
    EXPECT_EQ(emojiImagePath(outside), std::nullopt);
}

class EmojiBlock : public GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    resetData();
    // Two different ids are in play: the text "42" from this record goes into battle emotes, while
    // world emotes carry the number 1001 given with the callback below.
    data().playerData = {{"misc", {{"user_id", "42"}, {"user_name", "Ada"}}}, {"duel", {{"hostId", "7"}}}};
    server = support::LinkServer::create({.name = "game"});
    ASSERT_NE(server, nullptr);
    client::connect({{"host", "127.0.0.1"}, {"port", server->port()}}, {});
    emoji_block::setShowOwnEmoji([this](int n) { log.push_back("show:" + std::to_string(n)); }, 1001);
  }
  void TearDown() override {
    // The callback captures the fixture, so it must be cleared before the fixture is gone.
    emoji_block::setShowOwnEmoji({});
    client::reset();
    resetData();
    GuiTest::TearDown();
  }
  std::vector<Json> sent(std::string_view action, size_t count) {
    // Client and server share this thread, so both need a turn in each round or nothing would
    // arrive. The wait can also end without enough messages, which is why the callers check the
    // size.
    support::pumpUntil([&] { return server->received(action).size() >= count; },
                       [&] {
                         rt.step();
                         server->poll();
                       });
    return server->received(action);
  }
  void tapAt(platform::Point p) {
    touch(TouchPhase::Began, p.x, p.y);
    touch(TouchPhase::Ended, p.x, p.y);
  }
  static platform::Point centreOf(const class_button& button) {
    const platform::Bounds b = button.group->contentBounds();
    return {(b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2};
  }
  std::unique_ptr<support::LinkServer> server;
};

TEST_F(EmojiBlock, TheOpenerTogglesAndTheListStandsInTwoColumns) {
  auto picker = emoji_block::create({.xPosition = 100, .yPosition = 10});
  EXPECT_EQ(picker->opener->x, 20);
  EXPECT_FALSE(picker->groupBox->isVisible);
  // The picker stands at x 100 and its opener at 20 inside it, so 125 is 5 pixels into the opener.
  tapAt({100 + 25, 10 + 5});
  EXPECT_EQ(picker->state, "opened");
  EXPECT_TRUE(picker->groupBox->isVisible);
  EXPECT_EQ(picker->opener->frame(), 2);
  EXPECT_EQ(picker->opener->alpha, 1);
  EXPECT_EQ(log, (std::vector<std::string>{"sound:tap", "sound:tap"}));
  tapAt({100 + 25, 10 + 5});
  EXPECT_EQ(picker->state, "closed");
  EXPECT_EQ(picker->opener->alpha, 0.7);
  // Index 23 is the last of the 24 emotes and stands in the second column, whose centre at 29 is
  // 20 to the right of the first column's 9.
  const class_button& last = *picker->emojis.at(23);
  EXPECT_EQ(last.group->x + last.width / 2, 29);
  EXPECT_EQ(last.group->y + last.height / 2, 218);
  EXPECT_EQ(picker->emojis.at(0)->group->x + 9, 9);

  // For a player the opener's default place is 0 instead of 20, but an explicit openerX wins over
  // it.
  EXPECT_EQ(emoji_block::create({.player = true})->opener->x, 0);
  EXPECT_EQ(emoji_block::create({.player = true, .openerX = 20})->opener->x, 20);
}

TEST_F(EmojiBlock, EveryTapSendsOneWorldEmote) {
  auto picker = emoji_block::create({.xPosition = 100, .yPosition = 10});
  tapAt({125, 15});
  const platform::Point third = centreOf(*picker->emojis.at(2));
  tapAt(third);
  // The list stays open after an emote, so the same point can be tapped again and each tap sends
  // its own message. Index 2 goes out as emote 3, since the numbers start at 1.
  tapAt(third);
  const auto messages = sent("uEmote", 2);
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0].value("space", ""), "user");
  EXPECT_EQ(messages[0].value("emojiNum", 0), 3);
  EXPECT_EQ(messages[0]["userId"], 1001) << "the player actor's id";
  EXPECT_EQ(std::count(log.begin(), log.end(), "show:3"), 2);
}

TEST_F(EmojiBlock, ABattleSendsSpectatorEmotesAndADragScrolls) {
  auto picker = emoji_block::create({.xPosition = 100, .yPosition = 10, .battle = true});
  tapAt({125, 15});
  // From the upper half, so the finger is still on the emote when the list takes the touch.
  const platform::Point first = centreOf(*picker->emojis.at(0));
  touch(TouchPhase::Began, first.x, first.y - 6);
  touch(TouchPhase::Moved, first.x, first.y + 6);
  touch(TouchPhase::Ended, first.x, first.y + 6);
  // The centre is read after the drag, so the tap finds the emote wherever the scrolling has put
  // it. The one message must carry emote 2; had the drag counted as a tap, emote 1 would have come
  // first.
  tapAt(centreOf(*picker->emojis.at(1)));
  const auto messages = sent("spectatorEmote", 1);
  ASSERT_EQ(messages.size(), 1u) << "the drag sent nothing";
  const Json& m = messages[0];
  EXPECT_EQ(m.value("space", ""), "duel");
  EXPECT_EQ(m.value("hostId", ""), "7");
  EXPECT_EQ(m.value("userId", ""), "42");
  EXPECT_EQ(m["actionData"].value("emojiNum", 0), 2);
  EXPECT_EQ(m["actionData"].value("userName", ""), "Ada");
  EXPECT_EQ(m["actionData"].value("action", ""), "spectatorEmote");
  EXPECT_EQ(std::count(log.begin(), log.end(), "show:2"), 0);
}

}  // namespace
