#pragma once
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "bitmap.h"

struct FT_LibraryRec_;
struct FT_FaceRec_;

namespace assetgen {

// A fixed-size bitmap font (PCF, gzip-compressed or not) read through FreeType
// without anti-aliasing. Glyphs come as whole cells: cellHeight rows, the
// baseline below row ascent - 1, as wide as the glyph's advance.
class PcfFont {
 public:
  // Null (and a message on standard error) when the file cannot be read.
  static std::unique_ptr<PcfFont> open(const std::filesystem::path& path);
  ~PcfFont();
  PcfFont(const PcfFont&) = delete;
  PcfFont& operator=(const PcfFont&) = delete;

  const std::string& name() const { return fontName; }
  int cellHeight() const { return height; }
  int ascent() const { return ascentRows; }
  // Nothing when the font has no glyph of its own for the character.
  std::optional<Bitmap> glyph(char32_t character) const;

 private:
  PcfFont() = default;
  FT_LibraryRec_* library = nullptr;
  FT_FaceRec_* face = nullptr;
  std::string fontName;
  int height = 0;
  int ascentRows = 0;
};

}  // namespace assetgen
