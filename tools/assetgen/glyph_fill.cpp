#include "glyph_fill.h"

#include <algorithm>

#include "tiny_glyphs.h"

namespace assetgen {

namespace {

// The model letters a drawn glyph borrows its measures from.
struct Model {
  Bitmap glyph;
  Bitmap::Span rows;
  Bitmap::Span columns;
};

std::optional<Model> model(const PcfFont& font, char32_t character) {
  auto glyph = font.glyph(character);
  if (!glyph || glyph->empty()) return std::nullopt;
  return Model{*glyph, glyph->inkRows(), glyph->inkColumns()};
}

// Width of the vertical stroke in the lowest ink row of a letter like "l" or "P".
int stemWidth(const Model& letter) {
  return letter.glyph.inkColumns(letter.rows.last).size();
}

// "P" with a bar across its stem below the bowl; drawn one column to the right
// so the bar can reach left of the stem.
std::optional<Bitmap> rouble(const PcfFont& font) {
  const auto p = model(font, U'P');
  if (!p) return std::nullopt;
  const int stem = p->columns.first;
  const int stemEnd = stem + stemWidth(*p) - 1;
  int bowlBottom = p->rows.first;
  for (int row = p->rows.first; row <= p->rows.last; ++row)
    if (p->glyph.inkColumns(row).last > stemEnd) bowlBottom = row;
  const int bar = bowlBottom + std::max(1, (p->rows.last - bowlBottom) / 2);
  Bitmap glyph(p->glyph.width() + 1, p->glyph.height());
  glyph.draw(p->glyph, 1, 0);
  glyph.line(stem, bar, stemEnd + 3, bar);
  return glyph;
}

// "L" with two short strokes across its stem.
std::optional<Bitmap> lira(const PcfFont& font) {
  const auto l = model(font, U'L');
  if (!l) return std::nullopt;
  const int stem = l->columns.first;
  const int stemEnd = stem + l->glyph.inkColumns(l->rows.first).size() - 1;
  const int third = std::max(1, l->rows.size() / 3);
  Bitmap glyph(l->glyph.width() + 1, l->glyph.height());
  glyph.draw(l->glyph, 1, 0);
  for (const int row : {l->rows.first + third, l->rows.first + 2 * third})
    if (row < l->rows.last) glyph.line(stem, row, stemEnd + 2, row);
  return glyph;
}

// A tall stroke from the top of "l" to the bottom of "g", hooked at both ends.
std::optional<Bitmap> integral(const PcfFont& font) {
  const auto l = model(font, U'l');
  const auto g = model(font, U'g');
  if (!l || !g) return std::nullopt;
  const Bitmap::Span stem = l->glyph.inkColumns(l->rows.last - 1);
  const int top = l->rows.first;
  const int bottom = std::max(g->rows.last, l->rows.last);
  Bitmap glyph(l->glyph.width() + 1, l->glyph.height());
  for (int x = stem.first; x <= stem.last; ++x) glyph.line(x + 1, top + 1, x + 1, bottom - 1);
  glyph.set(stem.last + 2, top);
  glyph.set(stem.first, bottom);
  return glyph;
}

// A "v" shape over the x-height, as wide as "v" and as heavy as the font's stems.
std::optional<Bitmap> logicalOr(const PcfFont& font) {
  const auto x = model(font, U'x');
  const auto v = model(font, U'v');
  const auto l = model(font, U'l');
  if (!x || !v || !l) return std::nullopt;
  const int top = x->rows.first;
  const int bottom = x->rows.last;
  const int heavy = stemWidth(*l) > 1 ? 1 : 0;
  const int left = v->columns.first;
  const int right = v->columns.last - heavy;
  const int middle = (left + right) / 2;
  Bitmap glyph(v->glyph.width(), v->glyph.height());
  for (int shift = 0; shift <= heavy; ++shift) {
    glyph.line(left + shift, top, middle + shift, bottom);
    glyph.line(right + shift, top, middle + shift, bottom);
  }
  return glyph;
}

std::optional<Bitmap> logicalAnd(const PcfFont& font) {
  const auto x = model(font, U'x');
  auto glyph = logicalOr(font);
  if (!x || !glyph) return std::nullopt;
  // Mirror the x-height band only, so the shape keeps its place on the baseline.
  const int top = x->rows.first;
  const int rows = x->rows.size();
  const Bitmap flipped = glyph->crop(0, top, glyph->width(), rows).flippedVertically();
  Bitmap result(glyph->width(), glyph->height());
  result.draw(flipped, 0, top);
  return result;
}

// Superscript digits at the place and height of the font's own "²".
std::optional<Bitmap> superscript(const PcfFont& font, int digit) {
  const auto two = model(font, U'²');
  if (!two) return std::nullopt;
  const auto shape =
      two->rows.size() >= 5 ? tinyGlyph(static_cast<char32_t>(U'0' + digit)) : tinySuperscript(digit);
  if (!shape) return std::nullopt;
  Bitmap glyph(std::max(two->glyph.width(), two->columns.first + shape->width()), two->glyph.height());
  glyph.draw(*shape, two->columns.first, two->rows.first);
  return glyph;
}

}  // namespace

std::optional<Bitmap> drawMissingGlyph(char32_t character, const PcfFont& font) {
  switch (character) {
    case U'₽':
      return rouble(font);
    case U'₺':
      return lira(font);
    case U'∫':
      return integral(font);
    case U'∨':
      return logicalOr(font);
    case U'∧':
      return logicalAnd(font);
    case U'⁴':
    case U'⁵':
    case U'⁶':
    case U'⁷':
    case U'⁸':
    case U'⁹':
      return superscript(font, static_cast<int>(character - U'⁰'));
    default:
      return std::nullopt;
  }
}

}  // namespace assetgen
