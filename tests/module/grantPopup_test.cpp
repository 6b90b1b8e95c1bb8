// The grant and title popups: what they show for each kind of grant, their
// size and place, their deaf first 300 ms, chains and the reset's close.
#include "module/grantPopup.h"

#include <gtest/gtest.h>

#include "module/grantTitlePopup.h"
#include "module/item_popup_fixture.h"
#include "module/net/client.h"

namespace {

// Counts closes: grant() replaces any onClose in the options with one that adds to closed. Tests
// that need their own callback call create() directly.
class GrantPopup : public ItemPopupTest {
 protected:
  std::shared_ptr<grantPopup> grant(GrantPopupOptions options) {
    options.onClose = [this] { ++closed; };
    return grantPopup::create(std::move(options));
  }
  // A popup without a quantity has no quantityText at all, so the pointer is tested before it is
  // read and the tables can compare plain strings.
  static std::string label(const grantPopup& popup) {
    return popup.quantityText ? popup.quantityText->text : "";
  }
  // Past the deaf time: 19 frames are 317 ms.
  void pastDeafTime() { frames(19); }

  int closed = 0;
};

// The head and name are compared with their colour markup included, so a changed colour fails a
// test just as a changed word does.
const std::string red(const std::string& text) {
  return "<span color={1,0,0}>" + text + "</span>";
}

const std::string black(const std::string& text) {
  return "<span color={0,0,0}>" + text + "</span>";
}

}  // namespace

TEST_F(GrantPopup, TheHeadAndTheQuantityFollowTheGrantOrLoss) {
  struct Case {
    std::string text;
    Json quantity;
    std::string head;
    std::string label;
  };
  // The sign of the quantity does not choose the wording, the text does: -3 with "get" is a black
  // "x-3" under "You receive", and with "lose" a red "-3" under "You give". A zero shows no label
  // in either case, and the last row, with a null quantity, falls back to receiving.
  const Case cases[] = {
      {"get", 0, "You receive", ""},
      {"get", "", "You receive", ""},
      {"get", -3, "You receive", black("x-3")},
      {"get", 5, "You receive", black("x5")},
      {"lose", 0, "You give", ""},
      {"lose", "", "You give", ""},
      {"lose", -3, "You give", red("-3")},
      {"lose", 5, "You give", red("5")},
      {"", Json(), "You receive", ""},
  };
  for (const Case& c : cases) {
    const auto popup = grant({.itemId = 2, .quantity = c.quantity, .text = c.text});
    EXPECT_EQ(popup->headText->text, black(c.head)) << c.text << c.quantity.dump();
    EXPECT_EQ(label(*popup), c.label) << c.text << c.quantity.dump();
    EXPECT_EQ(popup->nameText->text, black("Super Potion"));
    // Takes the popup away before the next row builds its own, without running onClose.
    popup->resetRemove();
  }
  // One sound for each popup, loss or gain, and nothing logged by the removals: nine rows give
  // nine entries.
  EXPECT_EQ(log, std::vector<std::string>(std::size(cases), "sound:collectItem"));
}

// The icon row's middle, the icon height and a cut taken from the total depend on the kind of
// grant, while the widths stay at 96 and 92. The name's height is measured from the popup, so the
// sums hold for one line and for two.
TEST_F(GrantPopup, TheIconRowAndTheFrameFitTheKindOfGrant) {
  struct Case {
    const char* what;
    GrantPopupOptions options;
    double middle;
    double iconHeight;
    double cut;
  };
  const Case cases[] = {
      {"an item", {.itemId = 2, .quantity = 1}, 40, 16, 0},
      {"a two-line name", {.itemId = 550, .quantity = 1}, 48, 16, 0},
      {"a currency", {.itemId = 16, .quantity = 100}, 36, 16, 0},
      {"clothes", {.itemId = 610, .quantity = 1}, 36, 26, 6},
      {"a hat", {.itemId = 611, .quantity = 1}, 48, 26, 12},
      {"glasses", {.itemId = 612, .quantity = 1}, 45, 26, 12},
      {"a necklace", {.itemId = 614, .quantity = 1}, 37, 26, 12},
      {"a backpack", {.itemId = 615, .quantity = 1}, 36, 26, 12},
      {"an evo", {.theType = "mon", .evoId = 2, .spriteId = 102, .quantity = 1}, 44, 0, 15},
  };
  for (const Case& c : cases) {
    const auto popup = grant(c.options);
    const double nameHeight = popup->nameText->height;
    EXPECT_DOUBLE_EQ(popup->iconMiddle, c.middle) << c.what;
    EXPECT_DOUBLE_EQ(popup->iconRow->y, c.middle) << c.what;
    // The 0 in the evo row is no expectation. An evo's icon height is not compared, only used in
    // the sums below.
    if (c.options.theType != "mon") {
      EXPECT_DOUBLE_EQ(popup->iconHeight, c.iconHeight) << c.what;
    }
    // For the hat this is 28 + 26 - 12 = 42 plus the name's height, and for a plain item 28 + 16 =
    // 44 plus it. The body has the same sum with 8 in place of 28, so it is 20 lower than the
    // frame.
    EXPECT_DOUBLE_EQ(popup->frame->height, 28 + popup->iconHeight + nameHeight - c.cut) << c.what;
    EXPECT_DOUBLE_EQ(popup->body->height, 8 + popup->iconHeight + nameHeight - c.cut) << c.what;
    EXPECT_DOUBLE_EQ(popup->frame->width, 96) << c.what;
    EXPECT_DOUBLE_EQ(popup->body->width, 92) << c.what;
    popup->resetRemove();
  }
  // Proves that item 550's name does wrap; otherwise its row above would measure the same layout
  // as a plain item.
  EXPECT_EQ(grant({.itemId = 550})->nameText->positionedLinesNum(), 2u);
}

