#pragma once
#include <memory>

#include "platform/events.h"
#include "platform/handle.h"
#include "platform/shapes.h"

namespace pixel_font_box {

// One drawn character: a frame of its font's glyph image, with what the text
// box notes on it while it shows it.
class LetterSprite final : public platform::SheetFrame {
 public:
  explicit LetterSprite(std::shared_ptr<const platform::ImageSheet> sheet);

  // Shows glyph `number` at its frame's size; a glyph the image lacks (the
  // space of a short charset) leaves the letter invisible.
  void setGlyph(int number);

  // Touches go to the handler while a box shows the letter; a letter given
  // back to a pool drops it, so another box that takes the letter next never
  // reaches this one's cursor.
  void setTouchHandler(platform::TouchListener handler);
  void clearTouchHandler() { touchHandler = nullptr; }

  double wait = 0;      // reveal steps the letter still holds
  double offsetY = 0;   // its glyph's vertical offset
  int index = 0;        // its line
  int letterCount = 0;  // 1-based count in its drawing, spaces included
  platform::Handle<LetterSprite> previousLetter;

 private:
  platform::TouchListener touchHandler;
  bool listening = false;
};

}  // namespace pixel_font_box
