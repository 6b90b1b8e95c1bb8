/*
 * Holds RGBA pixels row by row in one vector and passes them to libpng in a single call. Writes go
 * through set, which drops pixels outside the canvas, so shapes may overhang its edges. A write
 * replaces the old pixel, alpha included; nothing is blended, so paint order decides what shows.
 */
#include "canvas.h"

#include <png.h>

#include <algorithm>
#include <cstdio>

namespace assetgen {

Canvas::Canvas(int width, int height)
    : w(std::max(width, 0)), h(std::max(height, 0)), pixels(static_cast<size_t>(w) * h) {}

Rgba Canvas::get(int x, int y) const {
  return contains(x, y) ? pixels[static_cast<size_t>(y) * w + x] : transparent;
}

void Canvas::set(int x, int y, Rgba color) {
  if (contains(x, y)) pixels[static_cast<size_t>(y) * w + x] = color;
}

void Canvas::fillRect(int x, int y, int width, int height, Rgba color) {
  for (int row = y; row < y + height; ++row)
    for (int col = x; col < x + width; ++col) set(col, row, color);
}

bool Canvas::writePng(const std::filesystem::path& path) const {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(w);
  image.height = static_cast<png_uint_32>(h);
  image.format = PNG_FORMAT_RGBA;
  // libpng reads the vector as raw bytes, four to a pixel in the order r, g, b, a, so Rgba must
  // stay free of padding.
  static_assert(sizeof(Rgba) == 4);
  const bool written = png_image_write_to_file(&image, path.c_str(), 0, pixels.data(), 0, nullptr) != 0;
  if (!written) std::fprintf(stderr, "assetgen: cannot write %s: %s\n", path.c_str(), image.message);
  png_image_free(&image);
  return written;
}

}  // namespace assetgen
