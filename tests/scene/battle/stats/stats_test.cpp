// The status panel: tick marks, bars and numbers, colours, fog and hidden
// energy, holding it, its icons, the catch rows and the attack line.
#include "scene/battle/stats/stats.h"

#include <gtest/gtest.h>

#include "module/gui/screen_fixture.h"
#include "scene/battle/battle_slots.h"
#include "scene/battle/duel_view.h"
#include "scene/battle/stats/stats_layout.h"

namespace {

using platform::Color;

// Fixture with a one-entry party on both sides. The panels hold a pointer to view, so a test edits
// the duel Json in place and the change shows at the panel's next refresh, fill, enRec or
// refreshIcons.
class Stats : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    // The two abilities matter: the foe's 12 makes its panel hide the energy, while the player's 1
    // does not, so a test that wants the foe's number changes 12 to 1 first.
    data().evoCatalog = {{"1", {{"evo_id", 1}, {"evo_name", "Voltik"}, {"short", "Vol"}, {"ability", 1}}},
                         {"4", {{"evo_id", 4}, {"evo_name", "Pyrox"}, {"short", "Pyr"}, {"ability", 12}}}};
    // The fractions in hp_left and enLeft are there to show that the panel drops them: 37.9 is
    // shown as 37 and 73.6 as 73.
    view.duel = {{"duelType", "wild"},
                 {"environment", Json::object()},
                 {"classicChance", 40},
                 {"proChance", 70},
                 {"user",
                  {{{"index", 0},
                    {"type", "human"},
                    {"activeMonIndex", 1},
                    {"inventory", Json::object()},
                    {"field", Json::object()},
                    {"party",
                     {{{"evo_id", 1},
                       {"lvl", 5},
                       {"hp", 80},
                       {"hp_left", 37.9},
                       {"enLeft", 73.6},
                       {"xp", 20},
                       {"next_lvl", 50},
                       {"st_public_id", 7001},
                       {"effect", Json::object()},
                       {"boost", Json::object()}}}}},
                   {{"index", 1},
                    {"type", "evo"},
                    {"activeMonIndex", 1},
                    {"field", Json::object()},
                    {"party",
                     {{{"evo_id", 4},
                       {"lvl", 4},
                       {"hp", 22},
                       {"hp_left", 22},
                       {"enLeft", 40},
                       {"effect", Json::object()},
                       {"boost", Json::object()}}}}}}}};
    // Actor ids count from one while the user array and its index fields count from zero, so actor
    // 1 is user[0] and actor 2 is user[1].
    view.playerActorId = 1;
    view.opponentActorId = 2;
  }
  void TearDown() override {
    // The icon test puts a lambda into the shared slots that refers to a local vector. Without
    // this reset the slot would outlive that vector and a later call would write to dead memory.
    battle_slots::resetSlots();
    ScreenTest::TearDown();
  }
  // These return references into view.duel, so an assignment through them changes the very data
  // the panel reads.
  Json& ownEntry() { return view.duel["user"][0]["party"][0]; }
  Json& foeEntry() { return view.duel["user"][1]["party"][0]; }
  // A panel where a battle's panel group would place it.
  std::unique_ptr<stats> panel(const std::string& trainer) {
    // The offset holder makes the panel's local coordinates differ from the stage's, so a touch
    // has to be aimed with contentBounds and not with a bar's own x and y.
    platform::Group* holder = platform::newGroup(&stage);
    holder->x = 120;
    holder->y = 60;
    return stats::create({.trainer = trainer, .duelView = &view}, holder);
  }
  // The cast truncates, so the added 0.5 rounds to the nearest whole number of frames.
  void advance(double ms) { frames(static_cast<int>(ms / platform::Clock::frameMs + 0.5)); }

  // Panels keep the address of this member. They are locals of the test bodies, so they are gone
  // before the fixture and its view.
  DuelView view;
};

