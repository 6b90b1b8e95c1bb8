/*
 * Resolves image paths against the resource folder and estimates text sizes without a font,
 * counting code points and breaking lines by width alone, not between words.
 */
#include "platform/renderer.h"

#include <algorithm>

#include "platform/files.h"

namespace platform {

std::filesystem::path imageFile(const std::string& path) {
  const std::filesystem::path given(path);
  return given.is_absolute() ? given : files::folder(Folder::resource) / given;
}

Size Renderer::measureText(std::string_view text, std::string_view, double fontSize, double wrapWidth) {
  // Without a font: an average glyph of 0.6 em, lines of 1.2 em.
  const double advance = fontSize * 0.6;
  const double lineHeight = fontSize * 1.2;
  double lines = 1;
  double widest = 0;
  double width = 0;
  for (const char c : text) {
    if ((static_cast<unsigned char>(c) & 0xC0) == 0x80) continue;  // a UTF-8 continuation byte
    // At font size 10 a glyph advances 6, so a wrap width of 20 holds three; the fourth would
    // reach 24 and starts a new line.
    if (c == '\n' || (wrapWidth > 0 && width + advance > wrapWidth)) {
      widest = std::max(widest, width);
      width = 0;
      ++lines;
      if (c == '\n') continue;
    }
    width += advance;
  }
  widest = std::max(widest, width);
  return {wrapWidth > 0 ? wrapWidth : widest, lines * lineHeight};
}

}  // namespace platform
