/*
 * Keeps a one-bit image row by row in a vector of bools and builds line drawing, merging,
 * measuring and copying on two accessors, at and set. Those two do the bounds checks, so the other
 * methods may run past an edge: reads there give blank and writes are dropped. The ink spans start
 * inverted, from the full size down to -1, so an image without ink yields an empty span.
 */
#include "bitmap.h"

#include <algorithm>
#include <cstdlib>

namespace assetgen {

// Negative sizes become 0. The vector is sized from the clamped w and h, which works because they
// are declared before it.
Bitmap::Bitmap(int width, int height)
    : w(std::max(width, 0)), h(std::max(height, 0)), ink(static_cast<size_t>(w) * h, false) {}

bool Bitmap::at(int x, int y) const {
  return x >= 0 && y >= 0 && x < w && y < h && ink[static_cast<size_t>(y) * w + x];
}

void Bitmap::set(int x, int y, bool on) {
  if (x >= 0 && y >= 0 && x < w && y < h) ink[static_cast<size_t>(y) * w + x] = on;
}

// Bresenham's algorithm for every direction, both ends included. From (0, 0) to (2, 1) dx is 2, dy
// is -1 and error starts at 1, which inks (0, 0), (1, 1) and (2, 1).
void Bitmap::line(int x0, int y0, int x1, int y1) {
  const int dx = std::abs(x1 - x0);
  const int dy = -std::abs(y1 - y0);
  const int sx = x0 < x1 ? 1 : -1;
  const int sy = y0 < y1 ? 1 : -1;
  int error = dx + dy;
  while (true) {
    set(x0, y0);
    if (x0 == x1 && y0 == y1) return;
    // Taken once for both tests, so that the x step's change to error cannot sway the y step of
    // the same pass.
    const int doubled = 2 * error;
    if (doubled >= dy) {
      error += dy;
      x0 += sx;
    }
    if (doubled <= dx) {
      error += dx;
      y0 += sy;
    }
  }
}

void Bitmap::draw(const Bitmap& other, int x, int y) {
  for (int row = 0; row < other.h; ++row)
    for (int col = 0; col < other.w; ++col)
      if (other.at(col, row)) set(x + col, y + row);
}

Bitmap::Span Bitmap::inkRows() const {
  Span span{h, -1};
  for (int y = 0; y < h; ++y)
    if (!inkColumns(y).empty()) span = {std::min(span.first, y), y};
  return span;
}

Bitmap::Span Bitmap::inkColumns(int row) const {
  Span span{w, -1};
  for (int x = 0; x < w; ++x)
    if (at(x, row)) span = {std::min(span.first, x), x};
  return span;
}

Bitmap::Span Bitmap::inkColumns() const {
  Span span{w, -1};
  for (int y = 0; y < h; ++y) {
    const Span row = inkColumns(y);
    if (!row.empty()) span = {std::min(span.first, row.first), std::max(span.last, row.last)};
  }
  return span;
}

Bitmap Bitmap::crop(int x, int y, int width, int height) const {
  Bitmap part(width, height);
  for (int row = 0; row < height; ++row)
    for (int col = 0; col < width; ++col) part.set(col, row, at(x + col, y + row));
  return part;
}

Bitmap Bitmap::flippedVertically() const {
  Bitmap flipped(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) flipped.set(x, h - 1 - y, at(x, y));
  return flipped;
}

// Source pixel (x, y) belongs at (x + 1, y + 1) in the larger image, so offsets 0 to 2 cover it
// and its eight neighbours without being clipped.
Bitmap Bitmap::dilated() const {
  Bitmap grown(w + 2, h + 2);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (at(x, y))
        for (int dy = 0; dy <= 2; ++dy)
          for (int dx = 0; dx <= 2; ++dx) grown.set(x + dx, y + dy);
  return grown;
}

}  // namespace assetgen
