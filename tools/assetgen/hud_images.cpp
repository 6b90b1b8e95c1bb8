// The world HUD: the tablet button with its recharge count, the chat button,
// the touch pad's action/run button, and the two-zone stick with its action image.
#include <array>

#include "generator.h"
#include "gui_paint.h"

namespace assetgen {

namespace {

using namespace gui;

// Frame n (1 to 3) of the tablet: a screen lit with n charge bars.
void tablet(Canvas& canvas, int left, int charges) {
  roundedPanel(canvas, left + 1, 1, 18, 25, 2, ink, greyDark);
  canvas.fillRect(left + 3, 3, 14, 19, blueDark);
  for (int bar = 0; bar < 3; ++bar)
    canvas.fillRect(left + 5, 17 - bar * 6, 10, 4, bar < charges ? greenLight : blue);
  canvas.fillRect(left + 8, 23, 4, 1, grey);
}

Canvas chatIcon() {
  Canvas canvas(25, 25);
  roundedPanel(canvas, 1, 3, 23, 15, 3, ink, paper);
  drawPicture(canvas, 5, 17, {"xxxx", "xxx.", "xx..", "x..."}, {{'x', ink}});
  canvas.fillRect(6, 18, 2, 1, paper);
  for (const int x : {6, 11, 16}) canvas.fillRect(x, 10, 3, 3, blueDark);
  return canvas;
}

// Walk standing, run standing, walk moving, run moving: a round button with a
// foot, green for walking and orange for running, brighter while moving.
Canvas actionRunSheet() {
  return paintFrames(27, 29, 2, 2, [](Canvas& canvas, int x, int y, int row, int column) {
    const bool run = column == 1;
    const bool moving = row == 1;
    const Rgba fill = run ? (moving ? orange : orangeDark) : (moving ? greenLight : green);
    roundedPanel(canvas, x + 1, y + 1, 25, 27, 6, ink, fill);
    drawPicture(canvas, x + 9, y + 7,
                {"..xxx", ".xxxx", "xxxxx", "xxxx.", "xxx..", "xx...", ".....", "xx...", "xx..."},
                {{'x', paper}});
    if (run) canvas.fillRect(x + 17, y + 10, 4, 2, paper);
  });
}

// Stop, the four walks and the four turns as arrows on a stick base; the
// tenth frame is the empty base.
Canvas controlSheet() {
  constexpr int side = 54;
  return paintFrames(side, side, 5, 2, [](Canvas& canvas, int x, int y, int row, int column) {
    const int frame = row * 5 + column + 1;
    roundedPanel(canvas, x + 3, y + 3, side - 6, side - 6, 8, ink, withAlpha(greyLight, 160));
    canvas.fillRect(x + 21, y + 21, 12, 12, frame == 1 ? ink : grey);
    if (frame < 2 || frame > 9) return;
    const int direction = (frame - 2) % 4 + 1;  // 1 down, 2 left, 3 up, 4 right
    const Rgba arrow = frame <= 5 ? blueDark : blueLight;
    constexpr std::array<std::array<int, 2>, 5> spots = {{{0, 0}, {21, 37}, {5, 21}, {21, 5}, {37, 21}}};
    canvas.fillRect(x + spots[direction][0], y + spots[direction][1], 12, 12, arrow);
  });
}

Canvas actionImage() {
  Canvas canvas(36, 36);
  roundedPanel(canvas, 1, 1, 34, 34, 10, ink, withAlpha(orangePale, 200));
  drawPicture(canvas, 14, 10, {"xxxxxx", "xx....", "xxxxx.", "xx....", "xx....", "xxxxxx"}, {{'x', ink}});
  return canvas;
}

bool generateHudImages(Output& out) {
  const Canvas tabletSheet = paintFrames(
      20, 27, 3, 1, [](Canvas& canvas, int x, int, int, int column) { tablet(canvas, x, column + 1); });
  return out.writePng("assets/images/tablet/vezuzera_sheet.png", tabletSheet) &&
         out.writePng("module/hud/images/chat_icon.png", chatIcon()) &&
         out.writePng("module/hud/images/actionrun_sheet.png", actionRunSheet()) &&
         out.writePng("module/hud/images/control_sheet.png", controlSheet()) &&
         out.writePng("module/hud/images/action.png", actionImage());
}

[[maybe_unused]] const bool registered = registerGenerator("hud_images", generateHudImages);

}  // namespace

}  // namespace assetgen
