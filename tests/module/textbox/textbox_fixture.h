#pragma once
#include <algorithm>
#include <string>
#include <vector>

#include "data/data.h"
#include "module/gui/gui_fixture.h"
#include "module/pixelFont/text_box.h"

// The game's fonts and a screen of 480 x 320 content pixels at scale 2
// (240 x 160 layout units); keys and touches are injected one frame each.
class TextboxTest : public TextGuiTest {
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

  void key(platform::KeyPhase phase, std::string name) {
    rt.input().key({.phase = phase, .keyName = std::move(name)});
    frames(1);
  }
  void tap(double x, double y) {
    touch(platform::TouchPhase::Began, x, y);
    touch(platform::TouchPhase::Ended, x, y);
  }
  // Steps until the text's page is fully shown (at most 10 s).
  void revealPage(const pixel_font_box::TextBox& text) {
    for (int i = 0; i < 600 && text.blendingIn; ++i) frames(1);
  }
  static platform::Point centre(const platform::DisplayObject& object) {
    const platform::Bounds b = object.contentBounds();
    return {(b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2};
  }
  int count(const std::string& entry) const { return static_cast<int>(std::ranges::count(log, entry)); }
};
