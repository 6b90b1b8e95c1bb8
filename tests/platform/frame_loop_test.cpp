/*
 * Checks the order of work within a frame, the clocks, and the wait between frames. The tests on
 * the runtime fixture queue input or register callbacks, then call frames(n) to run that many
 * frames on a manual clock, which makes the results exact. The last two tests use real time and
 * therefore check bounds only.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/display.h"
#include "platform/idle_work.h"
#include "platform/null/null_renderer.h"
#include "runtime_fixture.h"

using namespace platform;

using FrameLoop = RuntimeTest;

TEST_F(FrameLoop, RunsInputListenersTimersTransitionsThenRenders) {
  std::string order;
  Rect* r = newRect(nullptr, 0, 0, 1, 1);
  // The comma expression appends to the log and then yields true, which marks the touch as
  // handled.
  r->addTouchListener([&](const TouchEvent&) { return order += "input ", true; });
  Subscription frame = rt.addFrameListener([&](const FrameEvent&) { order += "frame "; });
  timer::performWithDelay(0, [&](const TimerEvent&) { order += "timer "; });
  // With a time of 0 the transition completes in the first frame, as does the timer with no delay.
  transition::to(r, {.time = 0, .x = 5, .onComplete = [&] { order += "transition "; }});
  auto& renderer = static_cast<NullRenderer&>(rt.renderer());
  rt.input().touch(TouchPhase::Began, 0, 0);
  frames(1);
  EXPECT_EQ(order, "input frame timer transition ");
  ASSERT_EQ(renderer.framesRendered(), 1);
  EXPECT_EQ(renderer.lastFrame().at(0).position.x, 5);  // drawn after the transition moved it
}

TEST_F(FrameLoop, ManualClockAdvancesExactlyOneSixtiethPerFrame) {
  frames(60);
  // 60 steps of 1000/60 ms must give exactly 1000, with no rounding drift. A single step has no
  // exact binary value, hence the tolerance below.
  EXPECT_EQ(rt.clock().now(), 1000);
  EXPECT_EQ(rt.clock().frames(), 60);
  EXPECT_NEAR(rt.clock().delta(), 1000.0 / 60, 1e-9);
}

TEST_F(FrameLoop, FrameListenersRunInCreationOrderAndNewOnesStartNextFrame) {
  std::vector<std::string> seen;
  Subscription late;
  Subscription first = rt.addFrameListener([&](const FrameEvent& e) {
    seen.push_back("first " + std::to_string(e.frame));
    // Added while frame 1 is being delivered, so its first call comes in frame 2, after the older
    // listeners.
    if (e.frame == 1)
      late = rt.addFrameListener(
          [&](const FrameEvent& f) { seen.push_back("late " + std::to_string(f.frame)); });
  });
  Subscription second = rt.addFrameListener([&](const FrameEvent& e) {
    seen.push_back("second " + std::to_string(e.frame));
    if (e.frame == 2) first.reset();  // removed: not called again
  });
  frames(3);
  EXPECT_EQ(seen, (std::vector<std::string>{"first 1", "second 1", "first 2", "second 2", "late 2",
                                            "second 3", "late 3"}));
}

TEST_F(FrameLoop, AListenerMayRemoveItselfAndAThrowIsReported) {
  console::Capture capture;
  int calls = 0;
  Subscription self;
  // Declared before it is assigned so that the listener can capture it and drop its own
  // subscription while running. The throw comes after that, and the two later frames must not call
  // it again.
  self = rt.addFrameListener([&](const FrameEvent&) {
    ++calls;
    self.reset();
    throw std::runtime_error("listener failed");
  });
  frames(3);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(capture.count("Runtime error in frame listener: listener failed"), 1u);
}

TEST(FrameWait, LetsIdleWorkRunUntilTheDeadlineAndSleepsWithoutIt) {
  using namespace std::chrono;
  std::vector<milliseconds> given;
  bool busy = true;
  const Subscription work = addIdleWork([&](milliseconds most) {
    given.push_back(most);
    // Using half of the offered time forces another call: of 30 ms about 15 are slept, so the next
    // offer is at most about 15.
    if (busy) std::this_thread::sleep_for(most / 2);
    return busy;
  });
  const auto deadline = steady_clock::now() + milliseconds(30);
  idleUntil(deadline);
  EXPECT_GE(steady_clock::now(), deadline);
  ASSERT_GE(given.size(), 2u) << "called again while time was left";
  EXPECT_LE(given.front(), milliseconds(30));
  EXPECT_LT(given.back(), given.front()) << "given only the time left";

  // Work with nothing to wait for leaves a plain sleep.
  busy = false;
  given.clear();
  idleUntil(steady_clock::now() + milliseconds(20));
  // One call returning false is enough to stop asking for the rest of the wait.
  EXPECT_EQ(given.size(), 1u);
}

TEST(WallClock, MovesOnWithRealTimeButNeverMoreThanTheCap) {
  Clock clock(Clock::Mode::Wall);
  clock.tick();
  EXPECT_GE(clock.delta(), 0);
  EXPECT_LE(clock.delta(), Clock::maxFrameMs);
  EXPECT_EQ(clock.frames(), 1);
}
