#pragma once
// The sheets every actor shares: the grass pair and the wild evo's grass, the
// avatar wading sheet and the evos' own wading sheets.
#include <memory>
#include <vector>

#include "platform/display.h"
#include "platform/shapes.h"

namespace actor_sheets {

// Where tall grass hides the lower body.
inline constexpr const char* cutMask = "assets/images/world/cut_mask.png";

enum class Grass { back, front, mon };

// A hidden grass sprite of that kind in `parent`, with the grass sequences
// (1 to 4 per facing, 5 standing).
platform::Sprite* grassSprite(platform::Group* parent, Grass kind);
// The avatar wading sheet, cut like an avatar sheet.
std::shared_ptr<const platform::ImageSheet> avatarWaterSheet();
// An evo's own wading sheet, cut like its sprite sheet; nothing (console
// line) when the evo has none.
std::shared_ptr<const platform::ImageSheet> evoWaterSheet(long long spriteId, int frameWidth,
                                                          int frameHeight);
// Builds the shared sheets into the sheet cache once.
void load();

}  // namespace actor_sheets
