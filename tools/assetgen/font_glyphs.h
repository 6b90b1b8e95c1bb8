#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bitmap.h"
#include "glyph_sheet.h"

namespace assetgen {

// Whole glyph cells of one source font, one per charset character.
struct GlyphCells {
  std::u32string_view charset;
  std::vector<Bitmap> cells;
};

// Reads a bitmap font's glyphs for the charset, drawing those it lacks; the
// drawn characters are appended to `filled`. Nothing when the font cannot be
// read or lacks a glyph that cannot be drawn (reported on standard error).
std::optional<GlyphCells> readBitmapFont(const std::filesystem::path& file, std::u32string_view charset,
                                         std::u32string& filled);

// The hand-drawn 3 x 5 glyphs of the short charset, which has no frame for its space.
GlyphCells tinyFontCells(std::u32string_view shortCharset);

enum class GlyphCut {
  Tight,         // each glyph as wide as its ink
  TightWithGap,  // plus one blank column, for fonts laid out without letter spacing
  Outlined,      // tight, grown by a one-pixel outline on every side
};

// Cuts the cells to frames: every glyph keeps the rows that any glyph uses,
// plus one blank row when that makes the frame height's parity match the
// font's height, so glyphs centred on a line land on whole pixels. Frames
// stay within maxHeight (0: no limit), the line height, so the lines of a
// text never overlap: the parity row is left out, and then edge rows are
// dropped, each time the one that fewer glyphs draw on. The space becomes a
// blank frame. Nothing when another glyph has no ink.
std::optional<GlyphSet> cutGlyphs(const GlyphCells& cells, GlyphCut cut, int fontHeight, int maxHeight);

}  // namespace assetgen
