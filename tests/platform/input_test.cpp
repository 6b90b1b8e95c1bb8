/*
 * Checks how queued touches, keys, scrolling and system events reach their listeners. Input calls
 * only queue an event; the next frame delivers it, which is why the helper touch() runs a frame
 * itself. A touch goes to the object holding its focus or, without one, is hit-tested from the top
 * down until a listener returns true. Most tests append to a list of strings and compare the whole
 * list, so an extra or misplaced delivery fails as well as a missing one.
 */
#include "platform/input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/display.h"
#include "runtime_fixture.h"

using namespace platform;

namespace {

// An object's touch log: "began@name" entries, in order of delivery.
struct TouchLog {
  std::vector<std::string> entries;
  // The returned listener refers to this log, so the log has to outlive its use. Passing false for
  // handles makes the listener record the touch and let it go on to whatever lies behind.
  TouchListener listener(DisplayObject* object, const std::string& name, bool handles = true) {
    return [this, object, name, handles](const TouchEvent& e) {
      EXPECT_EQ(e.target, object);
      entries.push_back(std::string(phaseName(e.phase)) + "@" + name);
      return handles;
    };
  }
};

}  // namespace

class Touches : public RuntimeTest {
 protected:
  TouchLog log;
  Rect* watch(Rect* r, const std::string& name, bool handles = true) {
    r->addTouchListener(log.listener(r, name, handles));
    return r;
  }
  // Calls with the same id belong to the same finger, so a test that needs an unrelated touch
  // passes another id.
  void touch(TouchPhase phase, double x, double y, TouchId id = 1) {
    rt.input().touch(phase, x, y, id);
    frames(1);
  }
};

TEST_F(Touches, ReachTheTopMostObjectThatTakesThem) {
  watch(newRect(nullptr, 50, 50, 100, 100), "back");
  Rect* hidden = watch(newRect(nullptr, 50, 50, 20, 20), "hidden");
  hidden->isVisible = false;  // not hit-testable: passed over
  Rect* glass = watch(newRect(nullptr, 50, 50, 20, 20), "glass");
  glass->alpha = 0;
  glass->isHitTestable = true;  // invisible but takes touches
  touch(TouchPhase::Began, 50, 50);
  // This point lies outside the small objects but inside the large one. The glass object handled
  // the beginning without taking the focus, so it has no claim on the end.
  touch(TouchPhase::Ended, 90, 90);  // nobody holds the touch: hit-tested again
  EXPECT_EQ(log.entries, (std::vector<std::string>{"began@glass", "ended@back"}));
}

TEST_F(Touches, UnhandledTouchesGoOnToObjectsBehindAndToGroupsAfterTheirChildren) {
  watch(newRect(nullptr, 0, 0, 10, 10), "under");
  Group* g = newGroup(nullptr);
  // Returns false, so the touch goes on to the group and then, as the group declines too, to the
  // object behind.
  watch(newRect(g, 0, 0, 10, 10), "child", false);
  std::vector<std::string>& entries = log.entries;
  g->addTouchListener([&](const TouchEvent& e) {
    EXPECT_EQ(e.target, g);
    entries.push_back("group");
    return false;
  });
  newRect(g, 100, 100, 10, 10);  // elsewhere in the group: no hit
  touch(TouchPhase::Began, 1, 1);
  EXPECT_EQ(entries, (std::vector<std::string>{"began@child", "group", "began@under"}));
}

TEST_F(Touches, InvisibleGroupsHideTheirChildrenUnlessHitTestable) {
  Group* g = newGroup(nullptr);
  watch(newRect(g, 0, 0, 10, 10), "child");
  g->alpha = 0;
  touch(TouchPhase::Began, 0, 0);
  EXPECT_TRUE(log.entries.empty());
  g->isHitTestable = true;
  // A new id makes this a separate touch, independent of the one that hit nothing.
  touch(TouchPhase::Began, 0, 0, 2);
  EXPECT_EQ(log.entries, (std::vector<std::string>{"began@child"}));
}

TEST_F(Touches, ContainersClipHits) {
  Container* c = newContainer(nullptr, 10, 10);
  watch(newRect(c, 0, 0, 100, 100), "inside");
  // Within the child, which is 100 wide, but outside the container, which is 10 wide.
  touch(TouchPhase::Began, 20, 0);
  EXPECT_TRUE(log.entries.empty());
  touch(TouchPhase::Began, 4, 0, 2);
  EXPECT_EQ(log.entries, (std::vector<std::string>{"began@inside"}));
}

TEST_F(Touches, FingerSlidingOntoAnObjectReachesItWithMoved) {
  watch(newRect(nullptr, 100, 0, 10, 10), "widget");
  // Hits nothing, so no object holds the touch and the move is hit-tested afresh.
  touch(TouchPhase::Began, 0, 0);
  touch(TouchPhase::Moved, 100, 0);
  EXPECT_EQ(log.entries, (std::vector<std::string>{"moved@widget"}));
}

