#pragma once
#include <vector>

namespace assetgen {

// A one-bit image: the ink of a glyph.
class Bitmap {
 public:
  // Inclusive range of rows or columns; empty when first > last.
  struct Span {
    int first = 0;
    int last = -1;
    bool empty() const { return first > last; }
    int size() const { return empty() ? 0 : last - first + 1; }
  };

  Bitmap() = default;
  Bitmap(int width, int height);

  int width() const { return w; }
  int height() const { return h; }
  bool at(int x, int y) const;
  void set(int x, int y, bool ink = true);
  void line(int x0, int y0, int x1, int y1);
  // Adds the ink of other with its top-left corner at (x, y).
  void draw(const Bitmap& other, int x, int y);

  bool empty() const { return inkRows().empty(); }
  Span inkRows() const;
  Span inkColumns() const;
  // Ink columns of one row.
  Span inkColumns(int row) const;

  // The region at (x, y) of the given size; outside the bitmap is blank.
  Bitmap crop(int x, int y, int width, int height) const;
  Bitmap flippedVertically() const;
  // One pixel larger on each side, every ink pixel grown into its eight neighbours.
  Bitmap dilated() const;

 private:
  int w = 0;
  int h = 0;
  std::vector<bool> ink;
};

}  // namespace assetgen
