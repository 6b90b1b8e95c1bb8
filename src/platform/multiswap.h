#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/geometry.h"

// The colour-key recolouring of a picture: up to four key colours, each with
// the colour that takes its place. Done on the CPU, for renderers without
// programmable filters.
namespace platform {

struct Multiswap {
  static constexpr size_t size = 4;
  static constexpr double tolerance = 0.01;
  std::array<Color, size> keys{};    // unused entries stay white
  std::array<Color, size> colors{};  // the replacement of the key at the same place, alpha included
  bool operator==(const Multiswap&) const = default;
};

// Recolours ARGB8888 pixels (straight alpha) in place: a pixel whose red,
// green and blue each lie within the tolerance of a key's takes the colour of
// the first such key; other pixels stay. Fully transparent pixels have no
// colour to match and stay clear.
void recolour(std::span<std::uint32_t> pixels, const Multiswap& swap);

}  // namespace platform
