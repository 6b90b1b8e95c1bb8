/*
 * Checks how transitions move properties of display objects over simulated time, and the shape of
 * the easing curves. A test starts transitions on an object, steps frames and compares the values
 * on the way, with 6 frames making 100 ms. Handles, objects and tags are three ways to reach
 * running transitions, and the callbacks are counted or logged to show which of them ran and how
 * often. The easing tests call the functions directly, without a runtime.
 */
#include "platform/transition.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/display.h"
#include "runtime_fixture.h"

using namespace platform;

using Animation = RuntimeTest;

TEST_F(Animation, ReachesItsEndOnTheRightFrameAndCompletesOnce) {
  Rect* r = newRect(nullptr, 0, 0, 10, 10);
  int completed = 0;
  transition::to(r, {.time = 300, .x = 90, .alpha = 0, .onComplete = [&] { ++completed; }});
  frames(9);  // half way: linear
  EXPECT_NEAR(r->x, 45, 1e-9);
  EXPECT_NEAR(r->alpha, 0.5, 1e-9);
  // Frame 17 is about 283 ms, so the motion must still be short of its end.
  frames(8);
  EXPECT_LT(r->x, 90);
  EXPECT_EQ(completed, 0);
  frames(1);  // frame 18 = 300 ms
  // Compared exactly: the last frame must set the end value itself, not a rounded result of the
  // easing.
  EXPECT_EQ(r->x, 90);
  EXPECT_EQ(r->alpha, 0);
  EXPECT_EQ(completed, 1);
  frames(30);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(rt.transitions().running(), 0u);
}

TEST_F(Animation, FromDelayEasingNamedPropertiesAndStart) {
  Rect* r = newRect(nullptr, 10, 0, 4, 4);
  int started = 0;
  // The values given are the start and the object's present ones the end: x goes from 0 to 10 and
  // width from 20 to 4.
  transition::from(
      r, {.time = 100, .delay = 100, .x = 0, .width = 20, .transition = easing::inQuad, .onStart = [&] {
            ++started;
          }});
  EXPECT_EQ(r->x, 0);  // the from values hold at once, through the delay
  EXPECT_EQ(r->width, 20);
  // Six frames use up the 100 ms delay; onStart has run but the motion is still at its start.
  frames(6);
  EXPECT_EQ(started, 1);
  EXPECT_EQ(r->x, 0);
  frames(3);  // half of the motion: inQuad gives a quarter
  EXPECT_NEAR(r->x, 2.5, 1e-9);
  EXPECT_NEAR(r->width, 20 - 16 * 0.25, 1e-9);
  frames(3);
  EXPECT_EQ(r->x, 10);
  EXPECT_EQ(r->width, 4);

  console::Capture capture;
  // One unknown name is reported and skipped, while the other property of the same call still
  // moves.
  transition::to(r, {.time = 60, .properties = {{"cornerRadius", 3}, {"fillR", 0}}});
  EXPECT_TRUE(capture.contains("the object has no property cornerRadius"));
  frames(6);
  EXPECT_EQ(r->fill.r, 0);
}

TEST_F(Animation, IterationsRepeatFromTheStart) {
  Rect* r = newRect(nullptr, 0, 0, 1, 1);
  int completed = 0;
  transition::to(r, {.time = 100, .x = 10, .iterations = 2, .onComplete = [&] { ++completed; }});
  frames(9);  // 150 ms: half of the second pass
  EXPECT_NEAR(r->x, 5, 1e-9);
  EXPECT_EQ(completed, 0);
  // The second pass ends at 200 ms, frame 12. onComplete belongs to the whole transition, so the
  // end of the first pass must not call it.
  frames(3);
  EXPECT_EQ(r->x, 10);
  EXPECT_EQ(completed, 1);
}

TEST_F(Animation, RemovingTheObjectEndsItsTransitionsQuietly) {
  Group* g = newGroup(nullptr);
  Rect* r = newRect(g, 0, 0, 1, 1);
  int calls = 0;
  auto count = [&] { ++calls; };
  const TransitionHandle moving =
      transition::to(r, {.time = 100, .x = 10, .onComplete = count, .onCancel = count});
  transition::to(
      r, {.time = 100, .delay = 50, .y = 10, .onStart = count, .onComplete = count, .onCancel = count});
  // About 33 ms in, the first transition is moving and the second still waits in its delay, so
  // both states are covered when the parent group goes.
  frames(2);
  g->removeSelf();
  frames(20);
  // Removal is not a cancel: even onCancel stays silent.
  EXPECT_EQ(calls, 0);
  EXPECT_FALSE(moving.isActive());
  EXPECT_EQ(rt.transitions().running(), 0u);
}

