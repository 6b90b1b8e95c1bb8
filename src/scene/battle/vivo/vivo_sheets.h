#pragma once
#include <memory>
#include <string_view>
#include <vector>

#include "platform/shapes.h"

// The battle evo sprite's pictures: the portal, the marker sheets and the
// sparkle, cut once and shared by every sprite of the run.
namespace vivo_sheets {

inline constexpr double imageSize = 128;  // the evo picture, the portal and the sparkle frames
inline constexpr std::string_view hoardNutPath = "scene/battle/vivo/images/hoard_nut.png";
inline constexpr std::string_view heatPath = "scene/battle/vivo/images/heat_sheet.png";
inline constexpr std::string_view poisonChargePath = "scene/battle/vivo/images/poison_charge_sheet.png";

// 16 frames of 128 x 128: "open" (1 to 6 once in 150 ms), "close" (6 down to
// 1 once in 150 ms) and "loop" (7 to 16, 300 ms a pass, forever).
std::shared_ptr<const platform::ImageSheet> portal();
std::vector<platform::SpriteSequence> portalSequences();
// A heat or poison-charge sheet: 8 frames of 16 x 16 played once in 300 ms.
std::shared_ptr<const platform::ImageSheet> marker(std::string_view path);
std::vector<platform::SpriteSequence> markerSequences();
// 15 frames of 128 x 128 and the sparkle's one pass of 144 entries in 1350 ms.
std::shared_ptr<const platform::ImageSheet> shiny();
platform::SpriteSequence shinySequence();

}  // namespace vivo_sheets
