// The world's keys on injected events: the direction keys against
// `movement`, the guards, the turn in place, Space with and without head
// buttons, the summon key, running, and the keys the HUD leaves to others.
#include <gtest/gtest.h>

#include "scene/world/hud/hud_fixture.h"

namespace {

using platform::KeyPhase;
constexpr int stop = Data::movementStop;

// One key event and the value `movement` must have right after it, so every step of an order is
// checked.
struct Press {
  KeyPhase phase;
  const char* key;
  int movement;  // after the event
};

}  // namespace

TEST_F(HudTest, TheFirstHeldOfDownLeftUpRightWinsAndNoneStops) {
  player().stop = true;  // no step starts: only the input is read
  // The lowest direction number among the held keys wins, whatever the order of pressing: 1 down,
  // 2 left, 3 up, 4 right. In the first order "down" takes over from "right", and its release
  // gives 4 back because "right" is still held. The letters w, a, s and d count like the arrows.
  // Each order releases everything it pressed, so the next one starts with no key held.
  const std::vector<std::vector<Press>> orders = {
      {{KeyPhase::Down, "right", 4},
       {KeyPhase::Down, "down", 1},
       {KeyPhase::Up, "down", 4},
       {KeyPhase::Up, "right", stop}},
      {{KeyPhase::Down, "w", 3}, {KeyPhase::Down, "a", 2}, {KeyPhase::Up, "w", 2}, {KeyPhase::Up, "a", stop}},
      {{KeyPhase::Down, "up", 3},
       {KeyPhase::Down, "left", 2},
       {KeyPhase::Up, "left", 3},
       {KeyPhase::Down, "s", 1},
       {KeyPhase::Up, "s", 3},
       {KeyPhase::Up, "up", stop}},
      {{KeyPhase::Down, "d", 4},
       {KeyPhase::Down, "up", 3},
       {KeyPhase::Up, "d", 3},
       {KeyPhase::Up, "up", stop}},
  };
  for (const auto& order : orders)
    for (const Press& press : order) {
      // False means that the HUD kept the key, so the listener made after it did not see it.
      EXPECT_FALSE(key(press.phase, press.key)) << press.key;
      EXPECT_EQ(d.movement, press.movement) << press.key;
    }
}

TEST_F(HudTest, InTheSurfGameReleasingEveryDirectionKeepsTheLastOne) {
  player().stop = true;
  player().surfMiniGame = true;
  down("left");
  // Outside the surf game this release would leave no key held and set `movement` to stop.
  up("left");
  EXPECT_EQ(d.movement, 2);
}

TEST_F(HudTest, WhileAGuardHoldsEveryKeyDoesNothingAndPassesOn) {
  // Each guard is switched on alone. The last one shows that the HUD must be fully opaque: 0.99 is
  // already enough to switch the keys off.
  const std::vector<std::function<void(bool)>> guards = {
      [this](bool on) { d.battleNow = on; },
      [this](bool on) { d.hotKeysOff = on; },
      [this](bool on) { made->group->alpha = on ? 0.99 : 1; },
  };
  for (const auto& guard : guards) {
    // A value that is neither a direction nor stop, so any key that gets through would change it.
    d.movement = 0;
    guard(true);
    for (const char* name : {"down", "space", "leftControl", "q", "leftShift"})
      EXPECT_TRUE(down(name)) << name;
    for (const char* name : {"m", "c", "escape", "space"}) EXPECT_TRUE(up(name)) << name;
    EXPECT_EQ(d.movement, 0);
    // 200 is the walking step time; a left shift that got through could have changed it.
    EXPECT_EQ(player().moveTime, 200);
    guard(false);
  }
}

TEST_F(HudTest, LeftControlTurnsAStandingPlayerToTheHeldDirectionAndStops) {
  player().stop = true;
  // With the player stopped, holding the key does not turn it. The turn comes from the control key
  // below, which also tells the server once.
  down("right");
  EXPECT_FALSE(down("leftControl"));
  EXPECT_EQ(player().direction, 4);
  EXPECT_EQ(d.movement, stop);
  EXPECT_EQ(received("uTurn"), 1u);
  up("right");
  // Moved away from stop so that the next press has something to change.
  d.movement = 0;
  EXPECT_FALSE(down("leftCommand")) << "nothing held: it only stops";
  EXPECT_EQ(d.movement, stop);
  EXPECT_EQ(player().direction, 4);
  player().isMoving = true;
  d.movement = 1;
  EXPECT_TRUE(down("leftControl")) << "during a step it does nothing";
  EXPECT_EQ(d.movement, 1);
}

