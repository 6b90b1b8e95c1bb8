#pragma once
#include <algorithm>
#include <string>

#include "module/gui/screen_fixture.h"
#include "module/pixelFont/text_box.h"

// The screen fixture (480 x 320 content pixels at scale 2, the game's fonts)
// with what the dialog tests add.
class TextboxTest : public ScreenTest {
 protected:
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
