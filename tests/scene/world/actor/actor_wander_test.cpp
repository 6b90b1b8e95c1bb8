// Wandering with a seeded source: the rectangle of a pattern, the waits of
// every step-time form, the turns on the spot and the targets it only faces;
// and the markers over the head: the action marker's hop and bounce, its
// rage frames and its end.
#include "scene/world/actor/actor_wander.h"

#include <algorithm>
#include <vector>

#include "step_fixture.h"

namespace {

// Drives wandering and the overhead marker frame by frame and compares what can be seen from
// outside: tile, facing, marker height and clock time. The Wandering fixture fixes the random
// seed, makes one actor per case and turns its changes of facing into times, then into gaps, which
// stand for the waits. The Markers fixture reads the sprite over the head while the action runs.
// The clock moves with the frames run, so a time read here can be up to one frame late, and
// frameMs is the tolerance for that.
constexpr double frameMs = 1000.0 / 60;

class Wandering : public StepCheck {
 protected:
  // The seed is set after the base setup and before an actor starts, so the draws repeat from run
  // to run.
  void SetUp() override {
    StepCheck::SetUp();
    d.random.seed(7);
  }
  // A character of the 16-pixel sprite wandering from its tile.
  actor& wanderer(int x, int y, std::string movement, Json stepTime, double moveTime = 1000.0 / 60) {
    actor& a =
        object("9", x, y, {.moveTime = moveTime, .movement = std::move(movement), .stepTime = stepTime});
    a.manageCollisionMap("set");
    return a;
  }
  double now() const { return rt.clock().now(); }
  // The clock times at which the actor's direction changed, over `ms`.
  std::vector<double> turns(const actor& a, double ms) {
    std::vector<double> times;
    const double end = now() + ms;
    int facing = a.direction;
    while (now() < end) {
      frames(1);
      if (a.direction != facing) times.push_back(now());
      facing = a.direction;
    }
    return times;
  }
  // Gives one gap fewer than there are times, and none for zero or one time. The wait before the
  // first turn is therefore not measured.
  static std::vector<double> gaps(const std::vector<double>& times) {
    std::vector<double> between;
    for (size_t i = 1; i < times.size(); ++i) between.push_back(times[i] - times[i - 1]);
    return between;
  }
};

class Markers : public StepCheck {
 protected:
  platform::Sprite& marker(const actor& a) const { return *a.overhead->actionSprite; }
  double now() const { return rt.clock().now(); }
};

}  // namespace

TEST_F(Wandering, ARandomPatternWalksItsWholeRectangleAndNeverLeavesIt) {
  // The start tile counts as part of the rectangle: Random4x3 from 3,3 covers x 3 to 3 + 4 - 1 = 6
  // and y 3 to 3 + 3 - 1 = 5. The first number is the width.
  const struct {
    const char* movement;
    int right;
    int bottom;
  } cases[] = {{"Random3x3", 5, 5}, {"Random4x3", 6, 5}, {"Random3x4", 5, 6}};
  for (const auto& c : cases) {
    actor& a = wanderer(3, 3, c.movement, 1);
    actor_wander::start(a);
    // The extremes start at the actor's own tile and widen with each frame. Comparing them for
    // equality proves both halves at once: the edge was reached and not crossed.
    int left = a.x, right = a.x, top = a.y, bottom = a.y;
    // A firing on every frame that no glide takes: over a thousand of them.
    for (int frame = 0; frame < 3000; ++frame) {
      frames(1);
      left = std::min(left, a.x);
      right = std::max(right, a.x);
      top = std::min(top, a.y);
      bottom = std::max(bottom, a.y);
    }
    EXPECT_EQ(left, 3) << c.movement;
    EXPECT_EQ(right, c.right) << c.movement;
    EXPECT_EQ(top, 3) << c.movement;
    EXPECT_EQ(bottom, c.bottom) << c.movement;
    a.remove();
  }
}

