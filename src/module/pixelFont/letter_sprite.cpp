/*
 * Draws one glyph, placed by its left edge and vertical middle, and routes touches through a
 * replaceable handler so the sprite can be reused.
 */
#include "module/pixelFont/letter_sprite.h"

namespace pixel_font_box {

LetterSprite::LetterSprite(std::shared_ptr<const platform::ImageSheet> sheet)
    : SheetFrame(std::move(sheet), 1, 0, 0) {
  anchorX = 0;
  anchorY = 0.5;
}

void LetterSprite::setGlyph(int number) {
  frame = number;
  const platform::ImageSheet::Frame* glyph = sheet ? sheet->frame(number) : nullptr;
  width = glyph ? glyph->width : 0;
  height = glyph ? glyph->height : 0;
  isVisible = glyph != nullptr;
}

void LetterSprite::setTouchHandler(platform::TouchListener handler) {
  touchHandler = std::move(handler);
  // The listener is added once and reads the current handler; adding it on every reuse would run
  // the handler several times per touch.
  if (listening) return;
  listening = true;
  addTouchListener([this](const platform::TouchEvent& event) { return touchHandler && touchHandler(event); });
}

}  // namespace pixel_font_box
