#pragma once
// The starting avatar images: what the new-player avatar screen can show
// before any download (the two starting clothes and the thirteen start
// hairs in every hair colour, with their top, back and cut-off layers),
// named as the avatar builder looks for parts in "world/customization" for
// the normal body. The app carries them in `folder`; the world entry copies
// them before the screen opens.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "module/spriteColors.h"

namespace first_files {

inline constexpr std::string_view folder = "assets/images/actor/startcustom";

// A starting part at the catalog version the app was built for.
struct StartPart {
  int id = 0;
  int version = 1;
  bool top = false;
  bool back = false;
  bool cutoff = false;
};

inline constexpr std::array<StartPart, 2> clothes{{{23, 42}, {159, 2}}};
inline constexpr std::array<StartPart, 13> hair{{
    {1, 53},
    {53, 18},
    {2, 36},
    {33, 9},
    {31, 47, false, true},
    {37, 33, false, true},
    {89, 8},
    {125, 10, false, false, true},
    {51, 10, false, true},
    {17, 15, true, true},
    {45, 18, false, true},
    {49, 19, true, true},
    {47, 13},
}};
// The hair whose plain images stand in the list twice.
inline constexpr int listedTwice = 125;

inline std::string clothesName(const StartPart& part) {
  return "clothes_" + std::to_string(part.id) + "_normal_ver_" + std::to_string(part.version) + ".png";
}
// `layer` is "", "_top", "_back" or "_cutoff".
inline std::string hairName(const StartPart& part, std::string_view color, std::string_view layer = "") {
  return "hair_" + std::to_string(part.id) + "_normal_" + std::string(color) + "_ver_" +
         std::to_string(part.version) + std::string(layer) + ".png";
}

// The layers a hair has beside its plain image.
inline std::vector<std::string_view> extraLayers(const StartPart& part) {
  std::vector<std::string_view> layers;
  if (part.top) layers.push_back("_top");
  if (part.back) layers.push_back("_back");
  if (part.cutoff) layers.push_back("_cutoff");
  return layers;
}

// Every file name, clothes first; 209 names, 200 of them distinct.
inline std::vector<std::string> names() {
  std::vector<std::string> list;
  for (const StartPart& part : clothes) list.push_back(clothesName(part));
  for (const StartPart& part : hair) {
    const int plainTimes = part.id == listedTwice ? 2 : 1;
    for (int time = 0; time < plainTimes; ++time)
      for (const std::string_view color : spriteColors::hairColorNames) list.push_back(hairName(part, color));
    for (const std::string_view layer : extraLayers(part))
      for (const std::string_view color : spriteColors::hairColorNames)
        list.push_back(hairName(part, color, layer));
  }
  return list;
}

}  // namespace first_files
