#pragma once
#include <string>
#include <vector>

#include "bitmap.h"
#include "canvas.h"

namespace assetgen {

// The glyphs of one glyph layout, each the size of its frame: `ink` is the
// glyph, `outline` its dark border (blank for fonts without one).
struct GlyphSet {
  struct Glyph {
    Bitmap ink;
    Bitmap outline;
  };
  std::vector<Glyph> glyphs;
  // First row of the lower half of the capitals, where shaded styles darken.
  int shadeRow = 0;
};

struct Frame {
  int x = 0, y = 0, width = 0, height = 0;
};

// Where each glyph lies in its image; frame i belongs to charset position i + 1.
struct GlyphSheet {
  std::vector<Frame> frames;
  int width = 0;
  int height = 0;
};

// Places the glyphs in rows, left to right, one blank pixel apart, on a sheet
// of the given width and at least minHeight high.
GlyphSheet packGlyphs(const GlyphSet& set, int width, int minHeight = 0);

// The glyph data file the client reads: the frames and the sheet size.
std::string glyphSheetJson(const GlyphSheet& sheet);

enum class GlyphStyle {
  White,   // white glyph; outlines, if any, black
  Shaded,  // as White, the lower half of each glyph light grey
  Ink,     // dark glyph, for text on the light message boxes
};

Canvas paintGlyphs(const GlyphSheet& sheet, const GlyphSet& set, GlyphStyle style);

}  // namespace assetgen