TEST_F(Touches, FocusOwnerGetsEveryLaterPhaseEvenOutsideItsBounds) {
  Rect* button = newRect(nullptr, 0, 0, 10, 10);
  watch(newRect(nullptr, 200, 200, 50, 50), "elsewhere");
  std::vector<std::string> seen;
  button->addTouchListener([&](const TouchEvent& e) {
    // Logs the current x next to the x where the touch began. The second number stays 2 while the
    // finger moves to 210 and 220.
    seen.push_back(std::string(phaseName(e.phase)) + " " + std::to_string(int(e.x)) + "," +
                   std::to_string(int(e.xStart)));
    if (e.phase == TouchPhase::Began) setFocus(button, e.id);
    if (e.phase == TouchPhase::Ended) setFocus(nullptr, e.id);  // gives it up itself: no "cancelled"
    return true;
  });
  touch(TouchPhase::Began, 2, 2, 7);
  EXPECT_EQ(rt.input().focus(7), button);
  // This point lies over the other watched object, which must stay silent as long as the button
  // holds the focus.
  touch(TouchPhase::Moved, 210, 210, 7);
  touch(TouchPhase::Ended, 220, 220, 7);
  EXPECT_EQ(seen, (std::vector<std::string>{"began 2,2", "moved 210,2", "ended 220,2"}));
  EXPECT_TRUE(log.entries.empty());
  EXPECT_EQ(rt.input().focus(7), nullptr);  // the touch is over
  touch(TouchPhase::Began, 210, 210, 7);    // a new touch is hit-tested again
  EXPECT_EQ(log.entries, (std::vector<std::string>{"began@elsewhere"}));
}

TEST_F(Touches, TakingTheFocusSendsCancelledToTheOldOwner) {
  Rect* list = watch(newRect(nullptr, 0, 0, 100, 100), "list");
  Rect* row = newRect(nullptr, 0, 0, 10, 10);
  // The same list that watch() writes to, so the entries of row and list appear in their true
  // order.
  std::vector<std::string>& entries = log.entries;
  row->addTouchListener([&](const TouchEvent& e) {
    entries.push_back(std::string(phaseName(e.phase)) + "@row");
    if (e.phase == TouchPhase::Began) setFocus(row, e.id);
    if (e.phase == TouchPhase::Cancelled) setFocus(nullptr, e.id);  // must not take it from the list
    return true;
  });
  touch(TouchPhase::Began, 0, 0);
  // Called between frames, and the row hears of its loss at once. When it then clears the focus in
  // its own handler, the list has to remain the owner.
  setFocus(list, 1);
  EXPECT_EQ(rt.input().focus(1), list);
  touch(TouchPhase::Moved, 3, 3);
  setFocus(nullptr);  // nobody: the list is told too
  EXPECT_EQ(entries,
            (std::vector<std::string>{"began@row", "cancelled@row", "moved@list", "cancelled@list"}));
  entries.clear();
  touch(TouchPhase::Began, 0, 0);    // the row holds touch 1 again
  touch(TouchPhase::Began, 50, 50);  // its end was lost: the row lets go, the new touch starts afresh
  EXPECT_EQ(entries, (std::vector<std::string>{"began@row", "cancelled@row", "began@list"}));
}

TEST_F(Touches, MultitouchKeepsFocusPerTouch) {
  Rect* left = newRect(nullptr, 0, 0, 10, 10);
  Rect* right = newRect(nullptr, 100, 0, 10, 10);
  std::vector<std::string> seen;
  for (Rect* r : {left, right}) {
    // The loop variable is captured by value, because each listener needs its own rectangle after
    // the loop has ended.
    r->addTouchListener([&seen, r, left](const TouchEvent& e) {
      seen.push_back((r == left ? "L" : "R") + std::to_string(e.id) + std::string(phaseName(e.phase)));
      if (e.phase == TouchPhase::Began) setFocus(r, e.id);
      return true;
    });
  }
  rt.input().touch(TouchPhase::Began, 0, 0, 1);
  rt.input().touch(TouchPhase::Began, 100, 0, 2);
  // The fingers swap places: touch 1 is now over the right rectangle and touch 2 over the left.
  // Each move still goes to the rectangle that took the touch at its beginning. All four events
  // are delivered in one frame, in the order they were queued.
  rt.input().touch(TouchPhase::Moved, 100, 0, 1);
  rt.input().touch(TouchPhase::Moved, 0, 0, 2);
  frames(1);
  EXPECT_EQ(seen, (std::vector<std::string>{"L1began", "R2began", "L1moved", "R2moved"}));
}

