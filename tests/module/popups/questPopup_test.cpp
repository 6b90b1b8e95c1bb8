/*
 * Follows the quest card from opening to closing, with the clock advanced by frames. For its first
 * 300 ms the card hears neither touches nor keys; after that a tap closes it, and so does the
 * release of Escape or Space while it is fully shown. Its texts come from the quest and state
 * catalogs filled in SetUp, and its icon from a file in a temporary documents folder. Closing must
 * report once through onClose and leave no timer, listener or display object behind.
 */
#include "module/popups/questPopup.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "data/data.h"
#include "module/gui/screen_fixture.h"
#include "module/net/client.h"
#include "module/pixelFont/pixel_font_box.h"
#include "module/text_color.h"
#include "platform/files.h"
#include "platform/temp_folder.h"

namespace {

// One job with an icon, its first state and a second state, on a 480 x 320
// screen at scale 2, with the player's files in a fresh folder.
class QuestPopupTest : public ScreenTest {
 protected:
  // As a member it is made anew for each test and deleted after TearDown, by which time the
  // folders have been reset and no longer point to it.
  TempFolder documents;

  void SetUp() override {
    ScreenTest::SetUp();
    platform::files::setFolder(platform::Folder::documents, documents.path());
    Data& d = data();
    d.playerData["preferences"]["user_language"] = "EN-US";
    // initial_state is a number while the state catalog is keyed by strings, so the card has to
    // turn 70 into "70" to find "Find the hat".
    d.questCatalog = {{"7", {{"icon", "3"}, {"initial_state", 70}, {"title", {{"EN-US", "The lost hat"}}}}}};
    d.stateCatalog = {{"70", {{"title", {{"EN-US", "Find the hat"}}}}},
                      {"71", {{"title", {{"EN-US", "Bring the hat back"}}}}}};
  }
  void TearDown() override {
    ScreenTest::TearDown();
    platform::files::resetFolders();
  }

