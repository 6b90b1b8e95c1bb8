// The images of the modal layers and the small widgets: the backdrops of the
// touch blocker, the status box's panels, progress segment and buttons, the
// notification badges and the fill bar.
#include <string>
#include <string_view>

#include "generator.h"
#include "gui_paint.h"
#include "tiny_glyphs.h"

namespace assetgen {

namespace {

using namespace gui;

constexpr Rgba red{196, 44, 52, 255};
constexpr Rgba redDark{112, 20, 30, 255};
constexpr Rgba redLight{240, 110, 110, 255};

// A label in the 3 x 5 capitals, one blank column between letters and three
// for a space, centred on the canvas's column `centreX` with its top at `top`.
void drawLabel(Canvas& canvas, std::string_view label, int centreX, int top, Rgba color) {
  const int width = static_cast<int>(label.size()) * 4 - 1;
  int x = centreX - width / 2;
  for (const char c : label) {
    if (const auto glyph = tinyGlyph(static_cast<char32_t>(c))) {
      for (int gy = 0; gy < glyph->height(); ++gy)
        for (int gx = 0; gx < glyph->width(); ++gx)
          if (glyph->at(gx, gy)) canvas.set(x + gx, top + gy, color);
    }
    x += 4;
  }
}

// ---- backdrops: stretched over the screen by the touch blocker ----

bool generateBackgrounds(Output& out) {
  Canvas dark(4, 4);
  dark.fillRect(0, 0, 4, 4, black);
  return out.writePng("assets/images/gui/background/black.png", dark) &&
         out.writePng("assets/images/gui/background/empty.png", Canvas(4, 4));
}

// ---- the status box ----

// The framed panel every status box image starts from, with a light inner rim.
Canvas statusPanel(int height) {
  Canvas canvas(128, height);
  roundedPanel(canvas, 0, 0, 128, height, 2, ink, blue);
  canvas.fillRect(2, 1, 124, 1, blueLight);
  canvas.fillRect(2, height - 2, 124, 1, blueDark);
  return canvas;
}

// A warning sign centred at the top of a panel.
void drawWarning(Canvas& canvas, int top) {
  drawPicture(
      canvas, canvas.width() / 2 - 6, top,
      {"......oo.....", ".....oyyo....", ".....oyyo....", "....oyooyo...", "....oyooyo...", "...oyyooyyo..",
       "...oyyooyyo..", "..oyyyyyyyyo.", "..oyyyooyyyo.", ".oyyyyyyyyyyo", ".ooooooooooo."},
      {{'o', ink}, {'y', yellow}});
}

// The connecting panel: a sign of waves above the trough that the 17
// progress segments fill (x 30 to 98, y 21 to 30 of the image).
Canvas connectingPanel() {
  Canvas canvas = statusPanel(35);
  drawPicture(canvas, 57, 4,
              {"..ooooooooo..", ".o.........o.", "o..ooooooo..o", "..o.......o..", "....ooooo....",
               "...o.....o...", ".....ooo.....", "......w......"},
              {{'o', paper}, {'w', yellow}});
  roundedPanel(canvas, 29, 20, 71, 12, 1, ink, blueDark);
  return canvas;
}

Canvas counterSegment() {
  Canvas canvas(4, 9);
  canvas.fillRect(0, 0, 3, 9, green);
  canvas.fillRect(0, 0, 3, 1, greenPale);
  canvas.fillRect(0, 8, 3, 1, greenDark);
  return canvas;
}

// A status box button, 64 x 13; pressed, its face and label sit one pixel lower.
Canvas statusButton(std::string_view label, bool pressed) {
  Canvas canvas(64, 13);
  const int drop = pressed ? 1 : 0;
  roundedPanel(canvas, 0, 0, 64, 13, 1, greenDark, greenDark);
  canvas.fillRect(1, 1 + drop, 62, 10 - drop, green);
  canvas.fillRect(2, 1 + drop, 60, 1, greenLight);
  drawLabel(canvas, label, 32, 4 + drop, paper);
  return canvas;
}

bool writeStatusButton(Output& out, std::string_view name, std::string_view label) {
  const std::string base = "module/infobox/" + std::string(name);
  return out.writePng(base + "_basic.png", statusButton(label, false)) &&
         out.writePng(base + "_hold.png", statusButton(label, true));
}

bool generateStatusBox(Output& out) {
  Canvas reconnect = statusPanel(35);
  drawWarning(reconnect, 4);
  Canvas threeButtons = statusPanel(67);
  drawWarning(threeButtons, 4);
  return out.writePng("module/infobox/box_connecting_s.png", connectingPanel()) &&
         out.writePng("module/infobox/box_reconnect_s.png", reconnect) &&
         out.writePng("module/infobox/box_reconnect_small.png", threeButtons) &&
         out.writePng("module/infobox/counter.png", counterSegment()) &&
         writeStatusButton(out, "button_reconnect", "RECONNECT") &&
         writeStatusButton(out, "button_select_server", "SELECT SERVER") &&
         writeStatusButton(out, "button_discord", "DISCORD");
}

// ---- notification badges: a round red marker, 9 x 9 ----

Canvas badge() {
  Canvas canvas(9, 9);
  roundedPanel(canvas, 0, 0, 9, 9, 2, redDark, red);
  canvas.fillRect(3, 1, 3, 1, redLight);
  return canvas;
}

bool generateBadges(Output& out) {
  Canvas exclamation = badge();
  for (const int y : {2, 3, 4, 6}) exclamation.set(4, y, paper);
  return out.writePng("module/gui/class_notification_display/display_empty.png", badge()) &&
         out.writePng("module/gui/class_notification_display/display_exclamation.png", exclamation);
}

// ---- the fill bar: back, a white line tinted by the bar's colour, and a frame ----

bool generateFillBar(Output& out) {
  Canvas back(50, 3);
  back.fillRect(0, 0, 50, 3, greyDark);
  Canvas line(50, 3);
  line.fillRect(0, 0, 50, 3, paper);
  line.fillRect(0, 2, 50, 1, greyLight);
  Canvas frame(52, 5);
  roundedPanel(frame, 0, 0, 52, 5, 1, ink, transparent);
  return out.writePng("module/gui/class_fillbar/vivo_hp_bar_background.png", back) &&
         out.writePng("module/gui/class_fillbar/vivo_hp_bar.png", line) &&
         out.writePng("module/gui/class_fillbar/vivo_hp_bar_frame.png", frame);
}

bool generatePopupImages(Output& out) {
  return generateBackgrounds(out) && generateStatusBox(out) && generateBadges(out) && generateFillBar(out);
}

[[maybe_unused]] const bool registered = registerGenerator("gui_popup", generatePopupImages);

}  // namespace

}  // namespace assetgen
