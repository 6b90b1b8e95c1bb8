// The trainer bar: its slots, crosses, "Ready!", the timer bar and its fades.
#include "scene/battle/stats/monBar.h"

#include <gtest/gtest.h>

#include "data/data.h"
#include "module/pixelFont/call_fonts.h"
#include "platform/runtime_fixture.h"

using platform::Image;

namespace {

// A bar is built from a party it reads through a pointer, with each slot covered until uncover()
// shows its icon. Fades drive the rest: fading in sets the crosses from the party's current
// hp_left, and fading out hides "Ready!" through a timer named after the bar's side. Remove
// cancels that timer with the bar. The fonts, the player's name and language and the evo catalog
// must be in data() before a bar is made.
class MonBar : public RuntimeTest {
 protected:
  void SetUp() override {
    resetData();
    call_fonts::load();
    Data& d = data();
    // The language makes the ready text German, and the name is what the username tag turns into.
    d.playerData = {{"misc", {{"user_name", "Tester"}}}, {"preferences", {{"user_language", "DE"}}}};
    // The sprite ids differ from the evo ids, so an icon path built from the wrong one is noticed.
    d.evoCatalog = {{"1", {{"evo_id", 1}, {"sprite_id", 101}}}, {"2", {{"evo_id", 2}, {"sprite_id", 102}}}};
  }
  void TearDown() override {
    stage.removeChildren();
    resetData();
  }
  void advance(double ms) { frames(static_cast<int>(ms / platform::Clock::frameMs + 0.5)); }

