#pragma once
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "platform/geometry.h"

// The avatar palettes: skin, eye and hair colours for tinting, the hair
// colour names records store, and the skin recolouring sets of the artwork.
namespace spriteColors {

inline constexpr int paletteSize = 9;
using Palette = std::array<platform::Color, paletteSize>;

// Colours as fractions 0..1; entry n - 1 is colour number n.
const Palette& body();
const Palette& eyes();
const Palette& hair();
// Hair colour n is shown for the name hairNames()[n - 1].
inline constexpr std::array<std::string_view, paletteSize> hairColorNames = {
    "black", "grey", "brown", "blonde", "orange", "red", "green", "blue", "pink"};
const std::array<std::string_view, paletteSize>& hairNames();
// Colour number `index` (1 to 9) of a palette; nothing outside.
std::optional<platform::Color> colorAt(const Palette& palette, long long index);

// A colour of the artwork in 0-255 components.
struct Rgb255 {
  int r = 0;
  int g = 0;
  int b = 0;
  bool operator==(const Rgb255&) const = default;
};
// The key colours of a kind's artwork and the three that shade set `index` puts in their place.
struct ShadeSet {
  std::array<Rgb255, 3> keys;
  std::array<Rgb255, 3> shades;
};
// Says "get colors:" with the kind and index on the console. Only the kind
// "body" has sets (1 to 8); nothing for anything else.
std::optional<ShadeSet> getColors(std::string_view kind, long long index);

}  // namespace spriteColors
