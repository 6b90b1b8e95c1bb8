/*
 * Gives text box tests a fresh runtime with a font of known widths, and helpers to make boxes,
 * step frames, tap and read back the result. Input and drawing take effect when a frame runs, so
 * tap() and drawn() each step one themselves. letters() and revealed() read the box directly and
 * step nothing.
 */
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "module/pixelFont/pixel_font_box.h"
#include "module/pixelFont/synthetic_font.h"
#include "platform/null/null_renderer.h"
#include "platform/runtime.h"
#include "platform/utf8.h"

// A fresh runtime with the synthetic font registered as "test" (height 8,
// line height 10, word spacing 3, letter spacing 0; global caching).
class TextBoxTest : public ::testing::Test {
 protected:
  // Initialised before the constructor body, so the font is registered in the new runtime and not
  // in the previous one.
  platform::Runtime& rt = platform::resetRuntime();

  TextBoxTest() { registerSynthetic("test", pixel_font_box::Caching::Global); }

  static std::shared_ptr<platform::ImageSheet> syntheticSheet() {
    auto sheet = std::make_shared<platform::ImageSheet>();
    sheet->path = "test.png";
    const auto letters = syntheticLetters();
    // Frames follow the order of the charset, so the letter numbered n finds its image at index n
    // - 1.
    for (const char32_t c : syntheticCharset) sheet->frames.push_back({0, 0, letters.at(c).width, 8});
    return sheet;
  }

  static platform::Group* registerSynthetic(const std::string& name, pixel_font_box::Caching caching) {
    return pixel_font_box::newFont(
        name, syntheticSheet(), platform::utf8::encode(syntheticCharset), 8,
        {.caching = caching, .lineHeight = 10, .wordSpacing = 3, .letterSpacing = 0});
  }

  std::unique_ptr<pixel_font_box::TextBox> box(std::string_view text,
                                               pixel_font_box::TextBoxOptions options = {}) {
    return pixel_font_box::newTextBox("test", text, std::move(options));
  }

  void frames(int n) {
    for (int i = 0; i < n; ++i) rt.step();
  }
  void tap(double x, double y, platform::TouchId id = 1) {
    rt.input().touch(platform::TouchPhase::Began, x, y, id);
    rt.input().touch(platform::TouchPhase::Ended, x, y, id);
    frames(1);
  }

  const std::vector<platform::DrawRecord>& drawn() {
    frames(1);
    // The cast holds only while the runtime draws with the null renderer.
    return static_cast<platform::NullRenderer&>(rt.renderer()).lastFrame();
  }

  // Letters of the drawn lines, in drawing order.
  static std::vector<pixel_font_box::LetterSprite*> letters(const pixel_font_box::TextBox& box) {
    std::vector<pixel_font_box::LetterSprite*> out;
    for (const auto& line : box.activeLines)
      for (const auto& letter : line.letters) out.push_back(letter.get());
    return out;
  }
  static int revealed(const pixel_font_box::TextBox& box) {
    int count = 0;
    // Only full opacity counts, so a letter that is still fading in is not yet revealed.
    for (const auto* letter : letters(box)) count += letter->alpha == 1 ? 1 : 0;
    return count;
  }
};