  // Three evos; the second has fallen.
  Json party = Json::array({{{"evo_id", 1}, {"hp_left", 10}},
                            {{"evo_id", 2}, {"hp_left", 0}, {"variant", 201}},
                            {{"evo_id", 1}, {"hp_left", 0}}});
};

TEST_F(MonBar, APartyOfThreeShowsThreeCoversAndTwoEmptySlots) {
  auto bar = monBar::create({.name = "Rival", .party = &party, .trainer = "enemy"}, nullptr);
  // A new bar is invisible until it is faded in.
  EXPECT_EQ(bar->group->alpha, 0);
  for (int slot = 0; slot < 3; ++slot) {
    SCOPED_TRACE(slot);
    ASSERT_TRUE(bar->hideIcon[slot]);
    EXPECT_EQ(bar->hideIcon[slot]->alpha, 1);
    EXPECT_EQ(bar->hideIcon[slot]->path, "scene/battle/stats/images/hidden_new.png");
    EXPECT_FALSE(bar->monIcon[slot]->isVisible);
    EXPECT_FALSE(bar->crossIcon[slot]->isVisible);
    EXPECT_EQ(bar->crossIcon[slot]->alpha, 0.8);
  }
  EXPECT_EQ(bar->monIcon[1]->path, "assets/images/mon/icons/102.png")
      << "the species' icon, never the variant";
  EXPECT_EQ(bar->monIcon[1]->width, 15);
  // There is no cover past the party's size; the slots left over are in empty, counted from 0
  // again.
  EXPECT_FALSE(bar->hideIcon[3]);
  ASSERT_EQ(bar->empty.size(), 2u);
  EXPECT_EQ(bar->empty[0]->path, "scene/battle/stats/images/empty_new.png");
  // Slots 17 apart, the first leftmost.
  EXPECT_EQ(bar->hideIcon[1]->x - bar->hideIcon[0]->x, 17);
  // The second empty slot is the fifth of the bar, so it stands four steps, 68 units, from the
  // first.
  EXPECT_EQ(bar->empty[1]->x - bar->hideIcon[0]->x, 4 * 17);

  // uncover counts slots from 1, so 2 changes index 1 and its neighbours stay covered.
  bar->uncover(2);
  EXPECT_TRUE(bar->monIcon[1]->isVisible);
  EXPECT_EQ(bar->hideIcon[1]->alpha, 0);
  EXPECT_FALSE(bar->monIcon[0]->isVisible);
  EXPECT_FALSE(bar->monIcon[2]->isVisible);
}

TEST_F(MonBar, AFadeInCrossesOnlyTheUncoveredFallenSlots) {
  auto bar = monBar::create({.name = "Rival", .party = &party, .trainer = "enemy"}, nullptr);
  // Slots 1 and 2 are shown and slot 3 is left covered, though its evo has fallen. A cross there
  // would give away what the cover hides.
  bar->uncover(1);
  bar->uncover(2);
  int calls = 0;
  bar->fade("in", [&] { ++calls; });
  EXPECT_FALSE(bar->crossIcon[0]->isVisible) << "uncovered but standing";
  EXPECT_TRUE(bar->crossIcon[1]->isVisible) << "uncovered and fallen";
  EXPECT_FALSE(bar->crossIcon[2]->isVisible) << "fallen but never shown";
  advance(517);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(bar->group->alpha, 1);

  // The bar reads the party in place: a later fall shows at the next fade in.
  party[0]["hp_left"] = 0;
  bar->fade("in");
  EXPECT_TRUE(bar->crossIcon[0]->isVisible);
}

TEST_F(MonBar, TheTimerBarRunsDownFromTheRightAndStaysInRange) {
  auto bar = monBar::create({.party = &party}, nullptr);
  struct Case {
    double max, current, width;
  };
  // The width is 87 times the share of time left: 10 and 4 give 87 * 0.6 = 52.2. Times outside the
  // range stop at 0 or 87, and a maximum of 0 or less gives the full bar instead of a division.
  for (const Case& c : {Case{10, 0, 87}, Case{10, 4, 52.2}, Case{10, 10, 0}, Case{10, 12, 0},
                        Case{10, -3, 87}, Case{0, 5, 87}, Case{-1, 5, 87}}) {
    SCOPED_TRACE(std::to_string(c.max) + " " + std::to_string(c.current));
    bar->updateSwapTimerBar(c.max, c.current);
    EXPECT_NEAR(bar->swapTimerBar->width, c.width, 1e-9);
    // Anchored at its left edge, so a smaller width pulls in the right end.
    EXPECT_EQ(bar->swapTimerBar->anchorX, 0);
  }
  EXPECT_EQ(bar->swapTimerBar->fill, (platform::Color{0.93, 0.55, 0.23, 1}));
  EXPECT_EQ(bar->swapTimerBar->height, 1);
}

TEST_F(MonBar, ReadyShowsUntilAFadeOutHidesItForGood) {
  auto bar = monBar::create({.party = &party}, nullptr);
  // Without a trainer the bar counts as the player's, as the timer name below shows.
  EXPECT_EQ(bar->readyText->text, "Bereit!");
  EXPECT_FALSE(bar->readyText->textDrawn) << "made, not drawn";
  bar->showReady();
  EXPECT_TRUE(bar->readyText->textDrawn);
  EXPECT_TRUE(bar->readyText->getGroup()->isVisible);
  bar->fade("out");
  EXPECT_TRUE(data().timers.named.contains("hideReady_player"));
  // Still visible after 483 ms and hidden after 517, so the text goes with the end of the fade
  // rather than at its start.
  advance(483);
  EXPECT_TRUE(bar->readyText->getGroup()->isVisible);
  advance(34);
  EXPECT_FALSE(bar->readyText->getGroup()->isVisible);
  EXPECT_EQ(bar->group->alpha, 0);
  // Drawing the text again does not make its group visible, so a late ready message cannot
  // reappear on a bar that has faded out.
  bar->showReady();
  EXPECT_FALSE(bar->readyText->getGroup()->isVisible) << "drawn again, still hidden";
}

TEST_F(MonBar, EachSidesHideIsItsOwnAndGoesWithItsBar) {
  auto own = monBar::create({.party = &party, .trainer = "player"}, nullptr);
  auto other = monBar::create({.party = &party, .trainer = "enemy"}, nullptr);
  own->showReady();
  other->showReady();
  own->fade("out");
  other->fade("out");
  // Timers are named by side. Removing one bar during its fade must cancel its own and let the
  // other side's run on; one shared name would mix them up.
  own->remove();
  EXPECT_FALSE(data().timers.named.contains("hideReady_player"));
  EXPECT_TRUE(data().timers.named.contains("hideReady_enemy"));
  advance(600);
  EXPECT_FALSE(other->readyText->getGroup()->isVisible);
}

TEST_F(MonBar, TheNameIsThePlayersOwnOrAsSentCutToTheBar) {
  // The tag stands for the local player's name, so this name is read as markup, unlike the one
  // below.
  auto own = monBar::create({.name = "<username></username>", .party = &party}, nullptr);
  EXPECT_EQ(own->TextName->text, "Tester");
  EXPECT_EQ(own->TextName->textAlign, pixel_font_box::Align::Right);
  // As literal text the tags and "/n" are ordinary characters: no colour, no line break, and 33
  // characters that are too wide for the bar.
  auto other = monBar::create(
      {.name = "<span color={1,0,0}>Red</span>/nX", .party = &party, .trainer = "enemy"}, nullptr);
  EXPECT_TRUE(other->TextName->literal) << "a name from another player is no markup";
  EXPECT_EQ(other->TextName->textAlign, pixel_font_box::Align::Left);
  ASSERT_EQ(other->TextName->activeLines.size(), 1u) << "one line drawn";
  const auto& line = other->TextName->positionedLines[0];
  EXPECT_LE(line.width, 89);
  // Cut off and ended with three dots.
  const auto& chars = line.characters;
  // Three dots and at least one character of the name; it also keeps the indexes below in range.
  ASSERT_GE(chars.size(), 4u);
  EXPECT_LT(chars.size(), 33u);
  const size_t n = chars.size();
  // Equal glyph numbers in the last three places stand for the dots, without tying the test to the
  // font's number for a dot.
  EXPECT_EQ(chars[n - 1].number, chars[n - 2].number);
  EXPECT_EQ(chars[n - 2].number, chars[n - 3].number);
}

TEST_F(MonBar, PlacedAsAThirtyTwoSquareShiftedTowardsItsEdge) {
  auto own = monBar::create({.party = &party, .xPosition = 40, .yPosition = 20, .anchorX = 0.5, .anchorY = 1},
                            nullptr);
  // 40 + 3 for the player's shift, less half of 32 for the anchor of 0.5. Vertically it is 20 +
  // 0.5, less the whole 32 for an anchor of 1.
  EXPECT_EQ(own->group->x, 43 - 16);
  EXPECT_EQ(own->group->y, 20.5 - 32);
  auto other = monBar::create({.party = &party, .trainer = "enemy", .xPosition = 40}, nullptr);
  // The enemy's bar shifts the other way, 40 - 3, and without an anchor nothing more is taken off.
  EXPECT_EQ(other->group->x, 37);
  own->setVisibility(0.5);
  EXPECT_EQ(own->group->alpha, 0.5);
  own->remove();
  EXPECT_FALSE(own->group);
}

}  // namespace
