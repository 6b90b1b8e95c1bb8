/*
 * Opens dialogs on the fixture's stage, drives them with taps and Escape, and checks their layout,
 * texts, callbacks and closing. The callbacks are built with note() and share one log with the
 * button sounds, so order can be checked by comparing the filtered log with an expected list.
 * Whether a dialog is still open is read from data().menus. A parameter table covers the ways of
 * closing, and separate tests cover dialogs that stay open and the trade, exit and rescue popups
 * built on the same base.
 */
#include "module/popups/info_dialog.h"

#include <gtest/gtest.h>

#include "../gui/screen_fixture.h"
#include "menu/trade/trade_info_popup.h"
#include "module/hooks.h"
#include "module/rescuePopup.h"
#include "module/turnOffPopup.h"
#include "platform/runtime.h"

using platform::Bounds;
using platform::KeyPhase;

class InfoDialog : public ScreenTest {
 protected:
  // Side buttons get a recording function just when they have a text, while the centre one gets it
  // even when its text is empty. A centre function that ran by mistake would therefore appear in
  // the log as "center" and break the comparison.
  InfoDialogOptions logged(InfoDialogOptions options) {
    if (!options.leftButtonText.empty()) options.leftButtonFunction = note("left");
    if (!options.rightButtonText.empty()) options.rightButtonFunction = note("right");
    options.centerButtonFunction = note("center");
    options.onCancel = note("cancel");
    return options;
  }
  // Taps on buttons also write "sound:" entries into the log. Searching backwards from position 0
  // matches the prefix at the very start, so an entry with "sound:" further in would be kept.
  std::vector<std::string> actions() const {
    std::vector<std::string> out;
    for (const auto& entry : log)
      if (entry.rfind("sound:", 0) != 0) out.push_back(entry);
    return out;
  }
  // Compares addresses, so the caller must still hold the dialog after it has left the list; the
  // tests do so through the pointer that create returned.
  static bool listed(const info_dialog& dialog) {
    for (const auto& menu : data().menus)
      if (menu.get() == &dialog) return true;
    return false;
  }

 public:
  // These helpers are public because the lambdas in the parameter table call them from outside the
  // class. Escape is sent as a key release.
  void escape() { key(KeyPhase::Up, "escape"); }
  // The point lies near the screen's corner, outside a panel that spans x 90 to 390 at scale 2.
  void tapBackdrop() { tap(2, 2); }
  void tapButton(const std::unique_ptr<class_button>& button) { tapOn(*button->group); }
};

TEST_F(InfoDialog, TheNoticeShowsOneTextAndOkInEveryLanguage) {
  const auto notice = trade_info_popup::create();
  const platform::Group& g = *notice->group;
  // 480 x 320 at scale 2: 150 x 110 centred on (120, 80).
  EXPECT_EQ(within(g, *notice->back->group), Bounds::box(45, 25, 150, 110));
  // The message panel keeps 3 units free on either side: 48 - 45 on the left and 195 - 192 on the
  // right.
  EXPECT_EQ(within(g, *notice->messageBack->group), Bounds::box(48, 47, 144, 66));
  EXPECT_EQ(notice->titleText->text, "info");
  EXPECT_EQ(notice->centerButton->textDisplay->text, "OK");
  EXPECT_EQ(notice->centerButton->imageBackObjectBasic->path,
            "assets/images/gui/button/green_86x16_basic.png");
  EXPECT_EQ(notice->messageText->text,
            "For security reasons, some items and Duv purchased through in-app purchases can only be "
            "exchanged 72 hours after purchase.");
  EXPECT_EQ(notice->touchBlocker->image->alpha, 0.8);
  notice->remove();
  // The language is changed between two notices, so the second one has to read it when it is made.
  // Title and button stay the same in German; the message alone differs.
  data().playerData["preferences"]["user_language"] = "DE";
  const auto german = trade_info_popup::create();
  EXPECT_EQ(german->titleText->text, "info");
  EXPECT_EQ(german->centerButton->textDisplay->text, "OK");
  EXPECT_NE(german->messageText->text.find("72 Stunden"), std::string::npos);
}

TEST_F(InfoDialog, TheTradeLockSlotOpensTheSameNoticeForAnItemAndAnEvo) {
  // install fills the hook slot that the next two calls go through. One call describes an owned
  // item by its unique id and lock data, the other names an item id, and both must lead to the
  // same message.
  trade_info_popup::install();
  hooks::openTradeInfoPopup({.uniqueId = 3, .untradeableData = {{"untradeable72", Json::array()}}});
  hooks::openTradeInfoPopup({.itemId = 30});
  // The second notice is added beside the first and does not replace it. The size is asserted
  // because the next lines index both entries.
  ASSERT_EQ(data().menus.size(), 2u);
  const auto* first = dynamic_cast<info_dialog*>(data().menus[0].get());
  const auto* second = dynamic_cast<info_dialog*>(data().menus[1].get());
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->message, second->message);
  // The slots outlive this test, so the handler is taken out again for the tests that follow.
  hooks::resetSlots();
}

namespace {

// One way of closing a dialog: the options it is made with, the gesture that closes it, and the
// callbacks expected in the order they run. The name becomes part of the test's name, so it must
// be unique and made of letters and digits.
struct DialogClosing {
  std::string name;
  InfoDialogOptions options;
  std::function<void(InfoDialog&, info_dialog&)> close;
  std::vector<std::string> actions;
};

class InfoDialogClosing : public InfoDialog, public ::testing::WithParamInterface<DialogClosing> {};

}  // namespace