TEST_F(Touches, AListenerMayRemoveItsObjectAndThrowingListenersAreReported) {
  watch(newRect(nullptr, 0, 0, 50, 50), "behind", true);
  Group* g = newGroup(nullptr);
  Rect* r = newRect(g, 0, 0, 10, 10);
  int calls = 0;
  r->addTouchListener([&](const TouchEvent& e) {
    ++calls;
    setFocus(r, e.id);
    // Removes the touched object through its parent while its listener is still running. Delivery
    // of this touch ends there: although the listener returns false, the object behind gets no
    // began entry, only the later move.
    g->removeSelf();
    return false;
  });
  r->addTouchListener([&](const TouchEvent&) { return ++calls, true; });  // never reached: the object is gone
  touch(TouchPhase::Began, 0, 0);
  EXPECT_EQ(calls, 1);
  touch(TouchPhase::Moved, 1, 1);  // its focus went with it: hit-tested again
  EXPECT_EQ(log.entries, (std::vector<std::string>{"moved@behind"}));

  console::Capture capture;
  newRect(nullptr, 0, 0, 5, 5)->addTouchListener([](const TouchEvent&) -> bool {
    throw std::logic_error("x");
  });
  // The exception is caught and logged, so frames() returns normally.
  touch(TouchPhase::Began, 0, 0, 3);
  EXPECT_TRUE(capture.contains("Runtime error in touch listener: x"));
}

using Keys = RuntimeTest;

TEST_F(Keys, AConsumedKeyDoesNotReachLaterListeners) {
  std::vector<std::string> seen;
  Subscription first = rt.addKeyListener([&](const KeyEvent& e) {
    seen.push_back("first " + e.keyName + " " + std::string(phaseName(e.phase)));
    // Only escape is consumed. The second listener therefore has no entry for it but does get the
    // "a".
    return e.keyName == "escape";
  });
  Subscription second = rt.addKeyListener([&](const KeyEvent& e) {
    seen.push_back("second " + e.keyName + (e.isShiftDown ? " shift" : "") + " " +
                   std::to_string(e.nativeKeyCode));
    return false;
  });
  rt.input().key({.phase = KeyPhase::Up, .keyName = "escape", .nativeKeyCode = 27});
  rt.input().key({.phase = KeyPhase::Down, .keyName = "a", .isShiftDown = true, .nativeKeyCode = 97});
  frames(1);
  EXPECT_EQ(seen, (std::vector<std::string>{"first escape up", "first a down", "second a shift 97"}));
  second.reset();
  rt.input().key({.keyName = "b"});
  frames(1);
  // Three entries from before plus one from the first listener; the second has been removed.
  EXPECT_EQ(seen.size(), 4u);
}

using Wheel = RuntimeTest;

TEST_F(Wheel, ScrollGoesToTheObjectUnderThePointerThenToTheRuntime) {
  Rect* list = newRect(nullptr, 50, 50, 20, 20);
  std::vector<std::string> seen;
  list->addMouseListener([&](const MouseEvent& e) {
    seen.push_back(e.type + " list " + std::to_string(int(e.scrollY)));
    // Returning true keeps the scroll at (50, 50) from the runtime listener. The one at (5, 5) has
    // no object under it and goes straight there.
    return true;
  });
  Subscription fallback = rt.addMouseListener([&](const MouseEvent& e) {
    seen.push_back(e.type + " runtime " + std::to_string(int(e.x)));
    return false;
  });
  rt.input().scroll(50, 50, 0, -3);
  rt.input().scroll(5, 5, 0, 1);
  frames(1);
  EXPECT_EQ(seen, (std::vector<std::string>{"scroll list -3", "scroll runtime 5"}));
}

using Suspension = RuntimeTest;

TEST_F(Suspension, SuspendStopsTheClockAndTheFrameUntilResume) {
  std::vector<std::string> seen;
  Subscription s = rt.addSystemListener([&](const SystemEvent& e) { seen.emplace_back(typeName(e.type)); });
  int fired = 0;
  timer::performWithDelay(100, [&](const TimerEvent&) { ++fired; });
  // Three frames are about 50 ms, half of the timer's delay. The 100 suspended frames would add
  // some 1667 ms if they counted, so the timer would fire during them. After resuming, 10 more
  // frames add about 167 ms and carry it past 100 ms once.
  frames(3);
  rt.input().system(SystemEventType::ApplicationSuspend);
  frames(1);
  // Read after the frame that handled the suspend event, so the exact comparison below covers only
  // frames that were suspended from the start.
  const double frozen = rt.clock().now();
  EXPECT_TRUE(rt.isSuspended());
  frames(100);
  EXPECT_EQ(rt.clock().now(), frozen);
  EXPECT_EQ(fired, 0);
  rt.input().system(SystemEventType::ApplicationResume);
  frames(10);
  EXPECT_EQ(fired, 1);
  EXPECT_EQ(seen, (std::vector<std::string>{"applicationSuspend", "applicationResume"}));
}
