/*
 * Describes the portal, marker and sparkle pictures as grid sheets, together with the frame
 * sequences a sprite plays from them. The three sheet functions go through one helper that asks
 * the shared cache by path and cuts the image when the cache calls back. The sequence functions
 * build fresh lists of 1-based frame numbers, which fit the sheet function they are paired with.
 */
#include "scene/battle/vivo/vivo_sheets.h"

#include <array>
#include <string>

#include "data/data.h"
#include "data/sheet_cache.h"

namespace vivo_sheets {
namespace {

std::shared_ptr<const platform::ImageSheet> grid(std::string_view path, double side, int count,
                                                 double sheetWidth) {
  // The lambda copies the sizes, so it does not depend on this call's arguments staying alive. The
  // lookup is given the path alone, so one path must always go with the same frame size and count.
  return cachedSheet(data(), std::string(path), [=](const std::string& key) {
    return platform::ImageSheet::grid(key, side, side, count, sheetWidth);
  });
}

// The sparkle's frames, each shown for this many of its entries.
struct Run {
  int frame;
  int entries;
};
// The entries add up to 144, so at 1350 ms a pass one entry lasts 9.375 ms. Frame 1 therefore
// holds for 46 entries, about 431 ms, and the closing single entry returns the picture to it.
constexpr std::array<Run, 16> sparkleRuns{{{1, 46},
                                           {2, 4},
                                           {3, 4},
                                           {4, 4},
                                           {5, 6},
                                           {6, 10},
                                           {7, 10},
                                           {8, 15},
                                           {9, 7},
                                           {10, 5},
                                           {11, 5},
                                           {12, 8},
                                           {13, 6},
                                           {14, 8},
                                           {15, 5},
                                           {1, 1}}};

}  // namespace

std::shared_ptr<const platform::ImageSheet> portal() {
  return grid("scene/battle/vivo/images/portal_sheet.png", imageSize, 16, 512);
}

std::vector<platform::SpriteSequence> portalSequences() {
  return {{.name = "open", .start = 1, .count = 6, .time = 150, .loopCount = 1},
          {.name = "close", .frames = {6, 5, 4, 3, 2, 1}, .time = 150, .loopCount = 1},
          {.name = "loop", .start = 7, .count = 10, .time = 300}};
}

std::shared_ptr<const platform::ImageSheet> marker(std::string_view path) {
  return grid(path, 16, 8, 64);
}

std::vector<platform::SpriteSequence> markerSequences() {
  return {{.name = "play", .start = 1, .count = 8, .time = 300, .loopCount = 1}};
}

std::shared_ptr<const platform::ImageSheet> shiny() {
  return grid("scene/battle/vivo/images/shiny_effect.png", imageSize, 15, 384);
}

platform::SpriteSequence shinySequence() {
  std::vector<int> frames;
  for (const Run& run : sparkleRuns) frames.insert(frames.end(), static_cast<size_t>(run.entries), run.frame);
  return {.name = "sparkle", .frames = std::move(frames), .time = 1350, .loopCount = 1};
}

}  // namespace vivo_sheets
