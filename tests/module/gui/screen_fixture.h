#pragma once
#include <string>

#include "data/data.h"
#include "gui_fixture.h"

// A GuiTest on a 480 x 320 screen at display scale 2, with the game's fonts
// and a fresh shared record.
class ScreenTest : public TextGuiTest {
 protected:
  void SetUp() override {
    TextGuiTest::SetUp();
    resetData();
    Data& d = data();
    d.contentWidth = 480;
    d.contentHeight = 320;
    d.scaleN = 2;
    d.resetDisplayInfo();
  }
  void TearDown() override {
    resetData();
    TextGuiTest::TearDown();
  }
  void tap(double x, double y, platform::TouchId id = 1) {
    touch(platform::TouchPhase::Began, x, y, id);
    touch(platform::TouchPhase::Ended, x, y, id);
  }
  // A tap in the middle of an object.
  void tapOn(const platform::DisplayObject& object) {
    const platform::Bounds b = object.contentBounds();
    tap((b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2);
  }
  void key(platform::KeyPhase phase, const std::string& name) {
    rt.input().key({.phase = phase, .keyName = name});
    frames(1);
  }
  // A part's box in the local units of a group that holds it (no rotation).
  static platform::Bounds within(const platform::DisplayObject& frame, const platform::DisplayObject& part) {
    const platform::Bounds b = part.contentBounds();
    const platform::Point topLeft = frame.contentToLocal(b.xMin, b.yMin);
    const platform::Point bottomRight = frame.contentToLocal(b.xMax, b.yMax);
    return {topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
  }
};