TEST_F(Stats, TickMarksFollowTheStepTableWithTheirRightEdgesAtTheirHp) {
  auto own = panel("player");
  struct Case {
    double hpMax;
    size_t marks;
  };
  // The counts fit whole steps less one, never below zero: with 10 HP steps 95 gives 9 - 1 = 8 and
  // 299 gives 29 - 1 = 28. At exactly 300 the step has grown, so 20 HP steps give 15 - 1 = 14. A
  // huge maximum stops at 51 marks.
  for (const Case& c : {Case{95, 8}, Case{100, 9}, Case{299, 28}, Case{300, 14}, Case{600, 19}, Case{900, 21},
                        Case{1200, 23}, Case{5, 0}, Case{0, 0}, Case{1e12, 51}}) {
    SCOPED_TRACE(c.hpMax);
    // hpMax takes the place of the entry's hp of 80 here, and refresh is what rebuilds the marks
    // for it.
    ownEntry()["hpMax"] = c.hpMax;
    own->refresh();
    EXPECT_EQ(own->ticks.size(), c.marks);
  }
  ownEntry()["hpMax"] = 100;
  own->refresh();
  const double barX = stats_layout::player.barX;
  for (size_t i = 0; i < 9; ++i) {
    const platform::Rect& dot = *own->ticks[i].get();
    // The bar is 52 wide, so 10 of 100 HP is 5.2. It is the right edge of a mark that stands at
    // this place, hence the added width; the third mark ends at 15.6.
    EXPECT_NEAR(dot.x + dot.width - barX, 5.2 * (i + 1), 1e-9)
        << "the bar place of " << 10 * (i + 1) << " HP";
    EXPECT_EQ(dot.height, 1);
    EXPECT_EQ(dot.y, stats_layout::player.hpY + 2) << "in the bar's bottom row";
    EXPECT_EQ(dot.fill, (Color{0.157, 0.29, 0.333, 1}));
  }
}

TEST_F(Stats, BarsShowTheWholePartsAndWidthsOfHpAndEn) {
  auto own = panel("player");
  own->refresh();
  own->directFill();
  EXPECT_EQ(own->hpShow, 37);
  EXPECT_EQ(own->hpText->text, "<span color={1,1,1}>37</span>");
  // The width comes from the whole number shown, not from the stored fraction: 52 * 37 / 80 =
  // 24.05, where 37.9 would give 24.635.
  EXPECT_NEAR(own->hpBar->width, 24.05, 1e-9);
  EXPECT_EQ(own->enShow, 73);
  EXPECT_EQ(own->enText->text, "73");
  // Energy is measured against 100, so 52 * 73 / 100 = 37.96.
  EXPECT_NEAR(own->enBar->width, 37.96, 1e-9);
  EXPECT_NEAR(own->xpBar->width, 79 * 20 / 50.0, 1e-9);
  EXPECT_EQ(own->nameText->text, "Voltik");
  EXPECT_EQ(own->levelText->text, "5");
  EXPECT_EQ(own->dnaText->text, "Vol-7001");

  // A zero next_lvl would make the share 5 / 0, so this checks that the bar gets a plain width of
  // 0 instead.
  ownEntry()["next_lvl"] = 0;
  ownEntry()["xp"] = 5;
  own->refresh();
  EXPECT_EQ(own->xpBar->width, 0) << "no level to fill gives an empty bar";
}

TEST_F(Stats, TheHpBarIsRedAtTenPointsOrangeBelowHalfGreenOtherwise) {
  auto own = panel("player");
  struct Case {
    double left, max;
    Color colour;
  };
  // The cases sit on the limits. 10 of 300 is also below half, so red must win over orange; 11 of
  // 30 is just past the red limit and under half; 15 of 30 is exactly half and already green.
  for (const Case& c : {Case{10, 300, {0.83, 0.2, 0.164, 1}}, Case{11, 30, {0.91, 0.59, 0.03, 1}},
                        Case{15, 30, {0.22, 0.91, 0.03, 1}}}) {
    SCOPED_TRACE(c.left);
    ownEntry()["hp_left"] = c.left;
    ownEntry()["hpMax"] = c.max;
    own->refresh();
    own->fill({.instant = true});
    EXPECT_EQ(own->hpBar->fill, c.colour);
  }
}

