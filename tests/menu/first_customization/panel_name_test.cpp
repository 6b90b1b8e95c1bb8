// The name panel: what it shows, the keyboard it opens, the entry checks,
// and the world script's free and paid renames with their Confirm.
#include "menu/first_customization/panel_name.h"

#include <gtest/gtest.h>

#include "data/item_records.h"
#include "menu/first_customization/new_player_fixture.h"
#include "module/text_color.h"

namespace {

// Plays the name panel from outside: a tap on its box opens the keyboard, Enter hands the text
// back to the panel, and a passing Confirm stores the accepted name and reports it through
// onConfirm. It is opened plainly or as the world script's rename, free or paid. The keyboard, the
// message box and the player record are shared by all of these steps, so a message left over from
// one step is cleared before the next. The rename's callbacks write to the fixture's log, and
// TearDown removes the panel while that log still exists.
class NamePanel : public NewPlayerTest {
 protected:
  void TearDown() override {
    if (panel) panel->remove();
    panel.reset();
    NewPlayerTest::TearDown();
  }
  panel_name& open(PanelNameOptions options = {}) {
    options.width = 120;
    options.height = 28;
    panel = panel_name::create(std::move(options));
    return *panel;
  }
  // The world script's rename; its callbacks log.
  panel_name& openRename(bool payed) {
    return open({.calledFromEvent = true,
                 .payed = payed,
                 .onConfirm = [this](const std::string& name) { log.push_back("confirmed " + name); },
                 .onCancel = note("cancelled")});
  }
  void tapConfirm() {
    // A message from the last entry may still be up, so it is hidden before the tap on the button.
    textboxManager::hideBox();
    tapAt(centreOf(*panel->confirmButton->group));
  }
  void tapPanel() { tapAt(centreOf(*panel->outerBox->group)); }
  void enter(const std::string& text) {
    textboxManager::hideBox();  // the player taps the last message away
    tapPanel();
    typeAndEnter(text);
  }

