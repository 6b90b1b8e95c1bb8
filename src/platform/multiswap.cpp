/*
 * Matches pixels by table lookup, so the loop over pixels does no floating-point work. Each
 * channel gets a table from byte value to the set of keys it is close to; a pixel's three sets are
 * intersected and the lowest bit left picks a replacement packed beforehand.
 */
#include "platform/multiswap.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace platform {

namespace {

using KeySet = std::uint8_t;  // bit k: key k matches
using ChannelTable = std::array<KeySet, 256>;

std::uint32_t packed(const Color& c) {
  const auto byte = [](double v) {
    return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255));
  };
  return byte(c.a) << 24 | byte(c.r) << 16 | byte(c.g) << 8 | byte(c.b);
}

// For one channel: which keys each byte value lies close enough to.
ChannelTable matches(const Multiswap& swap, double Color::*channel) {
  ChannelTable table{};
  for (int value = 0; value < 256; ++value) {
    for (size_t k = 0; k < Multiswap::size; ++k) {
      // The tolerance of 0.01 spans 2.55 byte steps: a key channel of 0.5 (127.5 as a byte)
      // matches the values 125 to 130.
      if (std::abs(value / 255.0 - swap.keys[k].*channel) < Multiswap::tolerance)
        table[value] |= static_cast<KeySet>(1u << k);
    }
  }
  return table;
}

}  // namespace

void recolour(std::span<std::uint32_t> pixels, const Multiswap& swap) {
  const ChannelTable red = matches(swap, &Color::r);
  const ChannelTable green = matches(swap, &Color::g);
  const ChannelTable blue = matches(swap, &Color::b);
  std::array<std::uint32_t, Multiswap::size> replacement{};
  std::transform(swap.colors.begin(), swap.colors.end(), replacement.begin(), packed);
  for (std::uint32_t& p : pixels) {
    if (p >> 24 == 0) continue;
    const KeySet found = red[p >> 16 & 0xff] & green[p >> 8 & 0xff] & blue[p & 0xff];
    // An empty set must not get here: countr_zero would give 8, past the four replacements.
    if (found != 0) p = replacement[std::countr_zero(found)];
  }
}

}  // namespace platform