TEST_F(Stats, BigNumbersTakeTheSmallerFontAndHoldingShowsTheMaximumAndDna) {
  auto own = panel("player");
  ownEntry()["hpMax"] = 1200;
  // 1000 is the smallest four-digit number and 999 the largest with three, so the pair pins where
  // the font changes. The second change comes through fill alone, without a refresh.
  ownEntry()["hp_left"] = 1000;
  own->refresh();
  own->directFill();
  EXPECT_EQ(own->hpText->fontName(), "font_4normal");
  EXPECT_EQ(own->hpMaxText->fontName(), "font_4normal");
  EXPECT_EQ(own->hpMaxText->text, "<span color={0.8,0.8,0.8}>1200</span>");
  ownEntry()["hp_left"] = 999;
  own->fill({.instant = true});
  EXPECT_EQ(own->hpText->fontName(), "font_5normal");

  own->fade("in");
  // Lets the half-second fade in finish, so the panel is fully shown when it is touched.
  advance(520);
  touch(platform::TouchPhase::Began, own->hpBar->contentBounds().xMin + 1, own->hpBar->contentBounds().yMin);
  EXPECT_FALSE(own->hpText->getGroup()->isVisible);
  EXPECT_TRUE(own->hpMaxText->getGroup()->isVisible);
  EXPECT_FALSE(own->nameText->getGroup()->isVisible);
  EXPECT_TRUE(own->dnaText->getGroup()->isVisible);
  // The release is far away from the bar and must still end the hold, otherwise the panel would
  // stay on its maximum and DNA side.
  touch(platform::TouchPhase::Ended, 0, 0);
  EXPECT_TRUE(own->hpText->getGroup()->isVisible);
  EXPECT_FALSE(own->dnaText->getGroup()->isVisible);
}

TEST_F(Stats, AnimatedFillsCallBackOnceBothBarsRestAndEnRecOnlyRaises) {
  auto own = panel("player");
  own->refresh();
  own->directFill();
  int calls = 0;
  // With nothing to animate the callback runs inside the call itself, so a caller waiting on it is
  // not left hanging.
  own->fill({}, [&] { ++calls; });
  EXPECT_EQ(calls, 1) << "nothing changed: at once";
  ownEntry()["hp_left"] = 20;
  own->fill({}, [&] { ++calls; });
  EXPECT_TRUE(own->hpWait);
  ownEntry()["enLeft"] = 10;
  // The energy fill starts while the HP bar is still moving. Neither callback may run yet, and
  // both have run once the two bars are at rest, which takes calls from 1 to 3.
  own->fill({.fillBar = "en"}, [&] { ++calls; });
  EXPECT_EQ(calls, 1);
  advance(217);
  EXPECT_EQ(calls, 3);
  // 52 * 20 / 80 = 13 for HP, and 52 * 10 / 100 = 5.2 for energy below.
  EXPECT_NEAR(own->hpBar->width, 13, 1e-9);
  EXPECT_NEAR(own->enBar->width, 5.2, 1e-9);

  ownEntry()["enLeft"] = 5;
  // enRec compares with the value on show: 5 is less than 10 and is ignored, while 60.5 is more
  // and is taken at once as 60, giving 52 * 60 / 100 = 31.2 without a frame passing.
  own->enRec();
  EXPECT_EQ(own->enShow, 10) << "a drop shows only through a fill";
  ownEntry()["enLeft"] = 60.5;
  own->enRec();
  EXPECT_EQ(own->enShow, 60);
  EXPECT_NEAR(own->enBar->width, 31.2, 1e-9);
}

