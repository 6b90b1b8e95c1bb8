#pragma once
// The starter avatar images that the first customization screen shows before
// any download: two starting clothes for every body and the starting hair
// styles in every hair colour for every head, named as the avatar builder
// looks for parts in "world/customization".
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "module/spriteColors.h"

namespace first_files {

inline constexpr std::string_view folder = "assets/images/actor/startcustom";
inline constexpr std::array<std::string_view, 6> bodies{"normal",   "big",   "strong",
                                                        "teenager", "child", "senior"};
inline constexpr std::array<std::string_view, 4> heads{"normal", "teenager", "child", "senior"};
inline constexpr std::array<int, 2> clothes{302, 304};
inline constexpr std::array<int, 2> hair{301, 305};

inline std::string clothesName(int id, std::string_view body) {
  return "clothes_" + std::to_string(id) + "_" + std::string(body) + "_ver_1.png";
}
inline std::string hairName(int id, std::string_view head, std::string_view color) {
  return "hair_" + std::to_string(id) + "_" + std::string(head) + "_" + std::string(color) + "_ver_1.png";
}

// Every file name, clothes first.
inline std::vector<std::string> names() {
  std::vector<std::string> list;
  for (const int id : clothes)
    for (const std::string_view body : bodies) list.push_back(clothesName(id, body));
  for (const int id : hair)
    for (const std::string_view head : heads)
      for (const std::string_view color : spriteColors::hairColorNames)
        list.push_back(hairName(id, head, color));
  return list;
}

}  // namespace first_files
