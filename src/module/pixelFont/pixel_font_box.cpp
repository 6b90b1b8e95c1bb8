/*
 * Keeps one set of markup words for the whole program and builds text boxes by font name. A box
 * reads the words each time it lays its text out, so a changed word reaches an existing box at its
 * next setText.
 */
#include "module/pixelFont/pixel_font_box.h"

#include "platform/console.h"
#include "platform/utf8.h"

namespace pixel_font_box {

namespace {

MarkupWords& words() {
  static MarkupWords current;
  return current;
}

}  // namespace

// A kind other than these three leaves the words as they were.
void setTextIndicator(std::string_view kind, std::string_view word) {
  std::u32string decoded = platform::utf8::decode(word);
  if (kind == "span") {
    words().span = std::move(decoded);
  } else if (kind == "color") {
    words().color = std::move(decoded);
  } else if (kind == "wait") {
    words().wait = std::move(decoded);
  }
}

const MarkupWords& markupWords() {
  return words();
}

std::unique_ptr<TextBox> newTextBox(std::string_view fontName, std::string_view text,
                                    TextBoxOptions options) {
  auto font = findFont(fontName);
  if (!font) {
    platform::console::print("pixel_font_box: the font \"" + std::string(fontName) + "\" is not registered");
    // The empty record keeps the requested name, so fontName() still returns it.
    font = std::make_shared<FontRecord>();
    font->name = fontName;
  }
  return std::make_unique<TextBox>(std::move(font), text, std::move(options));
}

}  // namespace pixel_font_box
