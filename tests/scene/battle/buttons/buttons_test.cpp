// The command menu on its own: its layout by opponent, the catch cool-down
// and retry covers, the attack queue, the party and item buttons, and the
// trapped dimming. What the taps send is tested end to end.
#include "scene/battle/buttons/buttons.h"

#include <gtest/gtest.h>

#include "module/gui/screen_fixture.h"
#include "scene/battle/battle_slots.h"
#include "scene/battle/duel_view.h"

namespace {

// The tests change the duel in view after the menu is built and then call an update or a fade,
// because the menu reads the current values from it at those moments.
class Buttons : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    Data& d = data();
    d.evoCatalog = {
        {"1", {{"evo_id", 1}, {"evo_name", "Voltik"}, {"sprite_id", 101}, {"evo_type", {"fire"}}}}};
    // The costs of 20, 30 and 60 stand around the energy of 47: the first two attacks can be paid
    // and the third cannot. Tests lower or raise the energy to move that border.
    d.attackCatalog = {{"1", attack(1, 20)}, {"2", attack(2, 30)}, {"3", attack(3, 60)}};
    // The fourth entry of the attack pool is 0, which is an empty slot. The bars get their shares
    // from 47 of 100 energy and 3 of 10 xp.
    const Json evo = {{"evo_id", 1},
                      {"lvl", 5},
                      {"hp", 200},
                      {"hp_left", 200},
                      {"enLeft", 47},
                      {"xp", 3},
                      {"next_lvl", 10},
                      {"attack_pool", {1, 2, 3, 0}},
                      {"effect", Json::object()},
                      {"boost", Json::object()},
                      {"affinity", Json::object()}};
    // Both retry times are 10, so an update with 5 leaves half a cover. The inventory holds the
    // catch item 15 but no 260, so there is no premium catch button.
    view.duel = {{"duelType", "wild"},
                 {"swapRetryTime", 10},
                 {"runRetryTime", 10},
                 {"environment", Json::object()},
                 {"user",
                  {{{"type", "human"},
                    {"activeMonIndex", 1},
                    {"inventory", {{"15", {{"item_id", 15}, {"quantity", 2}, {"category", "catch"}}}}},
                    {"party", {evo, evo, evo}}},
                   {{"type", "evo"}, {"activeMonIndex", 1}, {"party", {evo}}}}}};
    view.playerActorId = 1;
    view.opponentActorId = 2;
  }
  void TearDown() override {
    // The menu goes before the slots and before view, which it still reads.
    buttons::remove();
    battle_slots::resetSlots();
    ScreenTest::TearDown();
  }
  static Json attack(int id, int cost) {
    return {{"attack_id", id}, {"attack_name", {{"EN-US", "Strike"}}}, {"atk_type", "fire"}, {"dmg", 30},
            {"en_cost", cost}, {"effect_data", Json::object()}};
  }
  Json& own() { return view.duel["user"][0]; }
  // Slots count from 1 as activeMonIndex does, and the array from 0.
  Json& ownEvo(int slot = 1) { return own()["party"][slot - 1]; }
  const buttons::Menu& menu() { return *buttons::menu(); }
  // One test may build several menus in a row, so create() has to replace a menu that is already
  // up.
  void build(const std::string& opponent, bool noItems = false) {
    view.duel["user"][1]["type"] = opponent;
    view.duel["duelType"] = opponent == "evo" ? "wild" : "human";
    view.duel["noItems"] = noItems;
    buttons::create(view);
  }
  // The bottom edge of a side button and whether it stands at the right edge.
  static std::pair<double, bool> placeOf(const buttonsMain* button) {
    const platform::Group& g = *button->group.get();
    return {g.y + button->height, g.x + button->width == data().displayWidth};
  }
  // The time is rounded to the nearest whole frame, so it can fall short by up to half a frame.
  void advance(double ms) { frames(static_cast<int>(ms / platform::Clock::frameMs + 0.5)); }

  DuelView view;
};

