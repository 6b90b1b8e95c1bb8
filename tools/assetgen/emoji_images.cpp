// The 24 emote faces (each a different pair of eyes and mouth on one of three
// face colours) and the picker's two-frame opener.
#include <string>

#include "generator.h"
#include "gui_paint.h"

namespace assetgen {

namespace {

using namespace gui;

constexpr int size = 18;

void face(Canvas& canvas, int left, Rgba skin) {
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const double dx = x - 8.5;
      const double dy = y - 8.5;
      const double d = dx * dx + dy * dy;
      if (d <= 8.5 * 8.5) canvas.set(left + x, y, d >= 7.3 * 7.3 ? ink : skin);
    }
}

// Eyes: dots, wide, closed, winking.
void eyes(Canvas& canvas, int style) {
  // Each eye is two pixels wide, so columns 5-6 and 11-12 lie evenly about the centre at 8.5.
  for (const int x : {5, 11}) {
    const bool wink = style == 3 && x == 11;
    if (style == 0) canvas.fillRect(x, 6, 2, 2, ink);
    if (style == 1) {
      // The ink covers the lower two of the three paper rows, leaving one row of white above the
      // pupil.
      canvas.fillRect(x, 5, 2, 3, paper);
      canvas.fillRect(x, 6, 2, 2, ink);
    }
    if (style == 2 || wink) canvas.fillRect(x, 7, 2, 1, ink);
    if (style == 3 && !wink) canvas.fillRect(x, 6, 2, 2, ink);
  }
}

// Mouths: smile, frown, open, flat, grin, small round.
void mouth(Canvas& canvas, int style) {
  switch (style) {
    case 0:
      canvas.fillRect(6, 12, 6, 1, ink);
      // Corners one row above the line make the smile; the frown puts them one row below.
      canvas.set(5, 11, ink);
      canvas.set(12, 11, ink);
      break;
    case 1:
      canvas.fillRect(6, 12, 6, 1, ink);
      canvas.set(5, 13, ink);
      canvas.set(12, 13, ink);
      break;
    case 2:
      canvas.fillRect(6, 11, 6, 3, ink);
      canvas.fillRect(7, 12, 4, 1, {200, 50, 50, 255});
      break;
    case 3:
      canvas.fillRect(6, 12, 6, 1, ink);
      break;
    case 4:
      canvas.fillRect(5, 11, 8, 2, paper);
      canvas.fillRect(5, 13, 8, 1, ink);
      break;
    default:
      canvas.fillRect(8, 11, 2, 2, ink);
      break;
  }
}

// Takes n from 1 to 24; 25 would read past the three skins. Eyes change with each n and the mouth
// every four, so the 4 x 6 pairs occur once each. For n = 14 the skin is orangePale, the eyes are
// wide (1) and the mouth is flat (3).
Canvas emote(int n) {
  constexpr Rgba skins[] = {yellow, orangePale, blueLight};
  Canvas canvas(size, size);
  face(canvas, 0, skins[(n - 1) / 8]);
  eyes(canvas, (n - 1) % 4);
  mouth(canvas, ((n - 1) / 4) % 6);
  return canvas;
}

Canvas opener() {
  Canvas canvas(2 * size, size);
  face(canvas, 0, grey);
  face(canvas, size, yellow);
  // Both frames get the same features, so only the face colour tells them apart.
  for (const int left : {0, size}) {
    canvas.fillRect(left + 5, 6, 2, 2, ink);
    canvas.fillRect(left + 11, 6, 2, 2, ink);
    canvas.fillRect(left + 6, 12, 6, 1, ink);
  }
  return canvas;
}

bool generateEmotes(Output& out) {
  for (int n = 1; n <= 24; ++n)
    if (!out.writePng("assets/images/emojis/" + std::to_string(n) + ".png", emote(n))) return false;
  return out.writePng("assets/images/emojis/opener.png", opener());
}

[[maybe_unused]] const bool registered = registerGenerator("emoji_images", generateEmotes);

}  // namespace

}  // namespace assetgen
