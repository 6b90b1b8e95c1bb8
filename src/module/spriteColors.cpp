/*
 * Holds fixed colour tables and hands them out whole, by 1-based index, or as a pair of shade
 * trios for skin. Palette colours are stored as components from 0 to 1 for the platform, while the
 * skin shades stay at 0 to 255. The palettes and skin sets are function-local statics, built on
 * first use and kept for the run, so references to them can be held.
 */
#include "module/spriteColors.h"

#include "platform/console.h"

namespace spriteColors {

namespace {

// Sizes the skin table and bounds the index in getColors, so it has to change together with the
// rows below.
constexpr int shadeSets = 8;

platform::Color fraction(int r, int g, int b) {
  return {r / 255.0, g / 255.0, b / 255.0, 1};
}

const std::array<std::array<Rgb255, 3>, shadeSets>& skinSets() {
  static const std::array<std::array<Rgb255, 3>, shadeSets> sets = {{
      {{{241, 202, 180}, {203, 145, 129}, {106, 80, 80}}},
      {{{246, 194, 164}, {203, 128, 112}, {97, 63, 63}}},
      {{{231, 176, 138}, {177, 112, 87}, {90, 57, 47}}},
      {{{201, 144, 117}, {150, 97, 75}, {69, 44, 35}}},
      {{{153, 110, 83}, {115, 74, 60}, {57, 35, 29}}},
      {{{112, 76, 56}, {80, 54, 41}, {42, 26, 21}}},
      {{{184, 157, 112}, {138, 111, 83}, {69, 51, 40}}},
      {{{230, 142, 129}, {171, 88, 80}, {89, 44, 39}}},
  }};
  return sets;
}

}  // namespace

const Palette& body() {
  static const Palette colors = {fraction(253, 212, 197), fraction(243, 196, 163), fraction(224, 166, 116),
                                 fraction(235, 220, 165), fraction(222, 190, 121), fraction(215, 126, 99),
                                 fraction(196, 137, 92),  fraction(158, 104, 75),  fraction(108, 71, 52)};
  return colors;
}

const Palette& eyes() {
  static const Palette colors = {fraction(50, 104, 26), fraction(27, 77, 116),  fraction(84, 42, 26),
                                 fraction(64, 64, 64),  fraction(88, 88, 88),   fraction(175, 56, 44),
                                 fraction(168, 85, 14), fraction(142, 126, 72), fraction(175, 64, 100)};
  return colors;
}

const Palette& hair() {
  static const Palette colors = {fraction(64, 64, 64),    fraction(186, 186, 186), fraction(123, 72, 43),
                                 fraction(213, 217, 136), fraction(208, 125, 21),  fraction(175, 56, 44),
                                 fraction(72, 153, 50),   fraction(53, 108, 182),  fraction(175, 64, 100)};
  return colors;
}

const std::array<std::string_view, paletteSize>& hairNames() {
  return hairColorNames;
}

std::optional<platform::Color> colorAt(const Palette& palette, long long index) {
  // Checked before the subtraction and the cast, since index 0 would otherwise become a huge
  // size_t.
  if (index < 1 || index > paletteSize) return std::nullopt;
  return palette[static_cast<size_t>(index - 1)];
}

std::optional<ShadeSet> getColors(std::string_view kind, long long index) {
  platform::console::print("get colors: " + std::string(kind) + " " + std::to_string(index));
  if (kind != "body" || index < 1 || index > shadeSets) return std::nullopt;
  // The first trio is the same for every index and only the second follows it: index 3 reads row 2
  // of the table, the one starting with {231, 176, 138}.
  return ShadeSet{{{{243, 192, 163}, {202, 117, 101}, {97, 63, 63}}},
                  skinSets()[static_cast<size_t>(index - 1)]};
}

}  // namespace spriteColors
