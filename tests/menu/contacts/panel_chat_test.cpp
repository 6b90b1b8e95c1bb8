// The private chat panel: day labels by language, the time of day, the
// bubbles' places and sides, the request cards, the reload filter, and a
// sent message that shows only once the server's push came.
#include "menu/contacts/panel_chat.h"

#include <gtest/gtest.h>

#include "menu/contacts/contacts_fixture.h"
#include "module/input/keyboard/keyboard.h"

namespace {

// Each test gets one panel, 120 by 170, in a group of its own. Tests change the conversations in
// `pals`, select a player or push a server message, let `exchange` deliver the traffic, and then
// read the panel's members directly.
class ChatPanel : public ContactsTest {
 protected:
  void SetUp() override {
    ContactsTest::SetUp();
    data().playerData["misc"]["contact_list"] = pals->contactList;
    parent = platform::newGroup(nullptr);
    panel = panel_chat::init({.x = 20, .y = 10, .width = 120, .height = 170}, *parent);
  }
  // The panel goes before the group it was built in, and both go before the base fixture ends. The
  // handle is checked because it gives null once its group is gone.
  void TearDown() override {
    panel.reset();
    if (platform::Group* own = parent.get()) own->removeSelf();
    ContactsTest::TearDown();
  }
  // The conversation comes from the server, so the bubbles can be read only after the rounds of
  // `exchange`. The records are keyed by the id as text, hence the conversion.
  void select(long long userId) {
    panel->setSelection(pals->records[std::to_string(userId)]);
    exchange(6);
  }
  // `dayLabels` is keyed by the index of the bubble that starts the day, so the texts come in the
  // order of that container and not by date.
  std::vector<std::string> labels() const {
    std::vector<std::string> shown;
    for (const auto& [index, label] : panel->dayLabels) shown.push_back(label->text);
    return shown;
  }
  // The titles keep the order of `requestButtons`, so a title's place here is also the index of
  // the button to tap.
  std::vector<std::string> requestTitles() const {
    std::vector<std::string> titles;
    for (const auto& button : panel->requestButtons) titles.push_back(button->titleText);
    return titles;
  }

