/*
 * Paints panels and character pictures by overwriting canvas pixels, so the later step wins
 * wherever two overlap. A panel is laid down as a full rectangle, then its corners are cleared and
 * its outline mended, while icons each get a new canvas, a picture drawn from its origin and a
 * write to the output.
 */
#include "gui_paint.h"

#include <utility>

namespace assetgen::gui {

void cutCorners(Canvas& canvas, int x, int y, int width, int height, int radius) {
  // Inclusive edges: a width of 9 at x 0 ends at column 8.
  const int right = x + width - 1;
  const int bottom = y + height - 1;
  // Pixels (dx, dy) from a corner with dx + dy < radius lie outside the rounding.
  for (int dy = 0; dy < radius; ++dy) {
    for (int dx = 0; dx + dy < radius; ++dx) {
      canvas.set(x + dx, y + dy, transparent);
      canvas.set(right - dx, y + dy, transparent);
      canvas.set(x + dx, bottom - dy, transparent);
      canvas.set(right - dx, bottom - dy, transparent);
    }
  }
}

void roundedPanel(Canvas& canvas, int x, int y, int width, int height, int radius, Rgba outline, Rgba fill) {
  canvas.fillRect(x, y, width, height, outline);
  canvas.fillRect(x + 1, y + 1, width - 2, height - 2, fill);
  cutCorners(canvas, x, y, width, height, radius);
  // At radius 1 the outline pixels beside the cleared corner still touch diagonally. Radius 2
  // clears (0,0), (1,0) and (0,1), so (1,1) must turn from fill to outline.
  if (radius < 2) return;
  // The outline follows the cut: the pixels diagonally inside each notch.
  const int right = x + width - 1;
  const int bottom = y + height - 1;
  for (const auto& [cx, cy] :
       {std::pair{x + 1, y + 1}, {right - 1, y + 1}, {x + 1, bottom - 1}, {right - 1, bottom - 1}})
    canvas.set(cx, cy, outline);
}

void drawPicture(Canvas& canvas, int x, int y, std::initializer_list<std::string_view> rows,
                 std::initializer_list<Key> keys) {
  int row = 0;
  for (const std::string_view line : rows) {
    for (int col = 0; col < static_cast<int>(line.size()); ++col) {
      // The search does not stop at a match, so the last of two keys with the same symbol wins.
      for (const Key& key : keys)
        if (key.symbol == line[col]) canvas.set(x + col, y + row, key.color);
    }
    ++row;
  }
}

bool writeIcons(Output& out, std::span<const Icon> icons, std::initializer_list<Key> keys) {
  for (const Icon& icon : icons) {
    Canvas canvas(icon.width, icon.height);
    drawPicture(canvas, 0, 0, icon.rows, keys);
    if (!out.writePng(icon.path, canvas)) return false;
  }
  return true;
}

}  // namespace assetgen::gui
