// The editing cursor of a text box: it stands after a drawn letter, counted
// in drawn characters, blinks, and moves to a touched letter.
#include "module/pixelFont/text_box.h"
#include "platform/display.h"
#include "platform/timer.h"

namespace pixel_font_box {

namespace {
constexpr double blinkMs = 500;
}

// Runs after each full drawing to put the cursor back beside its letter, because a redraw may have
// moved the letters. The count in cursor->position is what survives; x and y are worked out again.
void TextBox::updateCursor() {
  if (!hasCursor) return;
  LetterSprite* first = nullptr;
  for (const auto& line : activeLines)
    for (const auto& handle : line.letters)
      if (!first) first = handle.get();
  const double leftEdge = -internalWidth / 2;
  // The same height a letter with offset 0 gets on the first line, so the cursor of an empty text
  // does not jump when typing starts.
  const double firstLine = -internalHeight / 2 + fontHeight / 2;
  if (!cursor) {
    if (first)
      makeCursor(first->x + first->width - 1, first->y, 1);
    else
      makeCursor(leftEdge, firstLine, 0);
  }
  if (!first) return placeCursor(leftEdge, firstLine, 0);
  // Each letter is offered to setCursor, which acts on the one whose number matches the position.
  for (const auto& line : activeLines)
    for (const auto& handle : line.letters)
      if (LetterSprite* letter = handle.get()) setCursor(*letter);
}

void TextBox::makeCursor(double x, double y, int position) {
  platform::Rect* rect = platform::newRect(container.get(), x, y, 1, 16);
  rect->anchorX = 0;
  rect->anchorY = 0.5;
  rect->fill =
      cursorColor ? platform::Color{cursorColor->r, cursorColor->g, cursorColor->b, 1} : platform::Color{};
  cursor = TextCursor{rect, position};
  cursorBlinker = platform::timer::performWithDelay(blinkMs,
                                                    [this](const platform::TimerEvent&) {
                                                      if (!cursor || !cursor->rect) return;
                                                      // A touch makes the cursor visible and this skips
                                                      // one tick, so it stays visible for at least one
                                                      // whole blink interval afterwards.
                                                      if (cursorTouched)
                                                        cursorTouched = false;
                                                      else
                                                        cursor->rect->alpha = cursor->rect->alpha > 0 ? 0 : 1;
                                                    },
                                                    {.iterations = 0, .owner = rect});
}

void TextBox::placeCursor(double x, double y, int position) {
  if (!cursor || !cursor->rect) return;
  cursor->rect->x = x;
  cursor->rect->y = y;
  cursor->position = position;
}

// The cursor covers the letter's last pixel column: a letter at x 20 and 6 wide puts it at 25.
// Position 0 has no letter before it, so it takes the first letter's left edge.
void TextBox::setCursor(LetterSprite& letter) {
  if (!cursor || !cursor->rect) return;
  if (cursor->position == letter.letterCount)
    placeCursor(letter.x + letter.width - 1, letter.y, cursor->position);
  else if (cursor->position == 0 && letter.letterCount == 1)
    placeCursor(letter.x, letter.y, 0);
  cursor->rect->toFront();
}

bool TextBox::touchLetter(LetterSprite& letter, const platform::TouchEvent& event) {
  if (!cursor || !cursor->rect) return true;
  cursor->rect->alpha = 1;
  cursorTouched = true;
  // Touches come in content coordinates, so the letter's middle is converted before the
  // comparison. Touching the left half of letter 5 gives position 4, the right half position 5.
  // Before the first letter there is no previous one, and the cursor stands at the letter's own x.
  const double middle = letter.localToContent(letter.width / 2, 0).x;
  if (event.x < middle) {
    const LetterSprite* previous = letter.previousLetter.get();
    placeCursor(previous ? previous->x + previous->width - 1 : letter.x, letter.y, letter.letterCount - 1);
  } else {
    placeCursor(letter.x + letter.width - 1, letter.y, letter.letterCount);
  }
  return true;
}

}  // namespace pixel_font_box
