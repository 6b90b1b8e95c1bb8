// The touch pad and the two-zone stick on injected touches: drags against
// `movement` and the player's facing, the action/run button's frames, and
// the action zone.
#include <gtest/gtest.h>

#include "platform/system.h"
#include "scene/world/hud/gamepad__.h"
#include "scene/world/hud/hud_fixture.h"

namespace {

using platform::TouchPhase;
constexpr int stop = Data::movementStop;

// A touch event whose offsets count from the start point of the drag, not from the event before.
struct Touch {
  TouchPhase phase;
  double dx;
  double dy;
};

// Both results are compared only after the last touch; what happens in between is not checked.
struct Trace {
  const char* name;
  std::vector<Touch> touches;
  int movement;  // after the last touch
  int facing;
};

// Drives the HUD's own pad with touches that pass through the runtime's input, so the HUD's state
// and the player's count as well as the drag arithmetic.
class Pad : public HudTest {
 protected:
  static constexpr double startX = 60;
  static constexpr double startY = 80;
  // Runs one frame for each event, so that a move is handled before the next one arrives. Calls
  // without an id belong to the same finger.
  void touch(TouchPhase phase, double x, double y, platform::TouchId id = 1) {
    rt.input().touch(phase, x, y, id);
    rt.step();
  }
  // Only the start height can be changed, for drags that begin in the top band.
  void drag(const std::vector<Touch>& touches, double fromY = startY) {
    for (const Touch& t : touches) touch(t.phase, startX + t.dx, fromY + t.dy);
  }
  // The action/run button's centre.
  platform::Point button() const {
    // Taken from the bounds on the screen, so it holds wherever the button's groups are placed.
    const platform::Bounds box = made->gamepad->actionRun->group->contentBounds();
    return {(box.xMin + box.xMax) / 2, (box.yMin + box.yMax) / 2};
  }
  // Frames 1 and 2 are walk and run while standing, 3 and 4 the same while moving.
  int frame() const { return made->gamepad->actionRun->imageBackSprite->sheetFrame(); }
};

}  // namespace

TEST_F(Pad, DragsTurnWalkLatchAndStop) {
  player().stop = true;  // the input alone: no step starts
  // A turn changes the facing and leaves `movement` at stop. A walk sets `movement` but leaves the
  // facing at 2, as no step starts. In the last trace the cancel must clear the latch: if it
  // stayed set, the drag of 20 would be ignored and the player would not turn down.
  const std::vector<Trace> traces = {
      {"twenty turns", {{TouchPhase::Began, 0, 0}, {TouchPhase::Moved, 20, 0}}, stop, 4},
      {"past thirty-five walks", {{TouchPhase::Began, 0, 0}, {TouchPhase::Moved, 36, 0}}, 4, 2},
      {"pulling back keeps walking",
       {{TouchPhase::Began, 0, 0},
        {TouchPhase::Moved, 40, 0},
        {TouchPhase::Moved, 20, 0},
        {TouchPhase::Moved, 0, 0}},
       4,
       2},
      {"equal sizes do nothing", {{TouchPhase::Began, 0, 0}, {TouchPhase::Moved, 20, -20}}, stop, 2},
      {"a switch to down",
       {{TouchPhase::Began, 0, 0}, {TouchPhase::Moved, 40, 0}, {TouchPhase::Moved, 40, 41}},
       1,
       2},
      {"the lift stops",
       {{TouchPhase::Began, 0, 0}, {TouchPhase::Moved, 40, 0}, {TouchPhase::Ended, 40, 0}},
       stop,
       2},
      {"a cancelled drag stops",
       {{TouchPhase::Began, 0, 0}, {TouchPhase::Moved, 0, -40}, {TouchPhase::Cancelled, 0, -40}},
       stop,
       2},
      {"the next touch starts unlatched",
       {{TouchPhase::Began, 0, 0},
        {TouchPhase::Moved, 40, 0},
        {TouchPhase::Cancelled, 40, 0},
        {TouchPhase::Began, 0, 0},
        {TouchPhase::Moved, 0, 20}},
       stop,
       1},
  };
  for (const Trace& trace : traces) {
    // Every trace starts facing left, which none of the expected turns leads to, so a turn is
    // always visible as a change.
    player().direction = 2;
    d.movement = stop;
    drag(trace.touches);
    EXPECT_EQ(d.movement, trace.movement) << trace.name;
    EXPECT_EQ(player().direction, trace.facing) << trace.name;
    // Some traces leave the finger down; lifting it here keeps their latch and their walk out of
    // the next trace.
    touch(TouchPhase::Ended, startX, startY);
  }
}

