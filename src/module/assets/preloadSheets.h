#pragma once
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/json.h"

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

// One image of an avatar: the cache key is folder + "/" + name.
struct AvatarImage {
  platform::Folder base = platform::Folder::resource;  // program resources, or the downloads
  std::string folder;
  std::string name;
  std::string path() const { return folder + "/" + name; }
};

// The images of an avatar record's layers, from its values as they stand and
// the part versions of `catalog` (customizationCatalog). A layer whose value
// no single-name join accepts, or whose part the catalog lacks, is left out
// with a console line; so is the whole record when its body type is unknown.
std::vector<AvatarImage> avatarImages(const Json& customization, const Json& catalog);

}  // namespace preloadSheets
