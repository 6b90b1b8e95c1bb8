#pragma once
#include <cstdint>
#include <functional>
#include <string>

// PNG files made in memory for the fixture world's downloads and for tests.
namespace support {

struct Color {
  std::uint8_t r = 0, g = 0, b = 0, a = 255;
};

// An 8-bit RGBA PNG of width x height whose pixels `paint` gives; "" when
// the sizes are not positive.
std::string pngBytes(int width, int height, const std::function<Color(int x, int y)>& paint);
// One colour throughout.
std::string solidPng(int width, int height, Color color);

}  // namespace support