TEST_P(InfoDialogClosing, RunsItsFunctionsOnceAndCloses) {
  const auto dialog = info_dialog::create(logged(GetParam().options));
  GetParam().close(*this, *dialog);
  EXPECT_EQ(actions(), GetParam().actions);
  // The local pointer keeps the object alive after the list has let it go, so its empty group
  // handle can still be checked.
  EXPECT_FALSE(listed(*dialog));
  EXPECT_FALSE(dialog->group);
  // A second remove and a late Escape must add nothing, which shows that closing runs the
  // callbacks once and stops listening for keys.
  dialog->remove();
  escape();
  EXPECT_EQ(actions(), GetParam().actions);
}

const InfoDialogOptions twoButtons{.leftButtonText = "NO", .rightButtonText = "YES", .centerButtonText = ""};
const InfoDialogOptions onlyCentre{};
// With cancelOnEveryClose off, the button runs "center" alone and Escape closes without a
// callback, yet a backdrop tap still reports "cancel".
const InfoDialogOptions question{.centerButtonText = "GO", .cancelOnEveryClose = false};

// Escape stands for the right button when there is one: two buttons give "right", "cancel". With
// just the centre button it gives "cancel" and leaves the centre function alone.
INSTANTIATE_TEST_SUITE_P(
    InfoDialog, InfoDialogClosing,
    ::testing::Values(
        DialogClosing{"Left",
                      twoButtons,
                      [](InfoDialog& t, info_dialog& d) { t.tapButton(d.leftButton); },
                      {"left", "cancel"}},
        DialogClosing{"EscapeRunsTheRightButtonFirst",
                      twoButtons,
                      [](InfoDialog& t, info_dialog&) { t.escape(); },
                      {"right", "cancel"}},
        DialogClosing{"EscapeWithOnlyTheCentre",
                      onlyCentre,
                      [](InfoDialog& t, info_dialog&) { t.escape(); },
                      {"cancel"}},
        DialogClosing{
            "Backdrop", onlyCentre, [](InfoDialog& t, info_dialog&) { t.tapBackdrop(); }, {"cancel"}},
        DialogClosing{"QuestionButton",
                      question,
                      [](InfoDialog& t, info_dialog& d) { t.tapButton(d.centerButton); },
                      {"center"}},
        DialogClosing{
            "QuestionEscapeCancelsNothing", question, [](InfoDialog& t, info_dialog&) { t.escape(); }, {}},
        DialogClosing{"QuestionBackdropCancels",
                      question,
                      [](InfoDialog& t, info_dialog&) { t.tapBackdrop(); },
                      {"cancel"}}),
    [](const auto& info) { return info.param.name; });

TEST_F(InfoDialog, PreventRemoveKeepsTheDialogButCallsTheFunctions) {
  InfoDialogOptions options = logged(twoButtons);
  options.preventRemove = true;
  const auto dialog = info_dialog::create(options);
  // Backdrop and Escape are ignored completely here: Escape does not even run the right button's
  // function. The two taps that follow run theirs without "cancel", because nothing closes.
  tapBackdrop();
  escape();
  tapOn(*dialog->leftButton->group);
  tapOn(*dialog->rightButton->group);
  EXPECT_EQ(actions(), (std::vector<std::string>{"left", "right"}));
  EXPECT_TRUE(listed(*dialog));
}

TEST_F(InfoDialog, ExitGameEndsTheProgramAndSendsNothing) {
  const auto dialog = turnOffPopup::create();
  const platform::Group& g = *dialog->group;
  // 150 x 90 centred at 40 % of the height.
  EXPECT_EQ(within(g, *dialog->back->group), Bounds::box(45, 19, 150, 90));
  EXPECT_EQ(within(g, *dialog->messageBack->group).height(), 40);
  EXPECT_EQ(dialog->titleText->text, "Exit Game?");
  EXPECT_EQ(dialog->centerButton->textDisplay->text, "Exit Game");
  EXPECT_EQ(dialog->centerButton->imageBackObjectBasic->path,
            "assets/images/gui/button/green_92x22_basic.png");
  // Checked before the tap as well, so that the later true can come from nothing but the button.
  EXPECT_FALSE(rt.quitRequested());
  tapOn(*dialog->centerButton->group);
  EXPECT_TRUE(rt.quitRequested());
}

TEST_F(InfoDialog, TheRescueButtonShowsThePriceWithTheCoin) {
  int confirmed = 0;
  const auto dialog = rescuePopup::create({.centerButtonFunction = [&] { ++confirmed; }});
  // Like the exit dialog it is centred at 40 % of the height: 24 + 40 = 64 of 160 units.
  EXPECT_EQ(within(*dialog->group, *dialog->back->group), Bounds::box(45, 24, 150, 80));
  EXPECT_EQ(within(*dialog->group, *dialog->messageBack->group).height(), 30);
  EXPECT_EQ(dialog->titleText->text, "RESCUE SERVICE");
  EXPECT_EQ(dialog->messageText->text, "Let´s take you back to the last Vadu Vora.");
  EXPECT_EQ(dialog->centerButton->textDisplay->text, " 5 - Confirm");
  ASSERT_NE(dialog->centerButton->imageIconObject, nullptr);
  EXPECT_EQ(dialog->centerButton->imageIconObject->path, "assets/images/money/currency_1.png");
  // A tap on the message panel counts neither as a confirmation nor as a tap on the backdrop, so
  // the dialog stays listed.
  tapOn(*dialog->messageBack->group);
  EXPECT_EQ(confirmed, 0);
  EXPECT_TRUE(listed(*dialog));
  tapOn(*dialog->centerButton->group);
  EXPECT_EQ(confirmed, 1);
  EXPECT_FALSE(listed(*dialog));
}