TEST_F(Animation, CancelByHandleObjectAndTagCallsOnCancel) {
  Rect* a = newRect(nullptr, 0, 0, 1, 1);
  Rect* b = newRect(nullptr, 0, 0, 1, 1);
  std::string log;
  // Makes a callback that logs its name. The name is captured by copy because the callback
  // outlives this call; the log is shared by reference.
  auto on = [&](std::string what) { return [&log, what] { log += what + " "; }; };
  TransitionHandle h =
      transition::to(a, {.time = 100, .x = 10, .onComplete = on("a1-done"), .onCancel = on("a1")});
  transition::to(a, {.time = 100, .y = 10, .onCancel = on("a2")});
  transition::to(b, {.time = 100, .x = 10, .tag = "fade", .onCancel = on("b1")});
  transition::to(b, {.time = 100, .y = 10, .tag = "other", .onCancel = on("b2")});
  frames(3);
  h.cancel();
  h.cancel();  // once only
  EXPECT_EQ(log, "a1 ");
  EXPECT_NEAR(a->x, 5, 1e-9);  // stays where it was
  // The transition cancelled through its handle is gone already, so only "a2" is added.
  transition::cancel(a);
  transition::cancel("fade");
  EXPECT_EQ(log, "a1 a2 b1 ");
  frames(10);
  EXPECT_EQ(a->x, 5);
  // Its tag is "other", so it runs to the end, and finishing does not call onCancel.
  EXPECT_EQ(b->y, 10);
  EXPECT_EQ(log, "a1 a2 b1 ");
}

TEST_F(Animation, PauseAndResumeByHandleObjectAndTag) {
  Rect* r = newRect(nullptr, 0, 0, 1, 1);
  TransitionHandle h = transition::to(r, {.time = 100, .x = 10, .tag = "t"});
  transition::to(r, {.time = 100, .y = 10});
  frames(3);
  h.pause();
  // Pauses by object, which also meets the transition already paused by its handle.
  transition::pause(r);
  frames(30);
  EXPECT_NEAR(r->x, 5, 1e-9);
  EXPECT_NEAR(r->y, 5, 1e-9);
  // The tag wakes the x motion; the call for the object then wakes the y motion and must not
  // disturb x. Half of each is left, 3 frames.
  transition::resume("t");
  transition::resume(r);
  frames(3);
  EXPECT_EQ(r->x, 10);
  EXPECT_EQ(r->y, 10);
}

TEST_F(Animation, OnCompleteMayChainAndThrowingCallbacksAreReported) {
  Rect* r = newRect(nullptr, 0, 0, 1, 1);
  console::Capture capture;
  transition::to(r, {.time = 50, .x = 10, .onComplete = [r] {
                       // The new transition is made before the throw and must survive it, bringing
                       // x back to 0.
                       transition::to(r, {.time = 50, .x = 0});
                       throw std::runtime_error("bad");
                     }});
  frames(6);
  EXPECT_TRUE(capture.contains("Runtime error in transition: bad"));
  frames(3);
  EXPECT_EQ(r->x, 0);
}

TEST(Easing, EveryFunctionHitsItsEndPoints) {
  const Easing all[] = {easing::linear,     easing::inQuad,     easing::outQuad,     easing::inOutQuad,
                        easing::inCubic,    easing::outCubic,   easing::inOutCubic,  easing::inQuart,
                        easing::outQuart,   easing::inOutQuart, easing::inQuint,     easing::outQuint,
                        easing::inOutQuint, easing::inSine,     easing::outSine,     easing::inOutSine,
                        easing::inExpo,     easing::outExpo,    easing::inOutExpo,   easing::inCirc,
                        easing::outCirc,    easing::inOutCirc,  easing::inBack,      easing::outBack,
                        easing::inOutBack,  easing::inBounce,   easing::outBounce,   easing::inOutBounce,
                        easing::inElastic,  easing::outElastic, easing::inOutElastic};
  // The index is printed on failure, as the table holds no names.
  for (size_t i = 0; i < std::size(all); ++i) {
    EXPECT_NEAR(all[i](0), 0, 1e-9) << i;
    EXPECT_NEAR(all[i](1), 1, 1e-9) << i;
  }
}

TEST(Easing, CurvesHaveTheirShape) {
  EXPECT_DOUBLE_EQ(easing::inQuad(0.5), 0.25);
  EXPECT_DOUBLE_EQ(easing::outQuad(0.5), 0.75);
  // In its first half the curve is 4t³, so 4 x 0.25³ = 0.0625.
  EXPECT_DOUBLE_EQ(easing::inOutCubic(0.25), 0.0625);
  EXPECT_NEAR(easing::inOutSine(0.5), 0.5, 1e-12);
  EXPECT_LT(easing::inBack(0.2), 0);                   // pulls back first
  EXPECT_GT(easing::outBack(0.8), 1);                  // overshoots
  EXPECT_GT(easing::outElastic(0.1), 1);               // springs past the end
  EXPECT_NEAR(easing::outBounce(1 / 2.75), 1, 1e-12);  // the first bounce touches the end
}
