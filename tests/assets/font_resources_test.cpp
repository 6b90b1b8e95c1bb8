// The generated glyph images and glyph data of every registered font.
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "assets/resource_images.h"
#include "module/pixelFont/call_fonts.h"
#include "platform/json.h"

namespace {

const std::string folder = std::string(VEXMORA_RESOURCE_DIR) + "/module/pixelFont/";

using resource_images::Pixels;
using resource_images::readPng;

std::optional<Json> readJson(const std::string& path) {
  std::ifstream file(path);
  std::stringstream text;
  text << file.rdbuf();
  return json::parse(text.str());
}

struct Rect {
  int x, y, width, height;
};

bool inside(const Rect& r, const Pixels& image) {
  return r.x >= 0 && r.y >= 0 && r.width > 0 && r.height > 0 && r.x + r.width <= image.width &&
         r.y + r.height <= image.height;
}

bool hasInk(const Rect& r, const Pixels& image) {
  for (int y = r.y; y < r.y + r.height; ++y)
    for (int x = r.x; x < r.x + r.width; ++x)
      if (image.rgba[(static_cast<size_t>(y) * image.width + x) * 4 + 3] != 0) return true;
  return false;
}

TEST(FontResources, EveryFontHasItsImageAndGlyphData) {
  for (const auto& font : call_fonts::fonts) {
    SCOPED_TRACE(std::string(font.name));
    const auto image = readPng(folder + std::string(font.name) + ".png");
    const auto data = readJson(folder + std::string(font.glyphData) + ".json");
    ASSERT_TRUE(image) << "no readable glyph image";
    ASSERT_TRUE(data) << "no readable glyph data";
    EXPECT_EQ(json::getInt(*data, "sheetContentWidth"), image->width);
    EXPECT_EQ(json::getInt(*data, "sheetContentHeight"), image->height);

    const auto frames = json::getArray(*data, "frames");
    const bool full = font.charset == call_fonts::Charset::Full;
    ASSERT_EQ(frames.size(), full ? 301u : 36u);
    for (size_t i = 0; i < frames.size(); ++i) {
      const Rect r{static_cast<int>(json::getInt(frames[i], "x", -1)),
                   static_cast<int>(json::getInt(frames[i], "y", -1)),
                   static_cast<int>(json::getInt(frames[i], "width")),
                   static_cast<int>(json::getInt(frames[i], "height"))};
      ASSERT_TRUE(inside(r, *image)) << "frame " << i + 1 << " lies outside the image";
      const bool space = full && i + 1 == 301;
      EXPECT_EQ(hasInk(r, *image), !space) << "frame " << i + 1;
    }
  }
}

// The message boxes are light, so the fonts made for them draw dark; every
// other font is white for its text colour to tint.
TEST(FontResources, BoxFontsAreDarkAndTheOthersWhite) {
  for (const auto& font : call_fonts::fonts) {
    SCOPED_TRACE(std::string(font.name));
    const auto image = readPng(folder + std::string(font.name) + ".png");
    ASSERT_TRUE(image);
    int brightest = 0;
    for (size_t i = 0; i < image->rgba.size(); i += 4)
      if (image->rgba[i + 3] != 0) brightest = std::max<int>(brightest, image->rgba[i]);
    const bool box = std::string_view(font.name).ends_with("_box");
    EXPECT_EQ(brightest < 100, box);
  }
}

// Lines of a text stand lineHeight apart: a taller glyph frame would lay its
// outline over the line below. The two tiny fonts are the exception their
// line height of 4 makes; no screen sets text in them.
TEST(FontResources, GlyphFramesFitTheirFontsLineHeight) {
  for (const auto& font : call_fonts::fonts) {
    if (font.charset == call_fonts::Charset::Short) continue;
    SCOPED_TRACE(std::string(font.name));
    const auto data = readJson(folder + std::string(font.glyphData) + ".json");
    ASSERT_TRUE(data);
    for (const Json& frame : json::getArray(*data, "frames"))
      ASSERT_LE(json::getInt(frame, "height"), font.lineHeight);
  }
}

}  // namespace
