/*
 * Checks when timers fire, in what order, and what stops them. The tests make timers and then step
 * simulated time with frames(), where 60 frames are one second, so nothing waits for the real
 * clock. A timer fires in the first frame that reaches its due time, and delays shorter than a
 * frame still keep their order within it.
 */
#include "platform/timer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/display.h"
#include "runtime_fixture.h"

using namespace platform;

using Timing = RuntimeTest;

// With iterations 0 the timer repeats without end and its handle stays active after three firings.
TEST_F(Timing, RepeatingTimerFiresOncePerPeriodWithItsOwnCount) {
  std::vector<int> counts;
  std::vector<double> times;
  const TimerHandle t = timer::performWithDelay(1000,
                                                [&](const TimerEvent& e) {
                                                  counts.push_back(e.count);
                                                  times.push_back(e.time);
                                                },
                                                {.iterations = 0});
  frames(180);  // three simulated seconds
  EXPECT_EQ(counts, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(times, (std::vector<double>{1000, 2000, 3000}));
  EXPECT_TRUE(t.isActive());
  EXPECT_EQ(t.count(), 3);
}

TEST_F(Timing, OneShotFiresOnceAndFixedIterationsStop) {
  int once = 0;
  int thrice = 0;
  const TimerHandle a = timer::performWithDelay(100, [&](const TimerEvent&) { ++once; });
  timer::performWithDelay(50, [&](const TimerEvent&) { ++thrice; }, {.iterations = 3});
  // One second is well past the 100 ms and the 3 x 50 ms, so extra firings would show. Finished
  // timers must also leave the pending list.
  frames(60);
  EXPECT_EQ(once, 1);
  EXPECT_EQ(thrice, 3);
  EXPECT_FALSE(a.isActive());
  EXPECT_EQ(rt.timers().pending(), 0u);
}

TEST_F(Timing, CallbackCancelsItselfOrAnother) {
  int selfCount = 0;
  int otherCount = 0;
  TimerHandle other;
  timer::performWithDelay(500,
                          [&](const TimerEvent& e) {
                            ++selfCount;
                            if (e.count == 2) {
                              e.source.cancel();
                              other.cancel();
                            }
                          },
                          {.iterations = 0});
  // Due in the same frame as the second firing above, and made later.
  other = timer::performWithDelay(1000, [&](const TimerEvent&) { ++otherCount; }, {.iterations = -1});
  // The first timer fires at 500 and 1000 ms and cancels both in that second call. Running on to 5
  // seconds would reveal a firing after the cancel.
  frames(300);
  EXPECT_EQ(selfCount, 2);
  EXPECT_EQ(otherCount, 0);  // cancelled before its turn in the frame it was due
}

TEST_F(Timing, SameFrameTimersFireByDueTimeThenCreationOrder) {
  std::string order;
  frames(1);
  // All four delays end within one frame of about 16.7 ms. They are made out of order, so a list
  // run merely in creation order would put "late" first.
  timer::performWithDelay(10, [&](const TimerEvent&) { order += "late "; });
  timer::performWithDelay(2, [&](const TimerEvent&) { order += "2ms "; });
  timer::performWithDelay(1, [&](const TimerEvent&) { order += "1ms-a "; });
  timer::performWithDelay(1, [&](const TimerEvent&) {
    order += "1ms-b ";
    // Even a delay of 0 waits for the next frame when made inside a callback, so a callback that
    // keeps making such timers cannot hold up the frame.
    timer::performWithDelay(0, [&](const TimerEvent&) { order += "next-frame "; });
  });
  frames(1);
  EXPECT_EQ(order, "1ms-a 1ms-b 2ms late ");
  frames(1);
  EXPECT_EQ(order, "1ms-a 1ms-b 2ms late next-frame ");
}

TEST_F(Timing, PauseKeepsTheRemainingTime) {
  int fired = 0;
  TimerHandle t = timer::performWithDelay(500, [&](const TimerEvent&) { ++fired; });
  frames(15);  // 250 ms in
  t.pause();
  EXPECT_TRUE(t.isPaused());
  frames(60);
  EXPECT_EQ(fired, 0);
  t.resume();
  // 250 of the 500 ms are left, which is 15 frames. The 60 paused frames must not count, so 14 are
  // still too few.
  frames(14);
  EXPECT_EQ(fired, 0);
  frames(1);  // 250 ms after the resume
  EXPECT_EQ(fired, 1);
}

TEST_F(Timing, ScopedTimerAndRemovedOwnerStopWithoutCallingBack) {
  int scopedFired = 0;
  int ownedFired = 0;
  {
    // The handle turns into a ScopedTimer, whose end of scope cancels the timer.
    ScopedTimer scoped = timer::performWithDelay(100, [&](const TimerEvent&) { ++scopedFired; });
  }
  Group* owner = newGroup(nullptr);
  timer::performWithDelay(100, [&](const TimerEvent&) { ++ownedFired; }, {.owner = owner});
  owner->removeSelf();
  Group* other = newGroup(nullptr);
  const TimerHandle byOwner =
      timer::performWithDelay(100, [&](const TimerEvent&) { ++ownedFired; }, {.owner = other});
  // Cancels by owner while the group still exists, unlike the removal above.
  timer::cancel(other);
  EXPECT_FALSE(byOwner.isActive());
  frames(30);
  EXPECT_EQ(scopedFired, 0);
  EXPECT_EQ(ownedFired, 0);
  EXPECT_EQ(rt.timers().pending(), 0u);
}

TEST_F(Timing, ThrowingCallbackIsReportedAndTheLoopGoesOn) {
  console::Capture capture;
  int fired = 0;
  timer::performWithDelay(10, [](const TimerEvent&) { throw std::runtime_error("boom"); });
  // Due at the same time as the throwing timer but made later, so it runs after the exception.
  timer::performWithDelay(10, [&](const TimerEvent&) { ++fired; });
  frames(2);
  EXPECT_EQ(fired, 1);
  EXPECT_TRUE(capture.contains("Runtime error in timer: boom"));
}