TEST_F(Wandering, EachStepTimeFormGivesItsWaits) {
  // The range form is expected 200 ms above its written ends, which matches the moveTime of 200
  // passed below; the plain numbers are expected unchanged. drawnAnew false with unequal limits
  // means one wait is drawn and then kept for the later turns.
  const struct {
    Json stepTime;
    double shortest;
    double longest;
    bool drawnAnew;
  } cases[] = {{"1000-3000", 1200, 3200, true},
               {"", 1000, 5000, false},
               {1500, 1500, 1500, false},
               {"700", 700, 700, false}};
  for (const auto& c : cases) {
    actor& a = wanderer(3, 3, "OnSelf", c.stepTime, 200);
    actor_wander::start(a);
    const std::vector<double> between = gaps(turns(a, 40000));
    // At the longest wait, 5000 ms plus a frame, 40000 ms hold seven turns and so six gaps, the
    // fewest that can come.
    ASSERT_GE(between.size(), 6u) << c.stepTime;
    for (const double gap : between) {
      EXPECT_GE(gap, c.shortest - 1e-6) << c.stepTime;
      EXPECT_LT(gap, c.longest + frameMs) << c.stepTime;
    }
    const auto [fewest, most] = std::ranges::minmax(between);
    // A constant wait still shows gaps up to one frame apart through sampling, so only a larger
    // spread counts as a new draw.
    EXPECT_EQ(most - fewest > frameMs, c.drawnAnew) << c.stepTime;
    a.remove();
  }
}

TEST_F(Wandering, AnUnreadableStepTimeOrAStaticPatternStartsNoTimer) {
  actor& unreadable = wanderer(3, 3, "OnSelf", "soon");
  actor_wander::start(unreadable);
  // The timer is read through its pointer, so it has to exist even for an actor that was refused a
  // start.
  EXPECT_FALSE(unreadable.timer->isActive());
  EXPECT_TRUE(console.contains("Actor 9 cannot wander: its step time \"soon\" is no number of ms"));
  unreadable.remove();
  actor& still = wanderer(3, 3, "Static", 100);
  actor_wander::start(still);
  EXPECT_FALSE(still.timer->isActive());
  // The same actor can start once its pattern allows it; the earlier refusal leaves nothing behind
  // that blocks it.
  still.movement = "OnSelf";
  actor_wander::start(still);
  actor_wander::start(still);  // a second start while it wanders changes nothing
  const std::vector<double> between = gaps(turns(still, 1000));
  // 100 ms are six frames, so 1000 ms give about ten turns and nine gaps; eight leaves room for a
  // turn at the edge.
  ASSERT_GE(between.size(), 8u);
  for (const double gap : between) EXPECT_NEAR(gap, 100, frameMs);
}

TEST_F(Wandering, OnSelfTurnsClockwiseFromFourToOne) {
  actor& a = wanderer(3, 3, "OnSelf", 100);
  // Starting at 4 makes the first firing the wrap to 1, the step a plain increment would get
  // wrong.
  a.direction = 4;
  actor_wander::start(a);
  std::vector<int> seen;
  for (int firing = 0; firing < 3; ++firing) {
    // Six frames are 100 ms, exactly one step time, so each pass of the loop sees a single turn.
    frames(6);
    seen.push_back(a.direction);
  }
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(a.x, 3);
  EXPECT_EQ(a.y, 3);
}

TEST_F(Wandering, ASeatAStoneOrASliderAheadIsOnlyFaced) {
  const struct {
    const char* name;
    std::vector<int> codes;
  } cases[] = {{"seat", {3, 20}}, {"jump stone", {9}}, {"slider", {4}}};
  for (const auto& c : cases) {
    // At the rectangle's far corner every choice is a step left or up.
    actor& a = wanderer(5, 5, "Random3x3", 100);
    // Moving the base back to 3,3 puts the actor at 5,5 in the last column and row of the 3 by 3
    // rectangle, which leaves only the two painted tiles as choices.
    a.baseX = 3;
    a.baseY = 3;
    paint(4, 5, c.codes);
    paint(5, 4, c.codes);
    actor_wander::start(a);
    std::vector<int> faced;
    for (int firing = 0; firing < 8; ++firing) {
      frames(6);
      faced.push_back(a.direction);
      // Place and movement are checked after each firing, since a step out and back would not show
      // at the end.
      EXPECT_EQ(a.x, 5) << c.name;
      EXPECT_EQ(a.y, 5) << c.name;
      EXPECT_FALSE(a.isMoving) << c.name;
    }
    // Directions 2 and 3 are the two that face the painted tiles; any other would mean a choice
    // outside the rectangle.
    EXPECT_TRUE(std::ranges::all_of(faced, [](int d) { return d == 2 || d == 3; })) << c.name;
    a.remove();
  }
}

