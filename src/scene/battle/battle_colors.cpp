// The battle's shared colours.
#include "scene/battle/battle_colors.h"

#include "module/tools.h"

namespace battle_colors {

std::string coloured(std::string_view text, pixel_font_box::Rgb colour) {
  return "<span color={" + tools::numberText(colour.r) + "," + tools::numberText(colour.g) + "," +
         tools::numberText(colour.b) + "}>" + std::string(text) + "</span>";
}

platform::Color hpColor(double hpLeft, double hpMax) {
  // Tested before the share, so with a maximum of 16 hit points 9 left are red although they are
  // more than half.
  if (hpLeft <= 10) return hpRed;
  if (hpLeft < hpMax / 2) return hpOrange;
  return hpGreen;
}

}  // namespace battle_colors
