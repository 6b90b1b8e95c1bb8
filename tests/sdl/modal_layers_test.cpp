// The popup and the status box drawn headless by SDL over a white screen,
// checked at chosen pixels of the saved frame.
#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>
#include <utility>

#include "data/data.h"
#include "module/gui/class_popup.h"
#include "module/pixelFont/call_fonts.h"
#include "module/popups/infobox.h"
#include "platform/display.h"
#include "shot_fixture.h"

class ModalLayersShot : public ShotScene {
 protected:
  void SetUp() override {
    startShot(280, 200, 1, 1);
    call_fonts::load();
    platform::Rect* white = platform::newRect(nullptr, 0, 0, 280, 200);
    white->anchorX = white->anchorY = 0;
  }
  void TearDown() override {
    resetData();
    ShotScene::TearDown();
  }
  static bool near(Rgb a, Rgb b) {
    return std::abs(a.r - b.r) <= 2 && std::abs(a.g - b.g) <= 2 && std::abs(a.b - b.b) <= 2;
  }
};

TEST_F(ModalLayersShot, APopupDimsTheScreenUnderItsBluePanel) {
  const auto popup = class_popup::create({.centerButtonText = "OK"});
  capture("popup");
  // The panel spans 65 to 215 and 40 to 120; around it the screen is dimmed to 0.2.
  EXPECT_TRUE(near(pixel(10, 10), {51, 51, 51}));
  EXPECT_TRUE(near(pixel(66, 80), {63, 111, 178})) << "the panel's blue between frame and content";
  EXPECT_TRUE(near(pixel(140, 50), {255, 255, 255})) << "the white title strip";
  EXPECT_TRUE(near(pixel(70, 80), {63, 111, 178})) << "no message: the empty panel";
  EXPECT_TRUE(near(pixel(100, 110), {70, 160, 64})) << "the green centre button";
}

TEST_F(ModalLayersShot, TheConnectingBoxFillsItsBarOverAHalfDarkScreen) {
  const auto box = infobox::create({.text = "CONNECTING"});
  frames(12);  // 200 ms: 8 segments
  capture("connecting");
  // The box's centre is at (140, 95); its bar starts 34 to the left, 8 down.
  EXPECT_TRUE(near(pixel(10, 10), {128, 128, 128}));
  EXPECT_TRUE(near(pixel(107, 104), {70, 160, 64})) << "the first segment";
  EXPECT_TRUE(near(pixel(170, 104), {34, 64, 110})) << "the empty end of the bar";
}

// Outlined lines stacked at their line heights: the third line keeps off the
// main line's letters ("ERROR", not "FRROR"), with a row free of text between.
TEST_F(ModalLayersShot, TheMainLineKeepsItsBottomRowAboveTheThirdLine) {
  // White is the letters' ink; the outline and the box are darker.
  constexpr int left = 60, right = 220, top = 100, bottom = 160;
  const auto ink = [this](const std::string& lower3, const char* name) {
    const auto box = infobox::create(
        {.modus = InfoboxModus::reconnect, .text = "SERVER CONNECTION ERROR", .textLower3 = lower3});
    capture(name);
    box->remove();
    std::set<std::pair<int, int>> found;  // (y, x)
    for (int y = top; y < bottom; ++y)
      for (int x = left; x < right; ++x)
        if (pixel(x, y).r > 200) found.emplace(y, x);
    return found;
  };
  const auto mainLine = ink("", "main");
  ASSERT_FALSE(mainLine.empty());
  const auto both = ink("Please try again later.", "both");
  for (const auto& [y, x] : mainLine)
    EXPECT_TRUE(both.contains({y, x})) << "main line ink lost at " << x << "," << y;
  const int mainBottom = mainLine.rbegin()->first;
  const auto third = both.upper_bound({mainBottom, right});
  ASSERT_NE(third, both.end());
  EXPECT_GE(third->first - mainBottom, 2) << "no clear row between the lines";
}