TEST_F(Buttons, TheSideButtonsStandByOpponentAndNoItems) {
  const double H = data().displayHeight;
  struct Case {
    std::string opponent;
    bool noItems;
    std::optional<double> run, giveup, bag;
  };
  // With items, the bag stands at H - 40 above Run or Give up at H - 8. Without them Run moves to
  // H - 20, while Give up stays. Against an npc neither of the two exists, so the bag takes the
  // lowest place; against a duelist it keeps H - 40.
  const std::vector<Case> cases = {
      {"evo", false, H - 8, std::nullopt, H - 40},
      {"evo", true, H - 20, std::nullopt, std::nullopt},
      {"human", false, std::nullopt, H - 8, H - 40},
      {"human", true, std::nullopt, H - 8, std::nullopt},
      {"npc", false, std::nullopt, std::nullopt, H - 8},
      {"npc", true, std::nullopt, std::nullopt, std::nullopt},
      {"duelist", false, std::nullopt, std::nullopt, H - 40},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.opponent + (c.noItems ? " without items" : ""));
    build(c.opponent, c.noItems);
    EXPECT_EQ(placeOf(menu().swap.get()), std::make_pair(H - 20, false));
    // A button that was not made gives nullopt, so one comparison checks both its presence and its
    // place.
    const auto row = [](const std::unique_ptr<buttonsMain>& button) {
      return button ? std::optional<double>(placeOf(button.get()).first) : std::nullopt;
    };
    EXPECT_EQ(row(menu().run), c.run);
    EXPECT_EQ(row(menu().giveup), c.giveup);
    EXPECT_EQ(row(menu().bag), c.bag);
    for (const auto* right : {menu().run.get(), menu().giveup.get(), menu().bag.get()}) {
      if (right != nullptr) {
        EXPECT_TRUE(placeOf(right).second) << right->theText;
      }
    }
    EXPECT_EQ(menu().catchButton.has_value(), c.opponent == "evo");
    // The bag carries a counter just when the opponent is no wild evo. Both sides are false when
    // there is no bag at all.
    EXPECT_EQ(menu().bag && menu().bag->counter != nullptr, c.opponent != "evo" && !c.noItems);
  }
}

TEST_F(Buttons, PartyButtonsStackAboveSwapTwentySixApartAndSlideIn) {
  build("evo");
  const double centre = data().displayHeight - 20;
  ASSERT_EQ(menu().party.size(), 3u);
  // The last slot is the lowest, 42 above Swap's line, and each earlier one is 26 higher: slot 3
  // at centre - 42, slot 1 at centre - 94.
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(menu().party[i - 1]->yPosition, centre - 42 - 26 * (3 - i));
  EXPECT_FALSE(menu().catchButtonPremium) << "no item 260 at the start";
  buttons::initSwap();
  advance(120);
  const platform::Group& first = *menu().party[0]->group.get();
  EXPECT_EQ(first.alpha, 1);
  // A party button is 22 high, so y + 22 is its bottom edge, which is what yPosition gives.
  EXPECT_EQ(first.y + 22, centre - 42 - 52);
  EXPECT_EQ(first.x, 8) << "the active slot stands out";
  EXPECT_EQ(menu().party[1]->group->x, 2);
  EXPECT_TRUE(menu().party[0]->init);
  EXPECT_TRUE(menu().run->init);
  // The return value tells whether there was an open list to remove. The buttons slide back down
  // to Swap's line first, so init stays set until that has ended.
  EXPECT_TRUE(buttons::autoSwapButtonRemove());
  advance(120);
  EXPECT_FALSE(menu().party[0]->init) << "cleared once the list has gone";
  EXPECT_EQ(first.y + 22, centre);
  EXPECT_FALSE(buttons::autoSwapButtonRemove());
}

