#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/json.h"

struct Data;
namespace platform {
struct ImageSheet;
}

// The image files of actors' sheets as the sheet cache `sheets` of `data`
// names them; `Data::preloadSheets` builds the sheets from them.
namespace preloadSheets {

// Every avatar layer: 52 frames of 48 x 48 on a sheet of 192 x 624 (4 columns).
inline constexpr int avatarFrameSize = 48;
inline constexpr int avatarFrameCount = 52;
inline constexpr int avatarSheetWidth = 192;
inline constexpr int avatarSheetHeight = 624;

// The body names of `body_type` 1 to 6.
const std::vector<std::string>& bodyTypes();
// A body type given as a name or as its number; empty when it is neither.
std::string bodyTypeName(const Json& bodyType);

// The avatar layer an image is drawn as.
enum class AvatarLayer {
  body,
  mimic,
  colorLeft,
  colorRight,
  makeup,
  clothes,
  clothesTop,
  facialhair,
  hair,
  hairTop,
  hairBack,
  hat,
  accessory,
  vezuzera
};

// One image of an avatar: the cache key is folder + "/" + name.
struct AvatarImage {
  platform::Folder base = platform::Folder::resource;  // program resources, or the downloads
  std::string folder;
  std::string name;
  AvatarLayer layer = AvatarLayer::body;
  std::string part{};   // the part id of a downloaded part
  size_t position = 0;  // an accessory's place in the record's list
  std::string path() const { return folder + "/" + name; }
};

// The faces 1 to 26.
inline constexpr int faceCount = 26;

// The images of an avatar record's layers, from its values as they stand and
// the part versions of `catalog` (customizationCatalog). A layer whose value
// no single-name join accepts, whose part the catalog lacks, or whose face is
// not one of the faces is left out with a console line; so is the whole
// record when its body type is unknown.
std::vector<AvatarImage> avatarImages(const Json& customization, const Json& catalog);

// The sheet of an avatar image from the sheet cache `sheets` of `d`, built and
// cached on first use; nullptr, with a console line, when its file is missing.
std::shared_ptr<const platform::ImageSheet> avatarSheet(Data& d, const AvatarImage& image);

// The sheet of a catalog sprite's file "world/actor/<id>_ver_<ver>.png" in
// the documents folder, cut by the catalog's frame size, from the sheet cache
// (built on first use); nullptr, with a console line, when the catalog has no
// frame size or the file is missing or unreadable.
std::shared_ptr<const platform::ImageSheet> spriteSheet(Data& d, const std::string& id,
                                                        const std::string& ver);

}  // namespace preloadSheets