TEST_F(GrantPopup, AWearableShowsItsPartsFirstFrameAndNoQuantity) {
  const auto popup = grant({.itemId = 611, .quantity = 3});
  EXPECT_EQ(label(*popup), "");
  // The icon alone: the quantity of 3 adds no child to the row.
  ASSERT_EQ(popup->iconRow->numChildren(), 1u);
  // The cast tells a frame of a sheet from a plain image, and the assertion after it stops the
  // test before a null pointer is read.
  const auto* icon = dynamic_cast<const platform::SheetFrame*>(&popup->iconRow->child(0));
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->frame, 1);
  EXPECT_TRUE(icon->sheet->path.ends_with("world/customization/hat_711_normal_ver_1.png"));
  // The loaded sheet is also registered in the shared data, under its path without the leading
  // folders that ends_with() leaves open above.
  EXPECT_TRUE(d.sheets.contains("world/customization/hat_711_normal_ver_1.png"));
}

TEST_F(GrantPopup, AnEvoShowsItsSpeciesAndIconAndNeverAQuantity) {
  const auto popup = grant({.theType = "mon", .evoId = 2, .spriteId = 102, .quantity = 4});
  EXPECT_EQ(popup->nameText->text, black("Aquor"));
  EXPECT_EQ(label(*popup), "");
  // Unlike a wearable, an evo has a plain image as its icon, with a path built from spriteId
  // rather than from evoId.
  const auto* icon = dynamic_cast<const platform::Image*>(&popup->iconRow->child(0));
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->path, "assets/images/mon/icons/102.png");
}

TEST_F(GrantPopup, AnUnknownItemOrSpeciesIsUnknownWithoutAnIcon) {
  for (GrantPopupOptions options : {GrantPopupOptions{.itemId = 999, .quantity = 2},
                                    GrantPopupOptions{.theType = "mon", .evoId = 99, .spriteId = "x"}}) {
    // Emptied for each popup, so the count of 1 below means one message per unknown grant and not
    // a running total.
    console.clear();
    const auto popup = grant(options);
    EXPECT_EQ(popup->nameText->text, black("Unknown"));
    // The item was given a quantity of 2 and still shows it, which makes one child. An evo shows
    // no quantity, so its row stays empty.
    EXPECT_EQ(popup->iconRow->numChildren(), options.theType == "mon" ? 0u : 1u) << "a quantity only";
    EXPECT_EQ(console.lines().size(), 1u);
    popup->resetRemove();
  }
}

TEST_F(GrantPopup, ItStandsLeftOfAndAboveTheCentreInScaledUnits) {
  const auto popup = grant({.itemId = 2, .quantity = 1});
  EXPECT_DOUBLE_EQ(popup->group->xScale, 2);
  // The frame is 96 wide, so half of it is 48 units, or 96 at scale 2, and x is 280 - 96 = 184. In
  // the same way y is 200 - 112 = 88, and 200 - 80 = 120 for the title popup below.
  EXPECT_DOUBLE_EQ(popup->group->x, 280 - 48 * 2);
  EXPECT_DOUBLE_EQ(popup->group->y, 200 - (40 + 16) * 2);
  const auto title = grantTitlePopup::create({.titleText = "Egg Whisperer"});
  EXPECT_DOUBLE_EQ(title->group->y, 200 - 40 * 2);
}

TEST_F(GrantPopup, ATapCountsOnlyAfterTheFirst300Ms) {
  const auto popup = grant({.itemId = 2, .quantity = 1});
  frames(11);  // 183 ms; the tap ends at 217 ms
  tap(10, 10);
  EXPECT_TRUE(popup->isOpen());
  // Still not listening after 13 frames, 11 waited and 2 spent by the tap. The early tap is
  // dropped and not kept for later.
  EXPECT_FALSE(popup->isListening());
  frames(5);  // 300 ms have passed
  // Far from the popup in the middle of the stage: a tap anywhere closes it.
  tap(500, 390);
  EXPECT_FALSE(popup->isOpen());
  EXPECT_EQ(closed, 1);
  // Closing also takes the popup off the list of open menus.
  EXPECT_TRUE(d.menus.empty());
}