TEST_F(Buttons, MiniBarsRoundUpAndColourByHitPoints) {
  struct Case {
    double hp;
    platform::Color colour;
  };
  // The xp bar is read when the button is made, unlike the hp and energy bars, so the key has to
  // go before build().
  ownEvo(2).erase("xp");
  build("evo");
  const buttonsSwap& button = *menu().party[1];
  // The hit points are 5, 45 and 50 percent of 200, so the last colour already starts at exactly
  // half. Widths are rounded up from 15: 0.75 gives 1, 6.75 gives 7 and 7.5 gives 8, so a living
  // evo never shows an empty bar.
  for (const Case& c :
       {Case{10, {0.83, 0.2, 0.164, 1}}, Case{90, {0.91, 0.59, 0.03, 1}}, Case{100, {0.22, 0.91, 0.03, 1}}}) {
    SCOPED_TRACE(c.hp);
    ownEvo(2)["hp_left"] = c.hp;
    // Fading in is what reads the hit points and the energy again; changing the view alone leaves
    // the bars as they were.
    menu().party[1]->fade("in");
    EXPECT_EQ(button.hpBar->fill, c.colour);
    EXPECT_EQ(button.hpBar->width, std::ceil(15 * c.hp / 200));
  }
  EXPECT_EQ(button.enBar->width, 8) << "ceil of 7.05";
  EXPECT_EQ(button.xpBar->width, 0) << "no xp counts as none";
  ownEvo(2)["enLeft"] = 100;
  ownEvo(2)["hpMax"] = 400;
  menu().party[1]->fade("in");
  EXPECT_EQ(button.enBar->width, 15);
  // The last case left 100 hit points, so 15 * 100 / 400 = 3.75 becomes 4. Measured against hp it
  // would be 8.
  EXPECT_EQ(button.hpBar->width, 4) << "hpMax, when given, is the maximum";
  EXPECT_EQ(menu().party[0]->xpBar->width, 5) << "read when made";

  ownEvo(3)["hp_left"] = 0;
  menu().party[2]->fade("in");
  EXPECT_TRUE(menu().party[2]->fallen->isVisible);
  EXPECT_EQ(menu().party[2]->hpBar->effect, platform::FillEffect::Grayscale);
}

TEST_F(Buttons, AHalfFadedPartyButtonComesBackInWithoutSliding) {
  build("evo");
  buttonsSwap& button = *menu().party[1];
  button.fade("in");
  advance(120);
  const double y = button.group->y;
  button.fade("outHalf");
  EXPECT_EQ(button.group->alpha, 0.5);
  EXPECT_TRUE(button.transparent);
  int done = 0;
  // From the half-faded state the button is restored at once and the callback is not called. A
  // caller must not wait for it here.
  button.fade("in", [&] { ++done; });
  EXPECT_EQ(button.group->alpha, 1) << "at once";
  EXPECT_EQ(button.group->y, y);
  EXPECT_FALSE(button.transparent);
  advance(120);
  EXPECT_EQ(done, 0) << "no slide, no completion";
}

