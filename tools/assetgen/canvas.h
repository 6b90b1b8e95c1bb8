#pragma once
#include <cstdint>
#include <filesystem>
#include <vector>

namespace assetgen {

struct Rgba {
  uint8_t r = 0, g = 0, b = 0, a = 0;
  bool operator==(const Rgba&) const = default;
};

inline constexpr Rgba transparent{};
inline constexpr Rgba white{255, 255, 255, 255};
inline constexpr Rgba black{0, 0, 0, 255};

// An RGBA image that generators paint into and save as PNG. Pixels outside
// the canvas are ignored on write and read as transparent.
class Canvas {
 public:
  Canvas(int width, int height);

  int width() const { return w; }
  int height() const { return h; }
  bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h; }
  Rgba get(int x, int y) const;
  void set(int x, int y, Rgba color);
  void fillRect(int x, int y, int width, int height, Rgba color);

  // Writes the canvas as an 8-bit RGBA PNG; false (and a message on standard
  // error) when the file cannot be written.
  [[nodiscard]] bool writePng(const std::filesystem::path& path) const;

 private:
  int w;
  int h;
  std::vector<Rgba> pixels;
};

// A sheet of `columns` x `rows` frames of frameWidth x frameHeight, each
// painted by paint(canvas, frameX, frameY, row, column) at its top-left corner.
template <class Paint>
Canvas paintFrames(int frameWidth, int frameHeight, int columns, int rows, Paint&& paint) {
  Canvas canvas(frameWidth * columns, frameHeight * rows);
  for (int row = 0; row < rows; ++row)
    for (int column = 0; column < columns; ++column)
      paint(canvas, column * frameWidth, row * frameHeight, row, column);
  return canvas;
}

}  // namespace assetgen