TEST_F(Stats, FogHidesTheFoesNumbersAndKeepsTheValuesForAfter) {
  auto foe = panel("enemy");
  // Ability 12 would hide the energy by itself, so it is replaced before the refresh to leave the
  // fog as the one reason for a question mark.
  data().evoCatalog["4"]["ability"] = 1;
  foe->refresh();
  foe->directFill();
  EXPECT_EQ(foe->enText->text, "40");
  view.duel["user"][1]["field"] = {{"fog", {{"duration", 2}}}};
  // The HP changes while the fog stands. The panel must not give it away, so the bar is drawn at
  // its full 52 and hpShow stays at 22.
  foeEntry()["hp_left"] = 5;
  foe->fill({.instant = true});
  EXPECT_EQ(foe->hpText->text, "?");
  EXPECT_EQ(foe->enText->text, "?");
  EXPECT_EQ(foe->hpBar->width, 52);
  EXPECT_EQ(foe->enBar->fill, (Color{0.5, 0.5, 0.5, 1}));
  EXPECT_EQ(foe->hpShow, 22) << "the last real value is kept";

  // The fog goes with its icon: the foe's panel shows the real values again.
  foe->refreshIcons(foeEntry(), view.duel["user"][1]);
  // The call before this one made the fog's icon. With the field empty the next call drops that
  // icon, and dropping it brings the real values back without a fill: HP goes from 22 to the 5 set
  // under the fog, and energy to 52 * 40 / 100 = 20.8.
  view.duel["user"][1]["field"] = Json::object();
  foe->refreshIcons(foeEntry(), view.duel["user"][1]);
  EXPECT_EQ(foe->hpShow, 5);
  EXPECT_EQ(foe->hpText->text, "<span color={1,1,1}>5</span>");
  EXPECT_EQ(foe->enText->text, "40");
  EXPECT_NEAR(foe->enBar->width, 20.8, 1e-9);
  EXPECT_EQ(foe->enBar->fill, (Color{0.933, 0.788, 0.098, 1}));
}

TEST_F(Stats, AFoeWithHiddenEnergyAlwaysShowsAQuestionMarkAndAFullBar) {
  auto foe = panel("enemy");
  foe->refresh();
  foe->directFill();
  // Three points would be a nearly empty bar. Neither an instant fill nor enRec may let that
  // through, so the bar keeps its full width of 52.
  foeEntry()["enLeft"] = 3;
  foe->fill({.fillBar = "en", .instant = true});
  foe->enRec();
  EXPECT_EQ(foe->enText->text, "?");
  EXPECT_EQ(foe->enBar->width, 52);
  auto own = panel("player");
  own->directFill();
  EXPECT_EQ(own->enText->text, "73") << "only the foe's energy hides";
}

TEST_F(Stats, IconsFollowTheStatesWithDurationLinesAndChargeDots) {
  auto own = panel("player");
  Json& side = view.duel["user"][0];
  // Three shapes of state: an effect with a duration gets a line, one with uses gets dots and no
  // line, and a boost is keyed by an id while its picture is named by its stat.
  ownEntry()["effect"] = {{"trapped", {{"duration", 3}}}, {"hoard", {{"uses", 2}}}};
  ownEntry()["boost"] = {{"b1", {{"stat", "dmg"}, {"power", -5}, {"duration", 4}}}};
  own->refreshIcons(ownEntry(), side);
  ASSERT_EQ(own->boostEffectIcons.size(), 3u);
  // Searches the panel's list anew at each call, because a refresh may change it. It returns a
  // reference and so has no way to say "none", hence the throw, which fails the test.
  const auto icon = [&](const std::string& key) -> stats::EffectIcon& {
    for (auto& made : own->boostEffectIcons)
      if (made.type == key) return made;
    throw std::runtime_error("no icon " + key);
  };
  EXPECT_EQ(icon("b1").picture->path, "scene/battle/stats/images/icons/dmg.png") << "named by the stat";
  EXPECT_EQ(icon("trapped").durationBar->fill, (Color{1, 0, 0, 1}));
  EXPECT_EQ(icon("b1").durationBar->fill, (Color{1, 0, 0, 1})) << "a negative power";
  EXPECT_EQ(icon("trapped").durationBar->width, 9);
  EXPECT_EQ(icon("hoard").dots.size(), 2u);
  EXPECT_FALSE(icon("hoard").durationBar);

  // The duration first seen, 3, stays the full length of 9, so one turn left is 9 * 1 / 3 = 3.
  ownEntry()["effect"]["trapped"]["duration"] = 1;
  // No uses left empties the dots but keeps the icon, since the effect itself is still in the
  // entry.
  ownEntry()["effect"]["hoard"]["uses"] = 0;
  own->refreshIcons(ownEntry(), side);
  EXPECT_NEAR(icon("trapped").durationBar->width, 3, 1e-9) << "a third of its line";
  EXPECT_TRUE(icon("hoard").dots.empty());

  // The own row runs leftwards from the right edge, 4 pixels apart.
  std::vector<double> xs;
  for (const auto& made : own->boostEffectIcons) xs.push_back(made.holder->x);
  EXPECT_EQ(xs, (std::vector<double>{31, 20, 9}));

  std::vector<std::string> trapped;
  // Stands in for the battle's own command and records its argument, to show that losing the
  // trapped icon reports "off" exactly once.
  battle_slots::slots().commands.checkTrapped = [&](std::string_view mode) { trapped.emplace_back(mode); };
  ownEntry()["effect"].erase("trapped");
  own->refreshIcons(ownEntry(), side);
  ASSERT_EQ(own->boostEffectIcons.size(), 2u);
  EXPECT_EQ(own->boostEffectIcons[0].holder->x, 31) << "the row closes up";
  EXPECT_EQ(trapped, std::vector<std::string>{"off"});
}

