/*
 * Opens a bitmap font through FreeType and copies single characters into cells of one common
 * height. The font object owns the library and the face from open until its destructor. Each glyph
 * call renders into the face's one glyph slot, so the pixels are copied out before returning.
 */
#include "pcf_font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdio>

namespace assetgen {

std::unique_ptr<PcfFont> PcfFont::open(const std::filesystem::path& path) {
  std::unique_ptr<PcfFont> font(new PcfFont);
  std::string name = path.filename().string();
  // Cuts at the first dot, so "small.pcf.gz" gives "small".
  font->fontName = name.substr(0, name.find('.'));
  if (FT_Init_FreeType(&font->library) != 0 ||
      FT_New_Face(font->library, path.c_str(), 0, &font->face) != 0 || font->face->num_fixed_sizes < 1 ||
      FT_Select_Size(font->face, 0) != 0) {
    std::fprintf(stderr, "assetgen: cannot read the bitmap font %s\n", path.c_str());
    return nullptr;
  }
  const FT_Size_Metrics& metrics = font->face->size->metrics;
  // FreeType gives these metrics in 1/64 pixel, hence the shift by 6.
  font->ascentRows = static_cast<int>(metrics.ascender >> 6);
  font->height = static_cast<int>((metrics.ascender - metrics.descender) >> 6);
  return font;
}

PcfFont::~PcfFont() {
  // The face must go first, because closing the library frees its faces too.
  if (face) FT_Done_Face(face);
  if (library) FT_Done_FreeType(library);
}

std::optional<Bitmap> PcfFont::glyph(char32_t character) const {
  if (FT_Get_Char_Index(face, character) == 0 ||
      FT_Load_Char(face, character, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME) != 0)
    return std::nullopt;
  const FT_GlyphSlot slot = face->glyph;
  const FT_Bitmap& source = slot->bitmap;
  if (source.pixel_mode != FT_PIXEL_MODE_MONO) return std::nullopt;
  const int left = slot->bitmap_left;
  const int top = ascentRows - slot->bitmap_top;
  const int advance = static_cast<int>(slot->advance.x >> 6);
  Bitmap cell(std::max(advance, left + static_cast<int>(source.width)), height);
  for (unsigned row = 0; row < source.rows; ++row) {
    const unsigned char* bits = source.buffer + static_cast<ptrdiff_t>(row) * source.pitch;
    for (unsigned col = 0; col < source.width; ++col)
      if ((bits[col / 8] >> (7 - col % 8)) & 1)
        cell.set(left + static_cast<int>(col), top + static_cast<int>(row));
  }
  return cell;
}

}  // namespace assetgen