TEST_F(GrantPopup, EscapeOrSpaceClosesItOnceFullyShown) {
  for (const std::string key : {"escape", "space"}) {
    const auto popup = grant({.itemId = 2, .quantity = 1});
    releaseKey(key);
    EXPECT_TRUE(popup->isOpen()) << key << " in the deaf time";
    pastDeafTime();
    // Lowered by hand to test the second condition alone: the deaf time is over, yet the key must
    // do nothing while alpha is below 1.
    popup->group->alpha = 0.5;
    releaseKey(key);
    EXPECT_TRUE(popup->isOpen()) << key << " while not fully shown";
    popup->group->alpha = 1;
    releaseKey(key);
    EXPECT_FALSE(popup->isOpen()) << key;
  }
  // One for each key: the releases that were ignored did not run onClose.
  EXPECT_EQ(closed, 2);
}

TEST_F(GrantPopup, AChainOpensEachPopupAboveTheOneClosing) {
  // Keeps every popup alive after it closes, so that a callback can still compare the new popup
  // with the previous one.
  std::vector<std::shared_ptr<grantPopup>> shown;
  std::function<void(int)> open = [&](int left) {
    GrantPopupOptions options{.itemId = 2, .quantity = left};
    // The last popup gets no callback, which ends the chain. left is captured by value because the
    // callback runs long after this call of open() has returned; shown and open outlive the
    // popups' use of them and can be captured by reference.
    if (left > 1)
      options.onClose = [&, left] {
        // The next popup is not pushed yet, so back() is still the one that is closing. After
        // open() it has become the last but one.
        ASSERT_TRUE(shown.back()->group) << "the closing popup still stands";
        open(left - 1);
        EXPECT_GT(stage.indexOf(*shown.back()->group), stage.indexOf(*shown[shown.size() - 2]->group));
      };
    shown.push_back(grantPopup::create(std::move(options)));
  };
  open(3);
  for (int i = 0; i < 3; ++i) {
    // One menu in every round: the closed popup has gone from the list and its successor has
    // joined it.
    ASSERT_EQ(d.menus.size(), 1u);
    pastDeafTime();
    tap(10, 10);
  }
  EXPECT_EQ(shown.size(), 3u);
  EXPECT_TRUE(d.menus.empty());
}

TEST_F(GrantPopup, TheResetClosesItWithoutOnCloseAndLeavesNothing) {
  // The fonts' letter pools are on the stage from now on.
  grant({.itemId = 2, .quantity = 1})->resetRemove();
  grantTitlePopup::create({.titleText = "Egg Whisperer"})->resetRemove();
  const size_t before = stage.numChildren();
  const auto popup = grant({.itemId = 2, .quantity = 1});
  const auto title = grantTitlePopup::create({.titleText = "Egg Whisperer", .onClose = [this] { ++closed; }});
  // Few enough frames that both popups are still in their deaf time when the reset comes.
  frames(5);
  client::resetStuff();
  EXPECT_FALSE(popup->isOpen());
  EXPECT_FALSE(title->isOpen());
  EXPECT_EQ(closed, 0);
  EXPECT_TRUE(d.menus.empty());
  // The handle reads as null once its display object is gone, so this shows that the backdrop was
  // removed and not just hidden.
  EXPECT_EQ(popup->backdrop.get(), nullptr);
  EXPECT_EQ(stage.numChildren(), before);
  // Waits out the deaf time first, since before that even a listener left behind would ignore the
  // key.
  pastDeafTime();
  releaseKey("escape");
  EXPECT_EQ(closed, 0) << "no listener is left";
}

TEST_F(GrantPopup, TheTitlePopupShowsNewTitleAndTheTitle) {
  // Set before create(), which picks the head's wording. The title itself is shown as it was
  // passed in.
  d.playerData["preferences"]["user_language"] = "DE";
  const auto popup = grantTitlePopup::create({.titleText = "Egg Whisperer", .onClose = [this] { ++closed; }});
  EXPECT_EQ(popup->headText->text, "Neuer Titel");
  EXPECT_EQ(popup->titleLine->text, "Egg Whisperer");
  EXPECT_DOUBLE_EQ(popup->frame->width, 96);
  EXPECT_DOUBLE_EQ(popup->frame->height, 36);
  EXPECT_EQ(d.menus.size(), 1u);
  pastDeafTime();
  tap(10, 10);
  EXPECT_EQ(closed, 1);
}