TEST_F(Stats, AMissingIconPictureLeavesAnEmptySlotAndOneConsoleLine) {
  auto foe = panel("enemy");
  foeEntry()["effect"] = {{"unheardOf", Json::object()}, {"../x", Json::object()}};
  platform::console::Capture capture;
  foe->refreshIcons(foeEntry(), view.duel["user"][1]);
  // Two unknown names over two refreshes would give four console lines if each attempt were
  // reported; two are expected.
  foe->refreshIcons(foeEntry(), view.duel["user"][1]);
  ASSERT_EQ(foe->boostEffectIcons.size(), 2u);
  EXPECT_FALSE(foe->boostEffectIcons[0].picture);
  EXPECT_EQ(capture.count("no effect icon"), 2u) << "one line per name, not per refresh";
}

TEST_F(Stats, AnEnvironmentTheSideBeganKeepsItsIconWhileItStands) {
  auto own = panel("player");
  Json& side = view.duel["user"][0];
  // The value of initator is compared with the side's index, so side 0 gets the heatwave and not
  // the one begun by side 1. The key is spelled this way in the data.
  view.duel["environment"] = {{"heatwave", {{"heatwave", {{"initator", 0}}}}},
                              {"sun", {{"heatwave", {{"initator", 1}}}}}};
  own->refreshIcons(ownEntry(), side);
  ASSERT_EQ(own->boostEffectIcons.size(), 1u);
  EXPECT_EQ(own->boostEffectIcons[0].type, "heatwave");
  // A second refresh over the same state must find the icon it made and not add another.
  own->refreshIcons(ownEntry(), side);
  EXPECT_EQ(own->boostEffectIcons.size(), 1u);
  view.duel["environment"] = Json::object();
  own->refreshIcons(ownEntry(), side);
  EXPECT_TRUE(own->boostEffectIcons.empty());
}

TEST_F(Stats, TheWildFoesCatchRowsCountUpInFiveSteps) {
  auto foe = panel("enemy");
  EXPECT_FALSE(foe->showPro);
  // The refresh starts the count from 5 towards 40: (40 - 5) / 5 = 7 per step of 100 ms, hence 12,
  // 19, 26, 33 and 40.
  foe->refresh();
  std::vector<std::string> shown;
  for (int step = 0; step < 5; ++step) {
    advance(100);
    shown.push_back(foe->classicRow.percent->text);
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"12 %", "19 %", "26 %", "33 %", "40 %"}));
  // A full bar is 75 wide, so 40 percent is 75 * 40 / 100 = 30, and the end piece sits right
  // behind it.
  EXPECT_EQ(foe->classicRow.bar->width, 30);
  EXPECT_EQ(foe->classicRow.end->x, foe->classicRow.bar->x + 30);
  EXPECT_FALSE(foe->proRow.bar);

  // A chance of 3 is shown as a question mark. Its share would be 75 * 3 / 100 = 2.25, but the bar
  // goes no lower than 4 here.
  foe->updateCatchChance(3, 3);
  advance(500);
  EXPECT_EQ(foe->classicRow.percent->text, "?");
  EXPECT_EQ(foe->classicRow.bar->width, 4);
  foe->updateCatchChance(std::nullopt, 50);
  EXPECT_EQ(foe->classicChance, 3) << "a missing value is ignored";
}

