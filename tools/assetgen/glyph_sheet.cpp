/*
 * Lays glyphs out on a sheet, writes their frames as JSON and paints them, with frame i belonging
 * to glyph i throughout.
 */
#include "glyph_sheet.h"

#include <algorithm>

namespace assetgen {

GlyphSheet packGlyphs(const GlyphSet& set, int width, int minHeight) {
  GlyphSheet sheet;
  sheet.width = width;
  int x = 0;
  int y = 0;
  int rowHeight = 0;
  for (const auto& glyph : set.glyphs) {
    const Frame size{0, 0, glyph.ink.width(), glyph.ink.height()};
    // On a sheet 32 wide, glyphs 10 wide start at 0, 11 and 22; the third ends exactly at the edge
    // and fits, and the fourth, at 33, wraps. The x > 0 test keeps a glyph wider than the sheet
    // from leaving an empty row above itself.
    if (x > 0 && x + size.width > width) {
      x = 0;
      y += rowHeight + 1;
      rowHeight = 0;
    }
    sheet.frames.push_back({x, y, size.width, size.height});
    x += size.width + 1;
    rowHeight = std::max(rowHeight, size.height);
  }
  // y is the top of the last row, whose height has not been added yet.
  sheet.height = std::max(minHeight, y + rowHeight);
  return sheet;
}

std::string glyphSheetJson(const GlyphSheet& sheet) {
  std::string json = "{\"frames\":[";
  for (size_t i = 0; i < sheet.frames.size(); ++i) {
    const Frame& f = sheet.frames[i];
    if (i > 0) json += ",";
    json += "\n{\"x\":" + std::to_string(f.x) + ",\"y\":" + std::to_string(f.y) +
            ",\"width\":" + std::to_string(f.width) + ",\"height\":" + std::to_string(f.height) + "}";
  }
  json += "],\n\"sheetContentWidth\":" + std::to_string(sheet.width) +
          ",\"sheetContentHeight\":" + std::to_string(sheet.height) + "}\n";
  return json;
}

Canvas paintGlyphs(const GlyphSheet& sheet, const GlyphSet& set, GlyphStyle style) {
  constexpr Rgba shade{190, 190, 190, 255};
  constexpr Rgba ink{48, 48, 64, 255};
  Canvas canvas(sheet.width, sheet.height);
  for (size_t i = 0; i < set.glyphs.size() && i < sheet.frames.size(); ++i) {
    const auto& glyph = set.glyphs[i];
    const Frame& frame = sheet.frames[i];
    for (int y = 0; y < frame.height; ++y) {
      // The shade test uses the row within the frame, not the sheet, so glyphs in each sheet row
      // darken at the same height.
      const Rgba light = style == GlyphStyle::Ink                           ? ink
                         : style == GlyphStyle::Shaded && y >= set.shadeRow ? shade
                                                                            : white;
      for (int x = 0; x < frame.width; ++x) {
        // Ink is tested first because the outline bitmap may cover the glyph's own pixels too,
        // which would otherwise turn black.
        if (glyph.ink.at(x, y))
          canvas.set(frame.x + x, frame.y + y, light);
        else if (glyph.outline.at(x, y))
          canvas.set(frame.x + x, frame.y + y, black);
      }
    }
  }
  return canvas;
}

}  // namespace assetgen
