/*
 * Paints the pixels row by row from the top left into an RGBA buffer and has libpng's simplified
 * API encode it in memory.
 */
#include "support/png.h"

#include <png.h>

#include <vector>

namespace support {

std::string pngBytes(int width, int height, const std::function<Color(int x, int y)>& paint) {
  if (width <= 0 || height <= 0) return "";
  std::vector<std::uint8_t> pixels;
  // The cast comes first, so that the product is worked out in size_t and not in int.
  pixels.reserve(static_cast<size_t>(width) * height * 4);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const Color c = paint(x, y);
      pixels.insert(pixels.end(), {c.r, c.g, c.b, c.a});
    }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGBA;
  png_alloc_size_t size = 0;
  std::string bytes;
  // Without a buffer this call only reports the size needed; the second one writes into the string
  // once it has that room.
  if (png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr) != 0) {
    bytes.resize(size);
    if (png_image_write_to_memory(&image, bytes.data(), &size, 0, pixels.data(), 0, nullptr) == 0)
      bytes.clear();
    bytes.resize(size);
  }
  png_image_free(&image);
  return bytes;
}

std::string solidPng(int width, int height, Color color) {
  return pngBytes(width, height, [color](int, int) { return color; });
}

}  // namespace support
