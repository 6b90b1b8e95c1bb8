/*
 * Turns a font's whole cells into the cropped ink and outline frames that a glyph sheet packs.
 * Cells come from a bitmap font file or from the tiny glyphs, and cutGlyphs takes cell i to be
 * charset character i. It finds one span of rows for the whole set, trims that span to the line
 * height, then crops each cell to its own columns, so the glyphs keep a common baseline.
 */
#include "font_glyphs.h"

#include <algorithm>
#include <cstdio>

#include "charset.h"
#include "glyph_fill.h"
#include "pcf_font.h"
#include "tiny_glyphs.h"

namespace assetgen {

std::optional<GlyphCells> readBitmapFont(const std::filesystem::path& file, std::u32string_view charset,
                                         std::u32string& filled) {
  const auto font = PcfFont::open(file);
  if (!font) return std::nullopt;
  GlyphCells result{charset, {}};
  std::u32string missing;
  for (const char32_t c : charset) {
    auto glyph = font->glyph(c);
    if (!glyph) {
      glyph = drawMissingGlyph(c, *font);
      (glyph ? filled : missing) += c;
    }
    // A blank cell holds the place of a character that cannot be drawn, so the loop runs on and
    // the message names them together.
    result.cells.push_back(glyph.value_or(Bitmap()));
  }
  if (missing.empty()) return result;
  std::fprintf(stderr, "assetgen: %s has no glyph for \"%s\" and none can be drawn\n", file.c_str(),
               toUtf8(missing).c_str());
  return std::nullopt;
}

GlyphCells tinyFontCells(std::u32string_view shortCharset) {
  GlyphCells result{shortCharset, {}};
  for (const char32_t c : shortCharset)
    if (const auto glyph = tinyGlyph(c)) result.cells.push_back(*glyph);
  return result;
}

namespace {

Bitmap::Span usedRows(const GlyphCells& cells) {
  Bitmap::Span rows{1 << 30, -1};
  for (const auto& cell : cells.cells) {
    const auto span = cell.inkRows();
    if (!span.empty()) rows = {std::min(rows.first, span.first), std::max(rows.last, span.last)};
  }
  return rows;
}

// What dropping an edge row of the kept rows costs: the glyphs that draw on
// it, and far more for a glyph that would be left without ink.
int dropCost(const GlyphCells& cells, Bitmap::Span rows, int row) {
  constexpr int blank = 1000;
  int cost = 0;
  for (const auto& cell : cells.cells) {
    if (cell.inkColumns(row).empty()) continue;
    const Bitmap::Span ink = cell.inkRows();
    // The glyph's ink is clipped to the kept rows, as earlier drops may have cut into it. With
    // rows 2 to 8 kept, a glyph inked on rows 1 and 2 has just row 2 left, so dropping that row
    // costs 1000, not 1.
    const bool only = std::max(ink.first, rows.first) == row && std::min(ink.last, rows.last) == row;
    cost += only ? blank : 1;
  }
  return cost;
}

Bitmap::Span trimRows(const GlyphCells& cells, Bitmap::Span rows, int count) {
  while (rows.size() > count) {
    // Costs are worked out afresh after each drop; on a tie the top row goes.
    if (dropCost(cells, rows, rows.first) <= dropCost(cells, rows, rows.last))
      ++rows.first;
    else
      --rows.last;
  }
  return rows;
}

}  // namespace

std::optional<GlyphSet> cutGlyphs(const GlyphCells& cells, GlyphCut cut, int fontHeight, int maxHeight) {
  const int border = cut == GlyphCut::Outlined ? 1 : 0;
  Bitmap::Span rows = usedRows(cells);
  if (maxHeight > 0) rows = trimRows(cells, rows, maxHeight - 2 * border);
  int height = rows.size();
  // The parity row comes from just below the used rows. After trimming, height + 2 * border equals
  // maxHeight, so fits is false and a dropped row cannot come back. Outlined, 7 used rows at font
  // height 12 leave 12 - 7 - 2 = 3, which is odd, so height becomes 8 if it fits.
  const bool fits = maxHeight <= 0 || height + 2 * border < maxHeight;
  if ((fontHeight - height - 2 * border) % 2 != 0 && fits) ++height;

  GlyphSet set;
  for (size_t i = 0; i < cells.cells.size(); ++i) {
    const Bitmap& cell = cells.cells[i];
    const bool space = cells.charset[i] == U' ';
    const Bitmap::Span columns = cell.inkColumns();
    if (!space && columns.empty()) {
      std::fprintf(stderr, "assetgen: the glyph of \"%s\" is blank\n",
                   toUtf8(cells.charset.substr(i, 1)).c_str());
      return std::nullopt;
    }
    const int gap = cut == GlyphCut::TightWithGap ? 1 : 0;
    Bitmap ink = space ? Bitmap(cell.width(), height)
                       : cell.crop(columns.first, rows.first, columns.size() + gap, height);
    if (border == 0) {
      Bitmap noOutline(ink.width(), ink.height());
      set.glyphs.push_back({std::move(ink), std::move(noOutline)});
      continue;
    }
    Bitmap inset(ink.width() + 2, ink.height() + 2);
    inset.draw(ink, 1, 1);
    set.glyphs.push_back({std::move(inset), ink.dilated()});
  }

  const size_t capital = cells.charset.find(U'H');
  if (capital < cells.cells.size()) {
    const auto capRows = cells.cells[capital].inkRows();
    // Counted in frame rows, hence the shift by rows.first and the border: capitals on rows 2 to
    // 10, with rows.first 2 and a border of 1, give 6 - 2 + 1 = 5.
    set.shadeRow = (capRows.first + capRows.last + 1) / 2 - rows.first + border;
  }
  return set;
}

}  // namespace assetgen
