// The shared actor sheets, kept in the sheet cache of the record under their paths.
#include "scene/world/actor/actor_sheets.h"

#include <array>
#include <string>

#include "data/data.h"
#include "data/sheet_cache.h"
#include "module/assets/preloadSheets.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/image_info.h"

namespace actor_sheets {
namespace {

namespace console = platform::console;
namespace files = platform::files;
using platform::ImageSheet;
using platform::SpriteSequence;

constexpr int grassFrame = 48;
constexpr int grassFrames = 12;
// The width fixes the columns: 144 / 48 = 3, so the 12 frames fill four rows.
constexpr int grassSheetWidth = 144;
constexpr const char* avatarWater = "assets/images/actor/water_sheet_front.png";
// Indexed by the value of Grass, so the order must stay back, front, mon as in the enum.
constexpr std::array<const char*, 3> grassPaths = {"assets/images/actor/grass_sheet_back.png",
                                                   "assets/images/actor/grass_sheet_front.png",
                                                   "assets/images/actor/grass_mon_sheet.png"};

// Sequences 1 to 4 swing around a resting frame, played second and fourth: facing 1 runs 2, 1, 3,
// 1. Facing 4 holds frames 7 to 9 and facing 3 holds 10 to 12. Sequence 5 lists the resting frames
// by facing, so its third entry is sheet frame 10, the rest of facing 3.
const std::vector<SpriteSequence>& grassSequences() {
  static const std::vector<SpriteSequence> table = {
      {.name = "1", .frames = {2, 1, 3, 1}, .time = 550},
      {.name = "2", .frames = {5, 4, 6, 4}, .time = 550},
      {.name = "4", .frames = {8, 7, 9, 7}, .time = 550},
      {.name = "3", .frames = {11, 10, 12, 10}, .time = 550},
      {.name = "5", .frames = {1, 4, 10, 7}, .time = 0},
  };
  return table;
}

std::shared_ptr<const ImageSheet> grassSheet(Grass kind) {
  return cachedSheet(data(), grassPaths[static_cast<size_t>(kind)], [](const std::string& path) {
    return ImageSheet::grid(path, grassFrame, grassFrame, grassFrames, grassSheetWidth);
  });
}

}  // namespace

platform::Sprite* grassSprite(platform::Group* parent, Grass kind) {
  platform::Sprite* sprite = platform::newSprite(parent, grassSheet(kind), grassSequences());
  sprite->isVisible = false;
  return sprite;
}

std::shared_ptr<const ImageSheet> avatarWaterSheet() {
  return cachedSheet(data(), avatarWater, [](const std::string& path) {
    return ImageSheet::grid(path, preloadSheets::avatarFrameSize, preloadSheets::avatarFrameSize,
                            preloadSheets::avatarFrameCount, preloadSheets::avatarSheetWidth);
  });
}

std::shared_ptr<const ImageSheet> evoWaterSheet(long long spriteId, int frameWidth, int frameHeight) {
  const std::string path = "assets/images/actor/water_evo/" + std::to_string(spriteId) + "_water.png";
  // The cache key is this path, without the frame size, so calls for one sprite id should agree on
  // the size.
  return cachedSheet(
      data(), path, [frameWidth, frameHeight](const std::string& key) -> std::shared_ptr<const ImageSheet> {
        const auto file = files::path(platform::Folder::resource, key);
        const auto size = file ? platform::image_info::pngSize(*file) : std::nullopt;
        const long long sheetWidth = size ? size->width : 0;
        const long long sheetHeight = size ? size->height : 0;
        // A file that is not found or has no readable size counts as 0 by 0 and ends here. The
        // frame size is tested too, which keeps zero out of the divisions below.
        if (frameWidth <= 0 || frameHeight <= 0 || sheetWidth < frameWidth || sheetHeight < frameHeight) {
          console::print("No wading sheet: " + key);
          return nullptr;
        }
        // Counts whole frames only: a 200 by 130 sheet with 64 by 64 frames gives 3 * 2 = 6, and
        // the leftover edge is not used.
        const long long count = (sheetWidth / frameWidth) * (sheetHeight / frameHeight);
        return ImageSheet::grid(key, frameWidth, frameHeight, static_cast<int>(count),
                                static_cast<double>(sheetWidth));
      });
}

void load() {
  // The returned sheets are dropped, as the calls are made to fill the cache.
  for (const Grass kind : {Grass::back, Grass::front, Grass::mon}) grassSheet(kind);
  avatarWaterSheet();
}

}  // namespace actor_sheets
