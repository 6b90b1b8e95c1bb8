// The popup and the status box drawn headless by SDL over a white screen,
// checked at chosen pixels of the saved frame.
#include <algorithm>
#include <cstdlib>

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