  // Options that name no kind of card become a start card. The quest and the close callback are
  // overwritten here, so a test cannot choose its own.
  std::shared_ptr<questPopup> openCard(QuestPopupOptions options = {}) {
    options.theQuest = "7";
    if (!options.changeStateTo && !options.finishQuest) options.startQuest = true;
    options.onClose = note("close");
    return questPopup::create(std::move(options));
  }
  // Takes an absolute clock time, not a duration, and may overshoot by part of a frame.
  void waitUntil(double ms) {
    while (rt.clock().now() < ms) frames(1);
  }
  static bool listed(const Menu* menu) {
    return std::ranges::any_of(data().menus, [menu](const auto& entry) { return entry.get() == menu; });
  }
  int closes() const { return static_cast<int>(std::ranges::count(log, "close")); }
  void addIcon(const std::string& name) {
    const auto folder = documents.path() / "world" / "quest_icon";
    // Builds a path such as world/quest_icon/quest_icon_3.png. The content is no real picture, so
    // the card's choice can depend on the file being there, not on what it holds.
    std::filesystem::create_directories(folder);
    ASSERT_TRUE(platform::files::writeText(folder / ("quest_icon_" + name + ".png"), "icon"));
  }
};

TEST_F(QuestPopupTest, TapsInTheFirst300MsReachWhatLiesBeneathAndOnlyLaterCloseTheCard) {
  int beneath = 0;
  platform::Rect* under = platform::newRect(nullptr, 240, 160, 480, 320);
  // Counts completed taps that get past the card. Returning true marks the touch as handled.
  under->addTouchListener([&beneath](const platform::TouchEvent& event) {
    beneath += event.phase == platform::TouchPhase::Ended;
    return true;
  });
  const auto card = openCard();
  const double opened = rt.clock().now();
  EXPECT_TRUE(listed(card.get()));
  tap(20, 20);
  // Leaves 50 ms before the limit, so the overshoot of a frame does not reach it.
  waitUntil(opened + 250);
  tap(20, 20);
  EXPECT_EQ(beneath, 2);
  EXPECT_FALSE(card->isListening());
  EXPECT_EQ(closes(), 0);

  waitUntil(opened + 300);
  ASSERT_TRUE(card->isListening());
  tap(20, 20);
  // The third tap is taken by the card's side: the count beneath stays at 2 while the card closes.
  EXPECT_EQ(beneath, 2);
  EXPECT_EQ(closes(), 1);
  EXPECT_FALSE(listed(card.get()));
  EXPECT_EQ(card->group.get(), nullptr);
  EXPECT_EQ(card->backdrop.get(), nullptr);
}

TEST_F(QuestPopupTest, EscapeAndSpaceCloseTheCardOnlyWhileItIsFullyShown) {
  for (const std::string keyName : {"escape", "space"}) {
    SCOPED_TRACE(keyName);
    // closes() counts over the whole log, so the entry from the first key must go before the
    // second key is tried.
    log.clear();
    const auto card = openCard({.alpha = 0});
    // The 300 ms are over here, so the key is ignored because of the alpha of 0 and not because of
    // the delay.
    waitUntil(rt.clock().now() + 300);
    key(platform::KeyPhase::Up, keyName);
    EXPECT_EQ(closes(), 0);
    card->fade("in");
    // Pressing the key down does not close the card, nor does releasing another key; it takes the
    // release of Escape or Space.
    key(platform::KeyPhase::Down, keyName);
    key(platform::KeyPhase::Up, "enter");
    EXPECT_EQ(closes(), 0);
    card->fade("out");
    EXPECT_DOUBLE_EQ(card->group->alpha, 0);
    card->fade("in");
    key(platform::KeyPhase::Up, keyName);
    EXPECT_EQ(closes(), 1);
    EXPECT_FALSE(listed(card.get()));
  }
}

TEST_F(QuestPopupTest, KeysAreNotHeardInTheFirst300Ms) {
  const auto card = openCard();
  key(platform::KeyPhase::Up, "escape");
  key(platform::KeyPhase::Up, "space");
  EXPECT_EQ(closes(), 0);
  EXPECT_TRUE(listed(card.get()));
}

TEST_F(QuestPopupTest, RemovedBefore300MsItLeavesNoBackdropTimerOrListener) {
  openCard()->remove();  // the fonts' lasting parts are made on first use
  log.clear();
  frames(1);  // cancelled timers leave the list at the next frame
  const int before = stage.numChildren();
  const size_t timers = rt.timers().pending();
  const auto card = openCard();
  EXPECT_EQ(stage.numChildren(), before + 2);  // the backdrop and the card
  // The card is closed from outside, by the client's reset, before its timer has fired. This must
  // report the close just as a tap would.
  client::resetStuff();
  EXPECT_EQ(closes(), 1);
  EXPECT_FALSE(listed(card.get()));
  EXPECT_EQ(stage.numChildren(), before);
  frames(1);
  EXPECT_EQ(rt.timers().pending(), timers);
  // Waits well past 300 ms, so a timer that had survived would by now have switched listening on.
  // The late key and the second remove must not report another close.
  waitUntil(rt.clock().now() + 400);
  EXPECT_FALSE(card->isListening());
  key(platform::KeyPhase::Up, "escape");
  card->remove();
  EXPECT_EQ(closes(), 1);
}

TEST_F(QuestPopupTest, HeadlineAndTitleFollowTheKind) {
  struct Case {
    QuestPopupOptions options;
    std::string head, name;
  };
  // A start card shows the title of the quest's initial state, a state change that of the given
  // state, and a finished job that of the quest itself. updatedState changes the headline alone.
  const Case cases[] = {
      {{.startQuest = true}, "New job!", "Find the hat"},
      {{.changeStateTo = true, .theState = "71"}, "New job!", "Bring the hat back"},
      {{.changeStateTo = true, .theState = "71", .updatedState = true}, "Next Step!", "Bring the hat back"},
      {{.finishQuest = true}, inBlack("JOB DONE"), "The lost hat"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto card = openCard(c.options);
    EXPECT_EQ(card->headText->text, c.head);
    EXPECT_EQ(card->nameText->text, inBlack(c.name));
    card->remove();
  }
}

TEST_F(QuestPopupTest, ATitleWiderThan90UnitsIsCutAndEndsInDots) {
  data().stateCatalog["70"]["title"]["EN-US"] = "Find the hat that the wind took over the hills and far away";
  const auto card = openCard();
  // The same font and spacing give the glyph number of a dot, which the last three characters of
  // the cut title are compared with.
  const auto dots = pixel_font_box::newTextBox("font_5normal_box", "...", {.letterSpacing = 1});
  const auto& shown = card->nameText->positionedLines.at(0);
  // More than three characters are needed for the loop below, whose start of size - 3 would wrap
  // around for a shorter line.
  ASSERT_GT(shown.characters.size(), 3u);
  EXPECT_LE(shown.width, 90);
  // The lower limit makes sure the title is cut near the edge and not shortened far more than
  // needed.
  EXPECT_GT(shown.width, 60);
  const auto& dot = dots->positionedLines.at(0).characters.at(0);
  for (size_t i = shown.characters.size() - 3; i < shown.characters.size(); ++i)
    EXPECT_EQ(shown.characters[i].number, dot.number);
}

TEST_F(QuestPopupTest, TheIconIsShownWhenItsFileIsThereAndItsNameIsOnePlainName) {
  struct Case {
    std::string icon;
    bool file;
    bool shown;
  };
  const Case cases[] = {{"3", true, true}, {"3", false, false}, {"../3", false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.icon + (c.file ? " with file" : " without file"));
    // Clears the icon of the previous case, so that "without file" holds for the second one.
    std::filesystem::remove_all(documents.path() / "world");
    if (c.file) addIcon(c.icon);
    data().questCatalog["7"]["icon"] = c.icon;
    const auto card = openCard();
    EXPECT_EQ(card->questIcon != nullptr, c.shown);
    card->remove();
  }
}

TEST_F(QuestPopupTest, TheCardSitsLeftOfAndAboveTheCentreScaledAndTakesGivenAnchors) {
  const auto card = openCard();
  // On opening, the card is shifted by 96 and 50 pixels, which is 48 and 25 units at scale 2.
  EXPECT_DOUBLE_EQ(card->group->x, 240 - 96);
  EXPECT_DOUBLE_EQ(card->group->y, 160 - 50);
  EXPECT_DOUBLE_EQ(card->group->xScale, 2);
  // Anchors of 0.5 shift it by 120 and 46 pixels instead, or 60 and 23 units. Leaving the anchors
  // out gives the same x, so the opening position is not the one setPosition uses by default.
  card->setPosition(240, 160, 0.5, 0.5);
  EXPECT_DOUBLE_EQ(card->group->x, 240 - 120);
  EXPECT_DOUBLE_EQ(card->group->y, 160 - 46);
  card->setPosition(240, 160);
  EXPECT_DOUBLE_EQ(card->group->x, 240 - 120);
}

}  // namespace