  std::shared_ptr<panel_name> panel;
};

TEST_F(NamePanel, ItShowsTheStoredNameOrDotsAndTheTitle) {
  open();
  EXPECT_EQ(panel->titleText->text, inBlack("Your name:"));
  EXPECT_EQ(panel->nameText->text, "Tester");
  panel->remove();
  misc()["user_name"] = "...";
  open();
  EXPECT_EQ(panel->nameText->text, "...");
  panel->remove();
  misc()["user_name"] = "Tester";
  openRename(false);
  // The record holds "Tester" again, yet the script's rename starts from dots: it shows no name
  // until one is entered.
  EXPECT_EQ(panel->nameText->text, "...");
  EXPECT_EQ(panel->confirmButton->textDisplay->text, "Confirm");
  EXPECT_EQ(panel->closeButton, nullptr);
}

TEST_F(NamePanel, ATapOpensTheKeyboardOnTheEntryOrEmptyForAPlaceholder) {
  open();
  tapPanel();
  ASSERT_NE(keyboard::current(), nullptr);
  EXPECT_EQ(keyboard::current()->initialText, "Tester");
  EXPECT_EQ(keyboard::current()->maxCharacters, 18);
  EXPECT_EQ(keyboard::current()->textChacheId, "userNameCustomization");
  EXPECT_EQ(log, (std::vector<std::string>{"sound:tap", "sound:tap"}));
  keyboard::current()->remove();
  for (const char* placeholder : {"...", "Your username"}) {
    // The stored name stays "Tester"; the keyboard's first text follows entryText, so setting that
    // field is enough to try a placeholder.
    panel->entryText = placeholder;
    tapPanel();
    EXPECT_EQ(keyboard::current()->initialText, "") << placeholder;
    keyboard::current()->remove();
  }
}

TEST_F(NamePanel, EachEntryIsCheckedAndARefusalKeepsThePreviousName) {
  const struct {
    const char* entry;
    const char* message;  // "" when taken
  } cases[] = {
      {"Zoë😀", "The name contains unauthorized characters."},
      {"Σοφία", "The name contains unauthorized characters."},
      {"fuck", "This name cannot be used."},
      {"Ñandú", ""},
      {"Ana  Maria", ""},
      {"a/nb", ""},
  };
  open();
  std::string shown = "Tester";
  for (const auto& c : cases) {
    // dialogText() does not ask whether the box is visible, so the box is removed here; otherwise
    // an accepted entry could still read the last refusal.
    textboxManager::remove();
    enter(c.entry);
    EXPECT_EQ(dialogText(), c.message) << c.entry;
    EXPECT_EQ(panel->entryText, c.entry);
    // The shown name moves only when an entry is taken, while entryText keeps a refused one too:
    // after the first three rows the panel still shows "Tester", and "Ñandú" is the first to
    // replace it.
    if (*c.message == '\0') shown = c.entry;
    EXPECT_EQ(panel->nameText->text, shown) << c.entry;
  }
  EXPECT_EQ(panel->acceptedName, "a/nb");
  EXPECT_EQ(misc()["user_name"], "Tester");  // only a passing Confirm stores it
}

TEST_F(NamePanel, TheKeyboardHandsOverTheEntryTrimmedWithItsInnerSpaces) {
  open();
  enter("  Ana Maria  ");
  EXPECT_EQ(panel->acceptedName, "Ana Maria");
}

TEST_F(NamePanel, TheScriptsPanelRefusesTheCurrentNameAndConfirmsOnlyARealNewOne) {
  openRename(false);
  EXPECT_EQ(panel->initName, "");  // no player actor: nothing to compare with
  // Set by hand, so that the entry below meets a current name to be compared with.
  panel->initName = "Tester";
  enter("Tester");
  EXPECT_EQ(dialogText(), "This name cannot be used.");
  tapConfirm();
  EXPECT_EQ(dialogText(), "Enter your username!");
  // This entry passes the check and becomes the accepted name, but Confirm turns it down with the
  // same message as for no name at all.
  enter("a/nb");
  EXPECT_EQ(panel->acceptedName, "a/nb");
  textboxManager::remove();
  tapConfirm();
  EXPECT_EQ(dialogText(), "Enter your username!");
  EXPECT_TRUE(panel->isOpen());
  enter("Newname");
  tapConfirm();
  EXPECT_FALSE(panel->isOpen());
  EXPECT_EQ(misc()["user_name"], "Newname");
  EXPECT_EQ(log.back(), "confirmed Newname");
  EXPECT_TRUE(data().menus.empty());
}

TEST_F(NamePanel, APaidRenameShowsItsPriceAndPaysIt) {
  openRename(true);
  EXPECT_EQ(panel->confirmButton->textDisplay->text, "500 - Confirm");
  EXPECT_EQ(panel->confirmButton->width, 114);
  EXPECT_FALSE(panel->confirmButton->isGrayScale);
  ASSERT_NE(panel->closeButton, nullptr);
  enter("Newname");
  tapConfirm();
  EXPECT_EQ(log.back(), "confirmed Newname");
  EXPECT_EQ(item_records::balance(item_records::dAroz), 0);  // 500 less 500
}

TEST_F(NamePanel, AShortBalanceLeavesThePaidConfirmGreyAndInert) {
  // The player starts with 500, exactly the price, so taking one leaves the balance just short.
  item_records::take(item_records::dAroz, 1);  // 499
  openRename(true);
  EXPECT_TRUE(panel->confirmButton->isGrayScale);
  enter("Newname");
  textboxManager::remove();
  tapConfirm();
  EXPECT_TRUE(panel->isOpen());
  EXPECT_EQ(dialogText(), "");
  EXPECT_EQ(item_records::balance(item_records::dAroz), 499);
}

TEST_F(NamePanel, ThePaidCloseButtonCancelsAndKeepsTheOldName) {
  openRename(true);
  // The name is already accepted when the panel closes, so the unchanged record and balance show
  // that only Confirm stores and pays.
  enter("Newname");
  tapAt(centreOf(*panel->closeButton->group));
  EXPECT_FALSE(panel->isOpen());
  EXPECT_EQ(log.back(), "cancelled");
  EXPECT_EQ(misc()["user_name"], "Tester");
  EXPECT_EQ(item_records::balance(item_records::dAroz), 500);
}

TEST_F(NamePanel, AnEnterAfterThePanelClosedChangesNothing) {
  open();
  tapPanel();
  panel->remove();
  // The keyboard outlives the panel that opened it, so this Enter arrives after the removal. The
  // fixture still holds the panel, which lets the test see that it took no name.
  typeAndEnter("Late");
  EXPECT_FALSE(panel->acceptedName.has_value());
  panel->remove();  // a second remove does nothing
}

}  // namespace