  platform::Handle<platform::Group> parent;
  std::unique_ptr<panel_chat> panel;
};

// Three separators and two orders occur: month first for EN-US, day first for the rest. EN-GB and
// an empty language both get the dotted form that DE and RU use.
TEST(DayLabels, EachLanguageWritesTheDayItsWay) {
  const struct {
    const char* language;
    const char* label;
  } cases[] = {{"EN-US", "03/01/2024"}, {"ES", "01/03/2024"},    {"FR", "01/03/2024"}, {"IT", "01/03/2024"},
               {"PT-PT", "01/03/2024"}, {"PT-BR", "01/03/2024"}, {"NL", "01-03-2024"}, {"DE", "01.03.2024"},
               {"RU", "01.03.2024"},    {"EN-GB", "01.03.2024"}, {"", "01.03.2024"}};
  for (const auto& c : cases) EXPECT_EQ(dayLabel("2024-03-01 17:05:33", c.language), c.label) << c.language;
  // A date without its day gives an empty label and not a partial one.
  EXPECT_EQ(dayLabel("2024-03", "EN-US"), "");
}

// Seconds may be missing, but a date without a time, or a message without a date, gives an empty
// text.
TEST(MessageTimes, TheHoursAndMinutesOfTheDate) {
  EXPECT_EQ(messageTime({{"date", "2024-03-01 17:05:33"}}), "17:05");
  EXPECT_EQ(messageTime({{"date", "2024-03-01 17:05"}}), "17:05");
  EXPECT_EQ(messageTime({{"date", "2024-03-01"}}), "");
  EXPECT_EQ(messageTime(Json::object()), "");
}

TEST_F(ChatPanel, BubblesStandUnderTheirDaysOnTheirSides) {
  select(45);
  ASSERT_EQ(panel->bubbles.size(), 4u);
  ASSERT_EQ(labels().size(), 2u);
  EXPECT_NE(labels()[0].find("03/01/2024"), std::string::npos);
  EXPECT_NE(labels()[1].find("03/02/2024"), std::string::npos);
  // Places are measured from each bubble's own height, so the expected gaps hold however many
  // lines a text takes.
  const auto top = [&](size_t n) { return panel->bubbles[n]->group->y; };
  const auto bottom = [&](size_t n) { return top(n) + panel->bubbles[n]->height(); };
  // The first bubble also starts a day: 1 for the gap and 8 for the label put it at 9.
  EXPECT_EQ(top(0), 9);
  EXPECT_EQ(top(1), bottom(0) + 1);
  EXPECT_EQ(top(2), bottom(1) + 1);
  EXPECT_EQ(top(3), bottom(2) + 1 + 8) << "a new day";
  EXPECT_EQ(panel->bubbles[0]->group->x, 5) << "Alice's";
  EXPECT_EQ(panel->bubbles[1]->group->x, 9) << "the player's, 4 further right";
  EXPECT_EQ(panel->bubbles[0]->tail->path.substr(panel->bubbles[0]->tail->path.rfind('/')),
            "/bubble_end_left.png");
  EXPECT_EQ(panel->bubbles[1]->tail->path.substr(panel->bubbles[1]->tail->path.rfind('/')),
            "/bubble_end_right.png");
  EXPECT_NE(panel->bubbles[0]->timeText->text.find("17:05"), std::string::npos);
  EXPECT_EQ(panel->bubbles[0]->back->width, 120 - 14);
  // Literal text is drawn as typed, so markup inside a player's message has no effect.
  EXPECT_TRUE(panel->bubbles[0]->messageText->literal);
  // The suffix keeps this header row apart from the player's list row, which is registered under
  // "45".
  EXPECT_EQ(panel->userBox->boxDataName, "45_2");
  EXPECT_EQ(panel->userBox->group->x, 4);
  EXPECT_EQ(panel->userBox->group->y, 5);
  EXPECT_EQ(panel->messageArea->getContentPosition().y, 0) << "a short conversation starts at the top";
}

TEST_F(ChatPanel, ALongConversationOpensAtItsEnd) {
  Json& talk = pals->conversations["45"];
  // Thirty more messages make the content taller than the window, which the negative position
  // below depends on.
  for (int n = 0; n < 30; ++n)
    talk.push_back({{"sender_id", 45}, {"message_content", "again"}, {"date", "2024-03-03 10:00"}});
  select(45);
  ::scrollView& area = *panel->messageArea;
  EXPECT_LT(area.getContentPosition().y, 0);
  const chat_bubble& last = *panel->bubbles.back();
  // The last bubble's lower edge meets the window's lower edge. A bubble ending at 400 in a window
  // 130 high would need a position of -270.
  EXPECT_DOUBLE_EQ(area.getContentPosition().y, area.window().height - (last.group->y + last.height()));
  EXPECT_TRUE(area.window().isVisible);
}

// `bubbles` has a slot for each message from the start, but a slot stays null until the view comes
// near it. Code that reads a slot must therefore expect null.
TEST_F(ChatPanel, ALongConversationBuildsTheBubblesNearItsView) {
  Json& talk = pals->conversations["45"];
  const std::string words = "a few words that run on over the width of one bubble line ";
  // The text has 58 characters, so the lengths `n * 7 % 58` run 0, 7, 14 and on to 56 at n = 8,
  // then 5 at n = 9. Empty, short and long messages are mixed, which gives the bubbles different
  // heights. Every third message is the player's.
  for (int n = 0; n < 200; ++n)
    talk.push_back({{"sender_id", n % 3 == 0 ? 1001 : 45},
                    {"message_content", words.substr(0, static_cast<size_t>(n * 7) % words.size())},
                    {"date", n < 100 ? "2024-03-03 10:00" : "2024-03-04 10:00"}});
  select(45);
  // The four messages of the fixture and the 200 added here.
  ASSERT_EQ(panel->bubbles.size(), 204u);
  EXPECT_EQ(panel->bubbles[0], nullptr);
  EXPECT_EQ(panel->bubbles[150], nullptr);
  ASSERT_NE(panel->bubbles.back(), nullptr) << "the end is in view";
  panel->messageArea->scrollToPosition({.y = 0, .time = 0});
  exchange(2);
  ASSERT_NE(panel->bubbles[0], nullptr);
  EXPECT_EQ(panel->bubbles[0]->group->y, 9);
  EXPECT_EQ(panel->dayLabels.count(0), 1u);
  // Scrolled through, every bubble stands where the measures placed it.
  ::scrollView& area = *panel->messageArea;
  // The position runs from 0 down to the window's height less the content's height. Each step
  // needs its own `exchange` so that the panel can build what has come near, and a step that
  // jumped too far would leave null slots for the loop below.
  for (double y = 0; y > area.window().height - area.scrollHeight(); y -= 100) {
    area.scrollToPosition({.y = y, .time = 0});
    exchange(1);
  }
  // Two days from the fixture and two added here. The labels and bubbles built on the way stay
  // after the view has moved on.
  EXPECT_EQ(panel->dayLabels.size(), 4u);
  for (size_t n = 0; n + 1 < panel->bubbles.size(); ++n) {
    ASSERT_NE(panel->bubbles[n], nullptr) << n;
    const chat_bubble& above = *panel->bubbles[n];
    const chat_bubble& below = *panel->bubbles[n + 1];
    // A bubble that starts a day stands 9 below the one above it, 1 for the gap and 8 for the
    // label; the others stand 1 below.
    EXPECT_EQ(below.group->y - (above.group->y + above.height()), panel->dayLabels.count(n + 1) ? 9 : 1) << n;
  }
}

TEST_F(ChatPanel, ARequestCardTellsItsDirection) {
  const struct {
    long long userId;
    const char* title;
    std::vector<std::string> buttons;
    double height;
  } cases[] = {{support::PalIds::cora, "INVITATION SENT", {"CANCEL"}, 86},
               {support::PalIds::demi, "Friend request", {"REJECT", "ACCEPT"}, 110}};
  // One panel shows both cards in turn, so the second round also proves that the first card's
  // title and buttons were replaced.
  for (const auto& c : cases) {
    select(c.userId);
    ASSERT_NE(panel->requestCard, nullptr);
    EXPECT_EQ(panel->requestTitle->text, c.title);
    EXPECT_EQ(requestTitles(), c.buttons);
    EXPECT_EQ(panel->requestCard->height, c.height);
    EXPECT_EQ(panel->userBox, nullptr);
    EXPECT_TRUE(panel->bubbles.empty());
  }
  // Demi's card is the one still shown: button 1 is ACCEPT and button 0 is REJECT. No `exchange`
  // runs between the taps, so the card is still there for the second. Rejecting sends the same
  // action as removing a contact.
  tapAt(centreOf(*panel->requestButtons[1]->group));
  tapAt(centreOf(*panel->requestButtons[0]->group));
  EXPECT_EQ(sent("acceptContactInvitation").at(0)["friend_id"], support::PalIds::demi);
  EXPECT_EQ(sent("removeContact").at(0)["friend_id"], support::PalIds::demi);
}

// Cora's card reads as a sent invitation while her conversation has its message. With the
// conversation empty nothing tells who asked, and the title falls back to the incoming one.
TEST_F(ChatPanel, AnEmptyRequestReadsAsTheOtherPlayers) {
  pals->conversations["5402"] = Json::array();
  select(support::PalIds::cora);
  ASSERT_NE(panel->requestTitle, nullptr);
  EXPECT_EQ(panel->requestTitle->text, "Friend request");
}

TEST_F(ChatPanel, TheRequestAvatarOpensTheIdCard) {
  select(support::PalIds::demi);
  tapAt(centreOf(*panel->requestAvatarBox->group));
  // Escape is blocked from the tap on, before the card's data has come, and freed when the card is
  // removed.
  EXPECT_TRUE(panel->preventEsc);
  exchange(6);
  id* card = openCard();
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(card->contactData["user_id"], support::PalIds::demi);
  card->remove();
  EXPECT_FALSE(panel->preventEsc);
}

TEST_F(ChatPanel, OnlyMessagesOfTheSelectedPlayerReload) {
  server->pushAll({{"action", "sendContactMessage"}, {"sender_id", 45}, {"receiver_id", 1001}});
  exchange(6);
  EXPECT_EQ(sentCount("getUserMessages"), 0u) << "nothing selected";
  select(45);
  // `loads` is a running total, not a count per push. Selecting makes the first load, Alice's
  // message the second and the player's own message to her the third; a message from 5401 adds
  // none. The first push also carries its sender as text, which must match the number.
  const struct {
    Json push;
    size_t loads;
  } cases[] = {{{{"sender_id", "45"}, {"receiver_id", 1001}}, 2},
               {{{"sender_id", 1001}, {"receiver_id", 45}}, 3},
               {{{"sender_id", 5401}, {"receiver_id", 1001}}, 3}};
  for (const auto& c : cases) {
    Json push = c.push;
    push["action"] = "sendContactMessage";
    server->pushAll(push);
    exchange(6);
    EXPECT_EQ(sentCount("getUserMessages"), c.loads) << c.push;
  }
}

TEST_F(ChatPanel, ASentMessageShowsOnlyAfterThePush) {
  // The server gives no answer of its own here, so whatever the panel shows comes from the push
  // further down.
  server->on("sendContactMessage", {});
  select(45);
  tapAt(centreOf(*panel->typingBubble->group));
  EXPECT_TRUE(panel->preventEsc);
  keyboard::Keyboard* typing = keyboard::current();
  ASSERT_NE(typing, nullptr);
  EXPECT_EQ(typing->maxCharacters, 300);
  EXPECT_EQ(typing->textChacheId, "contactsChatText");
  typing->onEnter("See you!");
  typing->remove();
  EXPECT_FALSE(panel->preventEsc);
  const auto sentLines = sent("sendContactMessage");
  ASSERT_EQ(sentLines.size(), 1u);
  EXPECT_EQ(sentLines[0]["message"], "See you!");
  EXPECT_EQ(sentLines[0]["receiver_id"], 45);
  // The panel adds no bubble of its own on sending.
  EXPECT_EQ(panel->bubbles.size(), 4u);
  // The push only makes the panel load again, so the stored conversation must have the new line
  // before the push goes out.
  pals->conversations["45"].push_back(
      {{"sender_id", 1001}, {"message_content", "See you!"}, {"date", "2024-03-02 18:30"}});
  server->pushAll({{"action", "sendContactMessage"}, {"sender_id", 1001}, {"receiver_id", 45}});
  exchange(6);
  ASSERT_EQ(panel->bubbles.size(), 5u);
  EXPECT_EQ(panel->bubbles[4]->messageText->text, "See you!");
}

TEST_F(ChatPanel, AnEmptyTextSendsNothing) {
  select(45);
  tapAt(centreOf(*panel->typingBubble->group));
  keyboard::current()->onEnter("");
  // Calling `onEnter` directly leaves the keyboard open, so it has to be removed by hand.
  keyboard::current()->remove();
  EXPECT_EQ(sentCount("sendContactMessage"), 0u);
}

TEST_F(ChatPanel, AReplyForTheSelectionBeforeIsNotDrawn) {
  select(45);
  // This reply carries messages but no field that names the selected player.
  server->pushAll({{"action", "getUserMessages"}, {"userMessages", pals->conversations["5401"]}});
  exchange(6);
  ASSERT_EQ(panel->bubbles.size(), 4u) << "Alice's conversation stays";
  EXPECT_EQ(panel->bubbles[0]->messageText->text, "Hi there!");
}

TEST_F(ChatPanel, ARemovedPanelIgnoresItsLateReply) {
  server->on("getUserMessages", {});
  select(45);
  panel->remove();
  // A second removal must do no harm.
  panel->remove();
  server->pushAll({{"action", "getUserMessages"}, {"userMessages", pals->conversations["45"]}});
  exchange(6);
  EXPECT_TRUE(panel->bubbles.empty());
  EXPECT_EQ(data().onlineBoxes.count("45_2"), 0u);
}

}  // namespace