TEST_F(Buttons, TheCatchCoolDownCoverShrinksAndEndsAtOneOrBelow) {
  build("evo");
  struct Case {
    double count;
    std::vector<double> syncs;
    std::vector<double> covers;  // -1: ended
  };
  // The cover is 16 * left / count, rounded to the nearest: with 5, the value 4 gives 12.8 and so
  // 13, and 2 gives 6.4 and so 6. The last row jumps from 4 to 0, so the end must not depend on
  // seeing exactly 1.
  const std::vector<Case> cases = {
      {5, {4, 3, 2, 1}, {13, 10, 6, -1}},
      {3, {2, 1}, {11, -1}},
      {5, {4, 0}, {13, -1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    // The same menu serves all the rows, so a cool-down that has ended must let the next one start
    // with a full cover of 16.
    buttons::setCatchCooldown(c.count);
    buttons::fadeMain("in");
    EXPECT_EQ(menu().catchButtonContainerGrey->height, 16);
    EXPECT_EQ(menu().catchButton->button->alpha, 1);
    for (size_t i = 0; i < c.syncs.size(); ++i) {
      buttons::updateCatchCoolDown(c.syncs[i]);
      if (c.covers[i] < 0) {
        EXPECT_FALSE(menu().catchCoolDown);
        EXPECT_EQ(menu().catchButtonContainerGrey->height, 0);
        EXPECT_EQ(menu().catchButton->button->alpha, 0.5);
      } else {
        EXPECT_EQ(menu().catchButtonContainerGrey->height, c.covers[i]);
      }
    }
  }
  buttons::setCatchCooldown(0);
  EXPECT_FALSE(menu().catchCoolDown) << "no length, no cool-down";
}

TEST_F(Buttons, RetryCoversCoverTheirShareAndNoneWithoutAPeriod) {
  build("evo");
  buttons::updateSwap(5);
  buttons::updateRun(5);
  EXPECT_EQ(menu().swap->retryWidth(), 33);
  EXPECT_EQ(menu().run->retryWidth(), 17);
  buttons::updateSwap(0);
  EXPECT_EQ(menu().swap->retryWidth(), 0);
  // The period is taken from the duel at each update, so removing it works without a new menu.
  // With no period there is no share to work out, and the cover is 0.
  view.duel.erase("runRetryTime");
  buttons::updateRun(5);
  EXPECT_EQ(menu().run->retryWidth(), 0);
}

TEST_F(Buttons, AnUnaffordableTapQueuesAnotherTakesItAndTheCatcherClearsIt) {
  build("evo");
  buttons::checkFadeIn();
  const auto& attacks = menu().attacks;
  // With 10 energy no attack can be paid, so a tap queues the attack and does not send it. The
  // change reaches the buttons through updateValues().
  ownEvo()["enLeft"] = 10;
  buttons::updateValues();
  tapOn(*attacks[2]->group.get());
  EXPECT_TRUE(attacks[2]->attackSet);
  EXPECT_TRUE(attacks[2]->selector->isVisible);
  // The filler shows how much of the cost is there: 10 of 60 is about 8.83 of 53.
  EXPECT_NEAR(attacks[2]->filler->width, 53 * 10 / 60.0, 1e-9);
  tapOn(*attacks[1]->group.get());
  // At most one attack is queued, so queueing the second releases the third.
  EXPECT_FALSE(attacks[2]->attackSet);
  EXPECT_TRUE(attacks[1]->attackSet);
  tap(5, data().displayHeight * 2 * 0.5);
  EXPECT_FALSE(attacks[1]->attackSet) << "a tap outside the buttons clears the queue";
  EXPECT_FALSE(attacks[1]->selector->isVisible);

  // Queued, then the energy comes: it fires once and the menu half-fades.
  tapOn(*attacks[1]->group.get());
  // 35 covers the cost of 30, so the queued attack goes off in the next update. The queue is
  // emptied with it; otherwise the update further down, with the energy still at 35, would fire it
  // again.
  ownEvo()["enLeft"] = 35;
  buttons::updateValues();
  EXPECT_FALSE(attacks[1]->attackSet);
  EXPECT_EQ(attacks[0]->group->alpha, 0.5);
  EXPECT_TRUE(attacks[0]->locked);
  EXPECT_EQ(menu().swap->group->alpha, 0.5);
  buttons::updateValues();
  EXPECT_EQ(attacks[0]->group->alpha, 0.5);
}

TEST_F(Buttons, AnAttackFiredWhileFadingInLeavesTheLaterButtonsHalfFaded) {
  build("evo");
  buttons::checkFadeIn();
  const auto& attacks = menu().attacks;
  ownEvo()["enLeft"] = 10;
  buttons::updateValues();
  tapOn(*attacks[1]->group.get());
  buttons::fadeMain("out");
  // The energy rises while the menu is out and without an update, so the queued attack is first
  // found payable during the fade in.
  ownEvo()["enLeft"] = 40;
  buttons::fadeMain("in");
  EXPECT_EQ(attacks[0]->group->alpha, 0.5);
  EXPECT_EQ(attacks[1]->group->alpha, 0.5);
  // The buttons fade in one after another and the second one fires midway. The rest of the row
  // must then stop fading in, or the third would undo the half-fade that the fire has just made.
  EXPECT_EQ(attacks[2]->group->alpha, 0.5) << "not faded in after the fire";
  EXPECT_TRUE(attacks[2]->locked);
  EXPECT_EQ(menu().swap->group->alpha, 0.5);
}

TEST_F(Buttons, AnEmptySlotShowsTheEmptyIconAndIsLocked) {
  build("evo");
  buttons::checkFadeIn();
  const buttonsAtk& empty = *menu().attacks[3];
  EXPECT_EQ(empty.icon->path, "scene/battle/buttons/images/attackIcons/empty.png");
  EXPECT_TRUE(empty.locked);
  // Locked and dimmed are separate states: the empty slot takes no taps yet stands at full alpha.
  EXPECT_EQ(empty.group->alpha, 1);
  EXPECT_EQ(empty.nameText->text, "");
  EXPECT_EQ(menu().attacks[0]->icon->path, "scene/battle/buttons/images/attackIcons/1.png");
  EXPECT_EQ(menu().attacks[0]->nameText->text, "STRIKE");
}

TEST_F(Buttons, TheBagsRowSpreadsLeftwardsAndClosesOnTheNextTap) {
  data().itemCatalog = {{"40", {{"custom_data", {{"type", "hp"}}}}},
                        {"41", {{"custom_data", {{"type", "en"}}}}},
                        {"42", {{"custom_data", {{"type", "boost"}}}}},
                        {"303", {{"custom_data", {{"type", "hp"}}}}}};
  const auto item = [](int id, const char* category) {
    return Json{{"item_id", id}, {"quantity", 2}, {"category", category}};
  };
  // Two of the five items get a button. Item 42 is left out for its boost type and 15 for its
  // catch category, and 303 is left out although its type is hp.
  own()["inventory"] = {{"40", item(40, "health")},
                        {"41", item(41, "health")},
                        {"42", item(42, "health")},
                        {"303", item(303, "health")},
                        {"15", item(15, "catch")}};
  build("evo");
  buttons::fadeMain("in");
  tapOn(*menu().bag->group.get());
  ASSERT_EQ(menu().items.size(), 2u) << "the hp and en items only";
  advance(120);
  const double right = data().displayWidth - 18;
  // An item button is 28 wide, so its right edge is x + 28. The first ends 18 from the screen's
  // edge and the next one 36 further left.
  EXPECT_EQ(menu().items[0]->group->x + 28, right);
  EXPECT_EQ(menu().items[1]->group->x + 28, right - 36);
  EXPECT_EQ(menu().items[1]->group->alpha, 1);
  // A quantity of 0 changes the text but keeps the button, so the row does not shift under the
  // player's finger.
  buttons::updateItemQuantity(41, 0);
  EXPECT_EQ(menu().items[1]->quantity->text, "x0");
  tapOn(*menu().bag->group.get());
  // The buttons live on while they slide back. The flag marks that time, and it is cleared
  // together with the list.
  EXPECT_TRUE(menu().itemsClosing);
  advance(120);
  EXPECT_TRUE(menu().items.empty());
  EXPECT_FALSE(menu().itemsClosing);
  // Catch items are counted by their own function, since they sit on the catch button and not in
  // the bag's row.
  buttons::updateCatchQuantity(15, 7);
  EXPECT_EQ(menu().catchButton->quantity->text, "x7");
}

TEST_F(Buttons, TrappedDimsAnOpenSwapAndOnlyOffUndoesThatDimming) {
  build("evo");
  buttons::fadeMain("in");
  // Being trapped dims Swap and Run, the two ways out of the fight.
  buttons::checkTrapped("on");
  EXPECT_EQ(menu().swap->group->alpha, 0.5);
  EXPECT_EQ(menu().run->group->alpha, 0.5);
  buttons::checkTrapped("off");
  EXPECT_EQ(menu().swap->group->alpha, 1);

  buttons::fadeMain("outHalf");  // after an attack
  // The "off" may lift just the dimming that "on" made. If it lifted any half-fade, Swap would
  // come back while the menu still waits after an attack.
  buttons::checkTrapped("off");
  EXPECT_EQ(menu().swap->group->alpha, 0.5) << "the half-fade after an attack stays";

  // Here the state comes from the evo's own effects and checkTrapped is not called, so
  // fadeMain("in") has to look at them itself. The bag is not affected and comes in at full alpha.
  ownEvo()["effect"]["trapped"] = Json::object();
  buttons::fadeMain("in");
  EXPECT_EQ(menu().swap->group->alpha, 0.5) << "a trapped evo's Swap comes in at half";
  EXPECT_EQ(menu().bag->group->alpha, 1);
}

}  // namespace