TEST_F(HudTest, SpaceHoldsAHeadButtonLeftAndRightMoveTheHoldAndTheReleasePressesIt) {
  std::vector<std::string> started;
  interactionBubbles::interactionSlots().startAction = [&](actor&, const std::string& type) {
    started.push_back(type);
  };
  actor& keeper = object("21", 9, 8);
  // Positions follow this list: dialog 0, onAbility 1, inspect 2. Space starts at 1, left moves to
  // 0, and right twice ends at 2, so the release starts "inspect".
  interactionBubbles::callInteractionBubbles(keeper, {"dialog", "onAbility", "inspect"});
  d.activeInteraction = &keeper;
  player().stop = false;
  EXPECT_FALSE(down("space"));
  EXPECT_EQ(keeper.onHold, 1) << "the ability button first";
  EXPECT_FALSE(down("left"));
  EXPECT_EQ(keeper.onHold, 0);
  down("right");
  down("right");
  EXPECT_EQ(keeper.onHold, 2);
  EXPECT_FALSE(up("space"));
  EXPECT_EQ(started, std::vector<std::string>{"inspect"});
  EXPECT_TRUE(keeper.headButtons.empty());
  // The head button took the whole press, so Space did not act as the action key as well.
  EXPECT_TRUE(received("getPossibleInteractions") == 0u);
}

TEST_F(HudTest, SpaceWithoutHeadButtonsPressesTheActionKey) {
  actor& keeper = object("22", 9, 8);
  // No head buttons are called up here; the entry on the tile the player faces is all the action
  // key has to go on.
  enter(&keeper, TileEntryType::action, 9, 8);
  EXPECT_FALSE(down("space"));
  EXPECT_EQ(received("getPossibleInteractions"), 1u);
}

TEST_F(HudTest, QSummonsOutsideASpawnBlockAndItsReleaseRestoresTheBox) {
  int summons = 0;
  hudSlots().summonFollower = [&](bool) { ++summons; };
  // The block holds back only the press, which is passed on. The release below is still handled
  // and restores the box.
  d.spawnBlock = true;
  EXPECT_TRUE(down("q"));
  EXPECT_EQ(summons, 0);
  // Any value other than 0.7 would do; it shows that the release sets the alpha itself.
  summon->group()->alpha = 0.3;
  EXPECT_FALSE(up("q"));
  EXPECT_EQ(summon->group()->alpha, 0.7);
  d.spawnBlock = false;
  EXPECT_FALSE(down("q"));
  EXPECT_EQ(summons, 1);
}

TEST_F(HudTest, RunWithTooLittleStaminaWalksOnButShowsTheRunFrames) {
  // runSpeed is the step time while running, so 120 is faster than the walk's 200. A run starts
  // only with enough run time: 10 is below the minimum of 50, 60 is above it.
  d.runSpeed = 120;
  d.runStartFromMinimum = 50;
  d.runTime = 10;
  down("leftShift");
  EXPECT_EQ(player().moveTime, 200);
  EXPECT_FALSE(player().isRunning);
  // The button follows the key and not the run, so it shows the run frame although the player
  // still walks.
  EXPECT_EQ(made->gamepad->tapped, 2);
  EXPECT_EQ(made->gamepad->actionRun->imageBackSprite->sheetFrame(), 2);
  d.runTime = 60;
  // Pressed again without a release in between; the run time is checked anew at each press.
  down("leftShift");
  EXPECT_EQ(player().moveTime, 120);
  EXPECT_TRUE(player().isRunning);
  up("leftShift");
  EXPECT_EQ(player().moveTime, 200);
  EXPECT_EQ(made->gamepad->actionRun->imageBackSprite->sheetFrame(), 1);
}

TEST_F(HudTest, KeysTheHudDoesNotUseReachTheListenersMadeAfterIt) {
  // "2" is among the developer keys, whose listener is made before the HUD's; here it only has to
  // get past the HUD.
  for (const char* name : {"2", "x", "back", "f1"}) {
    EXPECT_TRUE(down(name)) << name;
    EXPECT_TRUE(up(name)) << name;
  }
}
