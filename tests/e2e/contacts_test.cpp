// Contacts, the private chat and the surf ranking on the real client
// against the test servers: the CHAT app lists the fixture's contacts in
// the server's order, a message comes back through the push, an accepted
// request becomes a conversation, Alice's going offline turns her dot red,
// and a character's script opens the ranking and goes on once it closes.
#include "menu/contacts/contacts.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "menu/surf_rank/surf_rank.h"
#include "menu/vezuzera/vezuzera.h"
#include "module/input/keyboard/keyboard.h"
#include "support/contacts_server.h"
#include "support/script_world.h"

namespace {

using platform::KeyPhase;
using support::PalIds;

// Reaches the screens by key presses as a player would, and finds them again through their global
// accessors on each call.
class ContactsInWorld : public support::ScriptWorld {
 protected:
  // Presses and releases in separate frames, so the screen sees a complete key stroke.
  void release(const std::string& key) {
    platform::runtime().input().key({.phase = KeyPhase::Down, .keyName = key});
    h.step();
    platform::runtime().input().key({.phase = KeyPhase::Up, .keyName = key});
    h.step();
  }
  // The tablet's E, then its C.
  contacts& openChat() {
    release("e");
    // EXPECT is needed here: ASSERT returns without a value, which a function returning a
    // reference does not allow. C is pressed only after the tablet is shown.
    EXPECT_TRUE(h.runUntil([] { return tabletShown(); }, 300));
    release("c");
    EXPECT_TRUE(h.runUntil([] { return contacts::shown() && contacts::shown()->panelUserList; }, 300));
    return *contacts::shown();
  }
  static bool tabletShown() {
    const hud* shown = shownHud();
    // The cast gives null when there is no HUD, or when its slot is empty or holds another type;
    // tabletShown() then answers false without failing.
    auto* tablet = shown != nullptr ? dynamic_cast<vezuzera*>(shown->vezuzera.get()) : nullptr;
    return tablet != nullptr && tablet->isOpen() && tablet->isShown();
  }
  // Finds the row anew by its id, so a caller does not hold on to a row that a rebuilt list has
  // replaced.
  user_box& row(long long userId) { return *contacts::shown()->panelUserList->rowOf(std::to_string(userId)); }
  void select(long long userId) {
    tap(*row(userId).back->group);
    // Waits for the data and the view together. A contact gives a user box, which must carry this
    // id so that the previous chat's header is not taken for it; an open request gives a request
    // card instead.
    ASSERT_TRUE(h.runUntil(
        [userId] {
          const auto screen = contacts::shown();
          const panel_chat* chat = screen ? screen->panelChat.get() : nullptr;
          return chat != nullptr && json::getInt(chat->selectedData, "user_id") == userId &&
                 ((chat->userBox != nullptr && chat->userBox->userId == userId) ||
                  chat->requestCard != nullptr);
        },
        300));
  }
  static panel_chat& chat() { return *contacts::shown()->panelChat; }
  // Returns the first ranking that is open, or null; one that is closed but still listed among the
  // menus does not count.
  static surf_rank* ranking() {
    for (const auto& menu : data().menus)
      if (auto* screen = dynamic_cast<surf_rank*>(menu.get()); screen != nullptr && screen->isOpen())
        return screen;
    return nullptr;
  }
};

TEST_F(ContactsInWorld, TheChatAppListsTheContactsInTheServersOrder) {
  contacts& screen = openChat();
  std::vector<std::string> names;
  // The order vector decides the rows from top to bottom, so the names are read through it.
  for (const std::string& key : screen.panelUserList->order)
    names.push_back(json::getString(screen.panelUserList->rowOf(key)->contactsData(), "user_name"));
  EXPECT_EQ(names, (std::vector<std::string>{"PalBruno", "Alice", "PalDemi", "PalCora"}));
  // Escape closes the chat at once, while the tablet needs some frames to return.
  release("escape");
  EXPECT_EQ(contacts::shown(), nullptr);
  EXPECT_TRUE(h.runUntil([] { return tabletShown(); }, 300)) << "the tablet comes back";
}

TEST_F(ContactsInWorld, AMessageToAliceComesBackThroughThePush) {
  openChat();
  select(PalIds::alice);
  // The fixture's conversation has four messages, so a fifth bubble is the new one.
  ASSERT_EQ(chat().bubbles.size(), 4u);
  tap(*chat().typingBubble->group);
  keyboard::Keyboard* typing = keyboard::current();
  ASSERT_NE(typing, nullptr);
  // Hands the text to the keyboard's callback directly and closes the keyboard afterwards.
  typing->onEnter("Meet at the pond?");
  typing->remove();
  ASSERT_TRUE(h.runUntil([this] { return chat().bubbles.size() == 5; }, 300));
  EXPECT_EQ(chat().bubbles.back()->messageText->text, "Meet at the pond?");
  // The message comes back through the push, and it still has to be recognised as the player's
  // own.
  EXPECT_TRUE(chat().bubbles.back()->isOwn());
}

TEST_F(ContactsInWorld, AnAcceptedRequestBecomesAConversation) {
  openChat();
  select(PalIds::demi);
  ASSERT_EQ(chat().requestButtons.size(), 2u);
  // Of the card's two buttons the second accepts. The user box that appears afterwards shows that
  // the request turned into a chat.
  tap(*chat().requestButtons[1]->group);
  ASSERT_TRUE(h.runUntil([this] { return chat().userBox != nullptr; }, 300));
  EXPECT_EQ(json::getInt(chat().selectedData, "user_id"), PalIds::demi) << "the selection is kept";
  EXPECT_EQ(chat().bubbles.size(), 1u);
}

TEST_F(ContactsInWorld, AliceGoingOfflineTurnsHerDotRed) {
  openChat();
  select(PalIds::alice);
  // The colour tells the state: green at 0.9 means online, red at 0.9 offline.
  EXPECT_EQ(row(PalIds::alice).dot.inner->fill.g, 0.9);
  pushRaw(support::onlinePush(PalIds::alice, false));
  ASSERT_TRUE(h.runUntil([this] { return row(PalIds::alice).dot.inner->fill.r == 0.9; }, 60));
  // Searches for the time alone, so the text around it may change without breaking the test.
  EXPECT_NE(row(PalIds::alice).lastSeenText->text.find(">1s<"), std::string::npos);
  EXPECT_EQ(chat().userBox->dot.inner->fill.r, 0.9) << "the header too";
  // Coming back online must undo both changes, the colour and the text.
  pushRaw(support::onlinePush(PalIds::alice, true));
  ASSERT_TRUE(h.runUntil([this] { return row(PalIds::alice).dot.inner->fill.g == 0.9; }, 60));
  EXPECT_EQ(row(PalIds::alice).lastSeenText->text, "");
}

TEST_F(ContactsInWorld, TheRankingKeepersScriptWaitsForTheRankingToClose) {
  talkTo(support::surfRankKeeper);
  ASSERT_TRUE(h.runUntil([] { return ranking() != nullptr && ranking()->panel != nullptr; }, 600));
  h.runFrames(10);
  surf_rank& shown = *ranking();
  ASSERT_EQ(shown.box.size(), 12u);
  // Index 9 is the tenth row, the player's own, and it alone is checked for the selected
  // background.
  EXPECT_EQ(shown.box[9]->back->sheetImageName, "mon_box_selected_sheet");
  const ::scrollView& list = *shown.panel->scrollView;
  // Scrolling by seven steps could pass the end of the list, so the larger, less negative value
  // counts. The content is 11 * 25 + 24 = 299 high; a window of 200 would allow no less than 200 -
  // 299 = -99.
  EXPECT_DOUBLE_EQ(list.getContentPosition().y,
                   std::max(-surf_rank::positionStep * 7, list.window().height - (11 * 25 + 24)))
      << "scrolled towards the own row, 10th, within the list";
  // A request at this point would mean the script ran on while the ranking was still open.
  EXPECT_TRUE(sent().empty()) << "the script waits";
  release("escape");
  EXPECT_EQ(ranking(), nullptr);
  ASSERT_TRUE(h.runUntil([this] { return !sent().empty(); }, 300));
  EXPECT_EQ(sent().size(), 1u);
}

}  // namespace