TEST_F(Pad, ADragFromTheTopBandNeverMovesThePlayer) {
  player().stop = true;
  // Where the touch starts decides. It begins at y 10 and reaches offsets of 50, well past the
  // walk limit of 35, and still has no effect.
  drag({{TouchPhase::Began, 0, 0}, {TouchPhase::Moved, 0, 50}, {TouchPhase::Moved, 50, 50}}, 10);
  EXPECT_EQ(d.movement, stop);
  EXPECT_EQ(player().direction, 2);
}

TEST_F(Pad, ASeatedPlayerGetsTheSeatCheckAndASurferSteersAndKeepsItsWayAtTheLift) {
  std::vector<int> seats;
  // Records the direction handed to the seat check, which for a seated player takes the place of
  // the turn.
  hudSlots().checkForSit = [&](actor&, int direction) { seats.push_back(direction); };
  player().stop = true;
  player().setLayeredSequence("7");
  drag({{TouchPhase::Began, 0, 0}, {TouchPhase::Moved, 20, 0}, {TouchPhase::Ended, 20, 0}});
  // The drag of 20 asks once, for direction 4, and the facing below is still left.
  EXPECT_EQ(seats, std::vector<int>{4});
  EXPECT_EQ(player().direction, 2);
  player().setLayeredSequence("5-2");
  player().surfMiniGame = true;
  // On foot a drag of 10 would only turn. In the surf game it steers down at once, and the lift
  // does not stop it.
  drag({{TouchPhase::Began, 0, 0}, {TouchPhase::Moved, 0, 10}, {TouchPhase::Ended, 0, 10}});
  EXPECT_EQ(d.movement, 1);
}

TEST_F(Pad, WhileTheHudIsOutThePadIsDeaf) {
  player().stop = true;
  // The drag after this would start a walk to the right if the HUD were shown.
  made->fade("out");
  drag({{TouchPhase::Began, 0, 0}, {TouchPhase::Moved, 40, 0}});
  EXPECT_EQ(d.movement, stop);
}

TEST_F(Pad, TheButtonShowsWalkAndRunStandingAndMovingAndStaysClearOnDesktops) {
  // Holds whether the player moves and the frame for walking; the run frame is the one after it.
  const std::vector<std::pair<bool, int>> frames = {{false, 1}, {true, 3}};
  for (const auto& [moving, walkFrame] : frames) {
    player().isMoving = moving;
    down("leftShift");
    EXPECT_EQ(frame(), walkFrame + 1) << "run, moving " << moving;
    up("leftShift");
    EXPECT_EQ(frame(), walkFrame) << "walk, moving " << moving;
  }
  EXPECT_EQ(made->gamepad->actionRun->group->alpha, 0);
  player().isMoving = false;
  d.isMobile = true;
  // Called again because isMobile has changed; only then does the button go from clear to half
  // visible.
  made->callGamePad();
  const platform::Point at = button();
  EXPECT_EQ(made->gamepad->actionRun->group->alpha, 0.5);
  // The press makes the button opaque and switches to the run frame; the lift undoes both.
  touch(TouchPhase::Began, at.x, at.y);
  EXPECT_EQ(made->gamepad->actionRun->group->alpha, 1);
  EXPECT_EQ(frame(), 2);
  touch(TouchPhase::Ended, at.x, at.y);
  EXPECT_EQ(made->gamepad->actionRun->group->alpha, 0.5);
  EXPECT_EQ(frame(), 1);
}

