// The images of the dialog box, its answer buttons, the speech bubbles and the
// legacy full-width box, and the page-complete arrow of the bubbles' text.
#include <string>
#include <string_view>

#include "generator.h"
#include "gui_paint.h"

namespace assetgen {

namespace {

using namespace gui;

const std::string folder = "module/textbox/images/";
constexpr int tailHeight = 7;

// The small arrow that asks for a tap: a downward wedge.
Canvas arrow() {
  Canvas canvas(8, 8);
  drawPicture(canvas, 0, 1,
              {"oooooooo", "oyyyyyyo", ".oyyyyo.", "..oyyo..", "...oo...", "........", "........"},
              {{'o', ink}, {'y', yellow}});
  return canvas;
}

// The legacy box's arrow at four times the size.
Canvas bigArrow() {
  const Canvas small = arrow();
  Canvas canvas(32, 32);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) canvas.set(x, y, small.get(x / 4, y / 4));
  return canvas;
}

Canvas dialogBox() {
  Canvas canvas(320, 40);
  roundedPanel(canvas, 0, 0, 320, 40, 2, ink, blueDark);
  canvas.fillRect(2, 1, 316, 1, blue);
  return canvas;
}

// The name tag's body, stretched to the name, and its one-pixel right end.
Canvas nameBox() {
  Canvas canvas(16, 14);
  canvas.fillRect(0, 0, 16, 14, ink);
  canvas.fillRect(0, 1, 16, 13, blue);
  canvas.fillRect(0, 0, 1, 14, ink);
  return canvas;
}

Canvas nameBoxEnd() {
  Canvas canvas(1, 14);
  canvas.fillRect(0, 0, 1, 14, ink);
  return canvas;
}

// One of the nine 5 x 5 pieces of an answer frame: column and row 0, 1 or 2
// (left, middle, right; top, middle, bottom).
Canvas framePiece(int column, int row, bool held) {
  Canvas canvas(5, 5);
  canvas.fillRect(0, 0, 5, 5, held ? greyLight : paper);
  if (row == 0) canvas.fillRect(0, 0, 5, 1, ink);
  if (row == 2) canvas.fillRect(0, 4, 5, 1, ink);
  if (row == 2 && !held) canvas.fillRect(0, 3, 5, 1, grey);
  if (column == 0) canvas.fillRect(0, 0, 1, 5, ink);
  if (column == 2) canvas.fillRect(4, 0, 1, 5, ink);
  return canvas;
}

bool generateButtonParts(Output& out) {
  static constexpr std::string_view rows[3][3] = {{"top_left", "top", "top_right"},
                                                  {"left", "center", "right"},
                                                  {"bottom_left", "bottom", "bottom_right"}};
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column) {
      for (const bool held : {false, true}) {
        const std::string name =
            folder + "buttonParts/" + std::string(rows[row][column]) + (held ? "_h" : "");
        if (!out.writePng(name + ".png", framePiece(column, row, held))) return false;
      }
    }
  }
  return true;
}

// The box fonts draw dark letters on the light bubbles.
constexpr Rgba bubbleFill = paper;

// A speech bubble: a body with a wedge below it at tailX pointing down.
Canvas bubbleWithTail(int width, int height, int tailX) {
  Canvas canvas(width, height);
  const int body = height - tailHeight;
  roundedPanel(canvas, 0, 0, width, body, 2, ink, bubbleFill);
  for (int i = 0; i < tailHeight; ++i) {
    const int half = tailHeight - 1 - i;
    canvas.fillRect(tailX - half, body - 1 + i, 2 * half + 1, 1, ink);
    if (half > 0) canvas.fillRect(tailX - half + 1, body - 1 + i, 2 * half - 1, 1, bubbleFill);
  }
  return canvas;
}

// A screen-edge bubble: the body with a wedge at one side pointing outwards.
Canvas bubbleAtEdge(int width, int height, bool left) {
  Canvas canvas(width, height);
  const int bodyLeft = left ? tailHeight : 0;
  roundedPanel(canvas, bodyLeft, 0, width - tailHeight, height, 2, ink, bubbleFill);
  const int middle = height / 2;
  for (int i = 0; i < tailHeight; ++i) {
    const int half = i;  // the wedge widens towards the body
    const int x = left ? i : width - 1 - i;
    canvas.fillRect(x, middle - half, 1, 2 * half + 1, ink);
    if (half > 0) canvas.fillRect(x, middle - half + 1, 1, 2 * half - 1, bubbleFill);
  }
  return canvas;
}

// One part (0 left, 1 centre, 2 right) of the legacy box.
Canvas legacyPart(int width, int height, int part) {
  Canvas canvas(width, height);
  canvas.fillRect(0, 0, width, height, blueDark);
  canvas.fillRect(0, 0, width, 1, ink);
  canvas.fillRect(0, 1, width, 1, blue);
  canvas.fillRect(0, height - 1, width, 1, ink);
  if (part == 0) canvas.fillRect(0, 0, 1, height, ink);
  if (part == 2) canvas.fillRect(width - 1, 0, 1, height, ink);
  return canvas;
}

bool generateLegacyBox(Output& out) {
  static constexpr std::string_view parts[3] = {"left", "center", "right"};
  for (int part = 0; part < 3; ++part) {
    const std::string name = folder + "textbox_" + std::string(parts[part]);
    if (!out.writePng(name + ".png", legacyPart(8, 160, part)) ||
        !out.writePng(name + "1.png", legacyPart(24, 96, part)))
      return false;
  }
  return out.writePng(folder + "arrow_legacy.png", bigArrow());
}

bool generateTextboxImages(Output& out) {
  return out.writePng(folder + "textbox.png", dialogBox()) &&
         out.writePng(folder + "namebox.png", nameBox()) &&
         out.writePng(folder + "namebox_end.png", nameBoxEnd()) &&
         out.writePng(folder + "arrow.png", arrow()) && out.writePng("module/pixelFont/arrow.png", arrow()) &&
         generateButtonParts(out) && out.writePng(folder + "textbox_2.png", bubbleWithTail(153, 42, 76)) &&
         out.writePng(folder + "textbox_2_form2.png", bubbleWithTail(153, 42, 14)) &&
         out.writePng(folder + "textbox_2_form3.png", bubbleAtEdge(159, 35, true)) &&
         out.writePng(folder + "textbox_2_form4.png", bubbleWithTail(153, 42, 139)) &&
         out.writePng(folder + "textbox_2_form5.png", bubbleAtEdge(159, 35, false)) && generateLegacyBox(out);
}

[[maybe_unused]] const bool registered = registerGenerator("textbox_images", generateTextboxImages);

}  // namespace

}  // namespace assetgen