TEST_F(Stats, TheProRowShowsWhenItem260WasCarriedInAndFillsToSeventyFive) {
  // The inventory is set before the panel is made, because showPro is already decided when create
  // returns.
  view.duel["user"][0]["inventory"] = {{"260", {{"item_id", 260}, {"quantity", 1}}}};
  auto foe = panel("enemy");
  EXPECT_TRUE(foe->showPro);
  // 5 is where the count starts, so there is no distance to cover and the row keeps its first
  // look, an empty bar with a question mark.
  foe->updateCatchChance(5, 5);
  EXPECT_EQ(foe->classicRow.percent->text, "?") << "exactly 5 changes nothing";
  EXPECT_EQ(foe->classicRow.bar->width, 0);
  foe->updateCatchChance(100, 100);
  advance(517);
  EXPECT_EQ(foe->classicRow.bar->width, 75);
  EXPECT_EQ(foe->proRow.bar->width, 75);
  EXPECT_EQ(foe->proRow.percent->text, "100 %");
}

TEST_F(Stats, ThePreviewAndTheCaughtMark) {
  view.duel["caughtStatus"] = 2;
  auto foe = panel("enemy");
  EXPECT_TRUE(foe->caughtIcon->isVisible);
  // The first enemy panel is still alive, so two panels of the same side exist and last must name
  // the newer one. Once that is gone it gives null and does not fall back to the older panel.
  auto preview = stats::create({.trainer = "enemy", .preview = true, .duelView = &view}, &stage);
  EXPECT_FALSE(preview->caughtIcon);
  preview->refresh();
  advance(600);
  EXPECT_EQ(preview->classicRow.percent->text, "?") << "never updated in the preview";
  EXPECT_EQ(stats::last("enemy"), preview.get());
  preview.reset();
  EXPECT_EQ(stats::last("enemy"), nullptr);
}

TEST_F(Stats, TheAttackLineRevealsHoldsASecondAndSlidesOut) {
  auto own = panel("player");
  own->displayAttack("TACKLE");
  platform::Group* line = own->attackText->getGroup();
  const double x = line->x;
  EXPECT_EQ(line->alpha, 1);
  // Twelve frames for the reveal, then the full second. The line must not have moved yet at this
  // moment; the next 150 ms cover the slide of 20 to the left and the fade.
  advance(12 * platform::Clock::frameMs + 1000);
  EXPECT_EQ(line->x, x) << "held a second after the reveal";
  advance(150);
  EXPECT_EQ(line->x, x - 20);
  EXPECT_EQ(line->alpha, 0);
  // A new attack must undo the slide first. Without that the line would begin 20 further left
  // after each attack and stay transparent.
  own->displayAttack("BITE");
  EXPECT_EQ(line->x, x);
  EXPECT_EQ(line->alpha, 1);
}

TEST_F(Stats, FadesInOverHalfASecondAndOutAtOnce) {
  auto own = panel("player");
  EXPECT_EQ(own->group->alpha, 0);
  int done = 0;
  own->fade("in", [&] { ++done; });
  advance(250);
  EXPECT_GT(own->group->alpha, 0);
  EXPECT_LT(own->group->alpha, 1);
  own->fade("out", [&] { ++done; });
  EXPECT_EQ(own->group->alpha, 0);
  EXPECT_EQ(done, 1) << "the fade in was cancelled";
  // 250 + 400 ms is past the end the fade in would have had, so a leftover of it would have raised
  // the alpha again by now.
  advance(400);
  EXPECT_EQ(own->group->alpha, 0);
}

}  // namespace