TEST_F(Pad, AReleaseWithAHeldBubblePressesItAndWithoutOnePressesTheActionKey) {
  std::vector<std::string> started;
  interactionBubbles::interactionSlots().startAction = [&](actor&, const std::string& type) {
    started.push_back(type);
  };
  actor& keeper = object("22", 9, 8);
  // The keeper stands on the tile the player at (10, 8) faces, so the action key has something to
  // ask the server about.
  enter(&keeper, TileEntryType::action, 9, 8);
  interactionBubbles::callInteractionBubbles(keeper, {"dialog"});
  d.activeInteraction = &keeper;
  d.isMobile = true;  // on desktops the clear button takes no touches
  made->callGamePad();
  const platform::Point at = button();
  touch(TouchPhase::Began, at.x, at.y);
  // The press only holds the first bubble; its action starts at the release.
  EXPECT_EQ(keeper.onHold, 0);
  touch(TouchPhase::Ended, at.x, at.y);
  EXPECT_EQ(started, std::vector<std::string>{"dialog"});
  EXPECT_EQ(received("getPossibleInteractions"), 0u);
  touch(TouchPhase::Began, at.x, at.y);
  touch(TouchPhase::Ended, at.x, at.y);
  // The first release used up the bubble, so the same tap now falls through to the action key and
  // sends the request.
  EXPECT_EQ(received("getPossibleInteractions"), 1u);
}

// Runs the two-zone stick by itself, with the HUD faded out. The player is stopped, so `movement`
// shows the input alone.
class Stick : public HudTest {
 protected:
  void SetUp() override {
    HudTest::SetUp();
    // Cleared before the stick is made, so that its request for multitouch is the only call the
    // first test finds.
    platform::os::clearRecordedCalls();
    made->fade("out");  // the stick alone takes the touches
    stick = gamepad__::create({}, d.mapManager->hudGroup.get());
    player().stop = true;
  }
  void TearDown() override {
    // The stick sits in the map manager's HUD group, so it is released before the base fixture
    // takes the world down.
    stick.reset();
    HudTest::TearDown();
  }
  void touch(TouchPhase phase, double x, double y) {
    rt.input().touch(phase, x, y, 3);
    rt.step();
  }
  std::unique_ptr<gamepad__> stick;
};

TEST_F(Stick, AReturnWithinTheThresholdStopsAndACancelledTouchEndsTheWalk) {
  EXPECT_EQ(platform::os::recordedCalls(), std::vector<std::string>{"multitouch"});
  touch(TouchPhase::Began, 40, 80);
  EXPECT_TRUE(stick->controlSprite->isVisible);
  // 10 to the right of the start is a walk; the next move, only 5 from the start, is back within
  // the threshold and stops it while the finger is still down.
  touch(TouchPhase::Moved, 50, 80);
  EXPECT_EQ(d.movement, 4);
  EXPECT_EQ(stick->controlSprite->sequence(), "right");
  touch(TouchPhase::Moved, 45, 80);
  EXPECT_EQ(d.movement, stop);
  EXPECT_EQ(stick->controlSprite->sequence(), "stop");
  touch(TouchPhase::Moved, 40, 90);
  EXPECT_EQ(d.movement, 1);
  touch(TouchPhase::Cancelled, 40, 90);
  EXPECT_EQ(d.movement, stop);
  EXPECT_FALSE(stick->controlSprite->isVisible);
}

TEST_F(Stick, APressThatWandersPastTheRangeIsDroppedAndAHitStops) {
  actor& keeper = object("22", 9, 8);
  enter(&keeper, TileEntryType::action, 9, 8);
  // SetUp stopped the player; here the action key needs one that is free to act.
  player().stop = false;
  // x 150 lies in the action zone, while the stick test starts at 40 in the other one.
  touch(TouchPhase::Began, 150, 80);
  // 141 away from the start is beyond the range, so the press is dropped at once and the lift
  // below sends nothing.
  touch(TouchPhase::Moved, 150 - 141, 80);
  EXPECT_FALSE(stick->actionButton->isVisible);
  touch(TouchPhase::Ended, 150 - 141, 80);
  EXPECT_EQ(received("getPossibleInteractions"), 0u);
  touch(TouchPhase::Began, 150, 80);
  touch(TouchPhase::Cancelled, 150, 80);
  EXPECT_EQ(received("getPossibleInteractions"), 0u);
  // Set to a walk so that the stop caused by the hit can be seen.
  d.movement = 3;
  touch(TouchPhase::Began, 150, 80);
  // 60 on both axes, about 85 in a straight line, is still within range, so the lift counts as a
  // hit.
  touch(TouchPhase::Moved, 150 + 60, 80 + 60);
  touch(TouchPhase::Ended, 150 + 60, 80 + 60);
  EXPECT_EQ(d.movement, stop);
  EXPECT_EQ(received("getPossibleInteractions"), 1u);
}
