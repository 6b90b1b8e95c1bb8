#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "module/pixelFont/text_layout.h"
#include "platform/display_object.h"
#include "platform/handle.h"
#include "platform/shapes.h"

// The font registry of the bitmap-font text module.
namespace pixel_font_box {

// Where a text box keeps the letters it does not show: in the font's shared
// pool (Global), in the box (Local), or nowhere (None: made and removed).
enum class Caching { None, Global, Local };

// Overrides of one character's letter record.
struct LetterMetric {
  std::optional<double> width{};
  std::optional<double> y{};
};

struct FontOptions {
  Caching caching = Caching::None;
  std::optional<double> lineHeight{};  // default: the height
  double wordSpacing = 5;
  double letterSpacing = 0;
  std::map<char32_t, LetterMetric> letterMetrics{};
};

// One registered font. The glyph image's frames are its glyph rectangles:
// frame i draws the charset's character i.
struct FontRecord {
  std::string name;
  std::shared_ptr<const platform::ImageSheet> imageSheet;
  double height = 0;
  double lineHeight = 0;
  double wordSpacing = 5;
  double letterSpacing = 0;
  LetterData letterData;
  int letterNum = 0;
  Caching caching = Caching::None;
  // Global caching: the hidden group that pools the letters no box shows.
  platform::Handle<platform::Group> cachingGroup;
};

// Registers a font under its name (replacing an earlier one). A character that
// stands twice keeps its later position. Returns the pool group for global caching.
platform::Group* newFont(std::string name, std::shared_ptr<const platform::ImageSheet> imageSheet,
                         std::string_view charset, double height, const FontOptions& options = {});
// The registered font, or null.
std::shared_ptr<FontRecord> findFont(std::string_view name);
// Removes the pooled letters of a font with global caching; letters on screen stay.
void clearCache(std::string_view name);
// The font's pool group, made again (hidden, on the stage) when it has gone
// with its runtime.
platform::Group& cachingGroup(FontRecord& font);

}  // namespace pixel_font_box
