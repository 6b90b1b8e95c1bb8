/*
 * Sets up a small custom keyboard scene for each test and drives it as a player would, through
 * touches and frames. open() installs callbacks that write into the log, the tap helpers find a
 * key's centre on screen and touch it, and take() hands over what was logged and empties it.
 * pixel() and entry() reach the mode of the keyboard that is currently open, so open() has to come
 * first.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "data/data.h"
#include "module/gui/class_box.h"
#include "module/gui/gui_fixture.h"
#include "module/input/keyboard/keyboard.h"
#include "module/input/keyboard/pixel_keyboard.h"
#include "module/input/keyboard/system_entry.h"
#include "platform/services.h"
#include "platform/utf8.h"

// A 280 x 200 screen at scale 1 with the game's fonts; the keyboard's
// callbacks write into the log.
class KeyboardTest : public TextGuiTest {
 protected:
  void SetUp() override {
    TextGuiTest::SetUp();
    resetData();
    platform::resetServices();
    keyboard::clearTextCache();
    Data& d = data();
    d.contentWidth = 280;
    d.contentHeight = 200;
    d.scaleN = 1;
    d.resetDisplayInfo();
    // The type has to be set before open(); a derived fixture can still replace it after this
    // SetUp.
    d.deviceSettings.keyboardType = "custom";
    services = platform::updateServicesEachFrame(rt);
  }
  void TearDown() override {
    resetData();
    services.reset();
    platform::resetServices();
    TextGuiTest::TearDown();
  }

  // Opens a keyboard with callbacks that log "enter:", "cancel:", "key:" and "remove".
  void open(keyboard::Options options = {}) {
    // The four callbacks are overwritten here, so a test that passes its own in options loses
    // them.
    options.onEnter = [this](const std::string& t) { log.push_back("enter:" + t); };
    options.onCancel = [this](const std::string& t) { log.push_back("cancel:" + t); };
    options.onKeyTouch = [this](const std::string& t) { log.push_back("key:" + t); };
    options.onRemove = [this] { log.push_back("remove"); };
    keyboard::init(std::move(options));
    frames(7);  // the slide-in
  }
  keyboard::PixelKeyboard& pixel() {
    // The cast to a reference throws std::bad_cast when the other mode is open.
    return dynamic_cast<keyboard::PixelKeyboard&>(*keyboard::current()->mode);
  }
  keyboard::SystemEntry& entry() { return dynamic_cast<keyboard::SystemEntry&>(*keyboard::current()->mode); }
  std::string text() { return keyboard::current()->text(); }

  static platform::Point centre(const class_box& box) {
    const platform::Bounds b = box.boxGroup->contentBounds();
    return {(b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2};
  }
  void tap(const class_box& box) {
    const platform::Point at = centre(box);
    touch(platform::TouchPhase::Began, at.x, at.y);
    touch(platform::TouchPhase::Ended, at.x, at.y);
  }
  void tapKey(std::string_view label) {
    // A failed ASSERT leaves just this helper; the calling test runs on.
    class_box* key = pixel().key(label);
    ASSERT_NE(key, nullptr) << label;
    tap(*key);
  }
  void type(std::string_view letters) {
    // Each key is looked up afresh, because a tap can switch the layout.
    for (const std::string& c : platform::utf8::characters(letters)) tapKey(c);
  }
  std::vector<std::string> rowLabels(size_t row) {
    std::vector<std::string> labels;
    // Rows lie 22 apart, so row 2 starts at top + 44; the first key must belong to the top row.
    const double top = pixel().keys.front()->yPosition + 22 * static_cast<double>(row);
    for (const auto& key : pixel().keys)
      if (key->yPosition == top) labels.push_back(key->titleText);
    return labels;
  }
  // The callbacks logged since the last call (sounds left out).
  std::vector<std::string> take() {
    std::vector<std::string> calls;
    for (std::string& entry : std::exchange(log, {}))
      if (!entry.starts_with("sound:")) calls.push_back(std::move(entry));
    return calls;
  }

  platform::Subscription services;
};
