#pragma once
#include <initializer_list>
#include <span>
#include <string_view>

#include "canvas.h"
#include "generator.h"

// The palette and painting helpers of the interface images (boxes, buttons,
// tabs, icons): one small set of colours so that every piece fits the others.
namespace assetgen::gui {

inline constexpr Rgba ink{34, 32, 52, 255};
inline constexpr Rgba greyDark{89, 86, 82, 255};
inline constexpr Rgba grey{155, 173, 183, 255};
inline constexpr Rgba greyLight{222, 228, 232, 255};
inline constexpr Rgba paper{255, 255, 255, 255};
inline constexpr Rgba blueDark{34, 64, 110, 255};
inline constexpr Rgba blue{63, 111, 178, 255};
inline constexpr Rgba blueLight{120, 168, 226, 255};
inline constexpr Rgba greenDark{28, 94, 52, 255};
inline constexpr Rgba green{70, 160, 64, 255};
inline constexpr Rgba greenLight{134, 212, 96, 255};
inline constexpr Rgba greenPale{196, 240, 160, 255};
inline constexpr Rgba brown{110, 72, 46, 255};
inline constexpr Rgba cream{240, 230, 204, 255};
inline constexpr Rgba orangeDark{150, 70, 20, 255};
inline constexpr Rgba orange{230, 126, 40, 255};
inline constexpr Rgba orangePale{252, 206, 150, 255};
inline constexpr Rgba yellow{250, 220, 70, 255};

// The colour at another opacity.
constexpr Rgba withAlpha(Rgba color, uint8_t alpha) {
  color.a = alpha;
  return color;
}

// A filled rectangle with a one-pixel outline whose corners are cut by
// `radius` pixels (0: square; 1: the corner pixel; 2: a three-pixel notch).
void roundedPanel(Canvas& canvas, int x, int y, int width, int height, int radius, Rgba outline, Rgba fill);
// Clears the pixels a corner radius cuts away from the rectangle.
void cutCorners(Canvas& canvas, int x, int y, int width, int height, int radius);

// A picture drawn as rows of characters; each character is looked up in `keys`
// ('.' and ' ' are transparent), and the picture's top-left corner goes to (x, y).
struct Key {
  char symbol;
  Rgba color;
};
void drawPicture(Canvas& canvas, int x, int y, std::initializer_list<std::string_view> rows,
                 std::initializer_list<Key> keys);

// A picture file of its own: its path, size and rows.
struct Icon {
  const char* path;
  int width, height;
  std::initializer_list<std::string_view> rows;
};
// Draws each icon with the keys and writes it; false at the first failed write.
bool writeIcons(Output& out, std::span<const Icon> icons, std::initializer_list<Key> keys);

}  // namespace assetgen::gui