TEST_F(Markers, TheBounceReturnsToItsStartAndTheCallbackComesAt370AfterTheHop) {
  actor& a = object("9", 3, 3);
  const double rest = marker(a).y;
  double landed = 0;
  double called = 0;
  actor_wander::action(a, false, [&] { called = now(); });
  EXPECT_TRUE(marker(a).isVisible);
  EXPECT_EQ(marker(a).frame(), 1);
  EXPECT_TRUE(a.stop);
  std::vector<double> heights;
  while (marker(a).isVisible && now() < 5000) {
    frames(1);
    // The actor is held during the hop, so the first frame with stop cleared marks the landing.
    // The callback is timed from there, not from the call.
    if (!a.stop && landed == 0) landed = now();
    // Only changes of height are kept, so the list shows the path of the bounce whatever number of
    // frames each height lasts.
    if (heights.empty() || heights.back() != marker(a).y) heights.push_back(marker(a).y);
  }
  ASSERT_GT(landed, 0);
  EXPECT_GE(called - landed, 370 - frameMs);
  EXPECT_LT(called - landed, 370 + frameMs);
  EXPECT_EQ(heights,
            (std::vector<double>{rest, rest - 1, rest - 2, rest - 3, rest - 4, rest - 3, rest - 2, rest - 1,
                                 rest, rest - 1, rest - 2, rest - 1, rest, rest - 1, rest}));
  // The 15 heights are 14 steps of 30 ms, 420 ms, and the marker then rests 500 ms before it
  // hides.
  EXPECT_GE(now() - landed, 14 * 30 + 500);
  frames(200);
  EXPECT_FALSE(marker(a).isVisible) << "without a loop it does not come back";
}

TEST_F(Markers, ChargeZeroEndsALoopingMarkerAtOnceAndThePlayersRageWithIt) {
  for (const bool own : {true, false}) {
    // Both flags are set again for each pass because the player's pass clears them; for the other
    // actor they must stay true.
    d.playerData["rageChargeFull"] = true;
    d.playerData["inRage"] = true;
    actor& a = own ? player() : object("9", 3, 3);
    const double rest = marker(a).y;
    actor_wander::action(a, true);
    // 180 frames are 3000 ms, well past the end of a marker without a loop, so being visible here
    // shows that it repeats.
    frames(180);
    EXPECT_TRUE(marker(a).isVisible);
    actor_wander::updateRageFrame(a, 0);
    EXPECT_FALSE(marker(a).isVisible);
    EXPECT_EQ(d.playerData["rageChargeFull"], !own);
    EXPECT_EQ(d.playerData["inRage"], !own);
    frames(200);
    EXPECT_FALSE(marker(a).isVisible) << "the bounce is over";
    // Stopping in the middle of a bounce must not leave the marker at a raised height, or the next
    // action would start from there.
    EXPECT_EQ(marker(a).y, rest);
  }
}

TEST_F(Markers, TheChargePicksTheFrameAndLeavesTheVisibility) {
  actor& a = object("9", 3, 3);
  // A higher charge gives a lower frame, held at 1 from 46 upwards. A charge of -4 gives frame 12
  // as 1 does, so only exactly zero takes the path that ends the marker.
  const struct {
    double charge;
    int frame;
  } cases[] = {{1, 12}, {25, 6}, {46, 1}, {50, 1}, {80, 1}, {-4, 12}};
  for (const auto& c : cases) {
    actor_wander::updateRageFrame(a, c.charge);
    EXPECT_EQ(marker(a).frame(), c.frame) << c.charge;
    EXPECT_FALSE(marker(a).isVisible) << c.charge;
  }
}

TEST_F(Markers, TheInDuelBoxShowsAndHides) {
  actor& a = object("9", 3, 3);
  platform::Group& box = *a.overhead->inDuelBox->group;
  actor_wander::manageInDuelBox(a, "show");
  EXPECT_TRUE(box.isVisible);
  EXPECT_EQ(box.alpha, 0.8);
  actor_wander::manageInDuelBox(a, "hide");
  EXPECT_FALSE(box.isVisible);
}
