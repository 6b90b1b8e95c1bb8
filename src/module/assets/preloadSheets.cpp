/*
 * Works out which images the characters of a list need and builds their sheets ahead of use.
 * Data::preloadSheets treats each entry as a sprite or as a customization record. For a record,
 * avatarImages combines the body type, the worn parts and the part catalog into a list of layer
 * images, and avatarSheet then gets a sheet for each. Sprites take their frame size from the
 * catalog and the image file, while avatar images share fixed sizes. A missing image is reported
 * and skipped, and the others go on.
 */
#include "module/assets/preloadSheets.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "data/data.h"
#include "data/sheet_cache.h"
#include "platform/console.h"
#include "platform/image_info.h"
#include "platform/shapes.h"

namespace preloadSheets {
namespace {

namespace files = platform::files;
namespace console = platform::console;
using platform::Folder;
using platform::NameKind;

constexpr const char* bodyFolder = "assets/images/actor/body";
constexpr const char* mimicFolder = "assets/images/actor/body/mimic";
constexpr const char* vezuzeraFolder = "assets/images/actor/body/vezuzera";
// These two must match typeFolder of the asset download, which unpacks the "customization" and
// "actor" bundles there under the documents folder.
constexpr const char* partFolder = "world/customization";
constexpr const char* spriteFolder = "world/actor";

// A value as it stands in the record, numbers as their decimal text.
std::string text(const Json& record, std::string_view key) {
  return json::getString(record, key);
}

// "0" stands for an empty slot just as an empty text does. Such a slot is passed over in silence,
// while an id the catalog lacks gets a console line.
bool worn(const Json& id) {
  const auto value = json::asString(id);
  return value && !value->empty() && *value != "0";
}

// Accepts both booleans and numbers, so true and 1 are set. A missing flag, 0 or a value that is
// not a number is not.
bool flag(const Json& entry, std::string_view key) {
  const Json* value = json::find(entry, key);
  if (value == nullptr) return false;
  if (value->is_boolean()) return value->get<bool>();
  const auto number = json::asNumber(*value);
  return number && *number != 0;
}

// The three body names that enter file names.
struct BodyNames {
  std::string body;   // body, clothes, accessories
  std::string head;   // face, eye colours, hair, hat
  std::string beard;  // make-up, facial hair
};

// Some bodies borrow images drawn for the normal one. "big" gives the names big, normal, big;
// "strong" gives strong, normal, normal; the others use their own name for all three.
BodyNames bodyNames(const std::string& body) {
  const bool broad = body == "big" || body == "strong";
  return {body, broad ? "normal" : body, body == "strong" ? "normal" : body};
}

// Returns a reference, so a missing key needs a value that outlives the call, which the static
// null is. Otherwise the result points into `record` and is valid only as long as that is.
const Json& field(const Json& record, std::string_view key) {
  static const Json none;
  const Json* value = json::find(record, key);
  return value != nullptr ? *value : none;
}

// Collects the images of one record, each checked as a single name.
class Layers {
 public:
  explicit Layers(const Json& catalog) : catalog(catalog) {}

  void add(AvatarImage image) {
    // Only the name is checked here. The folder is one of the constants above or, for a body, the
    // result of addBody's own join.
    if (!files::join(image.folder, image.name, NameKind::single)) return;  // the join logged the refusal
    images.push_back(std::move(image));
  }
  void addResource(AvatarLayer layer, std::string folder, std::string name) {
    add({.folder = std::move(folder), .name = std::move(name), .layer = layer});
  }

  // The catalog entry of a worn part; nullptr when not worn or not known.
  const Json* entry(const Json& id) const {
    if (!worn(id)) return nullptr;
    // worn has already shown that the id has a text, so it can be dereferenced. The pointer
    // returned leads into the catalog.
    const Json* found = json::find(catalog, *json::asString(id));
    return found != nullptr && found->is_object() ? found : nullptr;
  }

  // "<category>_<id><middle>_ver_<ver>" with each image's suffix and ".png".
  struct Image {
    // Follows the version directly, so it brings its own "_" when it is not empty.
    std::string suffix;
    AvatarLayer layer;
  };
  void addPart(const std::string& category, const Json& id, const std::string& middle,
               const std::vector<Image>& parts, size_t position = 0) {
    if (!worn(id)) return;
    const Json* part = entry(id);
    // An unknown part costs only its own images, and the rest of the avatar is still built.
    if (part == nullptr) return console::print("Unknown avatar part: " + json::dump(id));
    const std::string partId = *json::asString(id);
    // Clothes 12 with version 3 on a "big" body give "clothes_12_big_ver_3.png", and the suffix
    // "_top" gives "clothes_12_big_ver_3_top.png".
    const std::string stem = category + "_" + partId + middle + "_ver_" + text(*part, "ver");
    for (const Image& image : parts)
      add({.base = Folder::documents,
           .folder = partFolder,
           .name = stem + image.suffix + ".png",
           .layer = image.layer,
           .part = partId,
           .position = position});
  }

  // The main image, and the extra one of each flag the part's entry has.
  std::vector<Image> withExtras(const Json& id, Image main,
                                std::initializer_list<std::pair<std::string_view, AvatarLayer>> flags) const {
    // Each flag's name is also its file suffix, so "back" adds the image ending in "_back". A part
    // that is not worn or not known yields just the main image, which addPart then drops.
    std::vector<Image> parts = {std::move(main)};
    const Json* part = entry(id);
    for (const auto& [name, layer] : flags)
      if (part != nullptr && flag(*part, name)) parts.push_back({"_" + std::string(name), layer});
    return parts;
  }

  // Held by reference, so the catalog must outlive this object.
  const Json& catalog;
  std::vector<AvatarImage> images;
};

void addBody(Layers& layers, const Json& record, const BodyNames& names) {
  const std::string name = names.body + "_" + text(record, "skin_color") + ".png";
  // Child images lie directly in the body folder, the others in a sub-folder per gender. The
  // gender is text from the record, so it passes the join too, and a refused one leaves out the
  // body layer.
  if (names.body == "child") return layers.addResource(AvatarLayer::body, bodyFolder, name);
  if (const auto folder = files::join(bodyFolder, text(record, "gender"), NameKind::single))
    layers.addResource(AvatarLayer::body, folder->string(), name);
}

bool isFace(const Json& face) {
  const auto number = json::asNumber(face);
  // The comparison with floor turns away fractions that lie within the range, since the number
  // becomes part of a file name.
  return number && *number >= 1 && *number <= faceCount && *number == std::floor(*number);
}

void addFace(Layers& layers, const Json& record, const BodyNames& names) {
  const Json& face = field(record, "mimic");
  if (isFace(face)) {
    // Face 1 on a "strong" body gives "1_normal.png", because that body borrows the normal head.
    layers.addResource(AvatarLayer::mimic, mimicFolder, text(record, "mimic") + "_" + names.head + ".png");
  } else {
    console::print("Unknown avatar face: " + json::dump(face));
  }
  // The eye colours depend only on the head name, so they are added even when the face is unknown.
  layers.addResource(AvatarLayer::colorLeft, mimicFolder, "color_" + names.head + "_left.png");
  layers.addResource(AvatarLayer::colorRight, mimicFolder, "color_" + names.head + "_right.png");
}

void addParts(Layers& layers, const Json& record, const BodyNames& names) {
  const Json& clothes = field(record, "clothes");
  const Json& hair = field(record, "hair");
  const Json* hat = layers.entry(field(record, "hat"));
  // The hat decides which hair image is used, so it is looked up before the hair is added. Hair 4
  // in colour 2 with version 1 on a normal head then becomes "hair_4_normal_2_ver_1_cutoff.png";
  // the top and back images keep their usual names.
  const bool cutoff = hat != nullptr && flag(*hat, "cutoffhair");
  layers.addPart("makeup", field(record, "makeup"), "_" + names.beard, {{"", AvatarLayer::makeup}});
  layers.addPart("clothes", clothes, "_" + names.body,
                 layers.withExtras(clothes, {"", AvatarLayer::clothes}, {{"top", AvatarLayer::clothesTop}}));
  layers.addPart("facialhair", field(record, "facialhair"),
                 "_" + names.beard + "_" + text(record, "facialhair_color"), {{"", AvatarLayer::facialhair}});
  layers.addPart("hair", hair, "_" + names.head + "_" + text(record, "hair_color"),
                 layers.withExtras(hair, {cutoff ? "_cutoff" : "", AvatarLayer::hair},
                                   {{"top", AvatarLayer::hairTop}, {"back", AvatarLayer::hairBack}}));
  layers.addPart("hat", field(record, "hat"), "_" + names.head, {{"", AvatarLayer::hat}});
  const std::vector<Json> accessories = json::asList(field(record, "accessoires"));
  // All accessories share one layer, and the index passed as position tells them apart. Empty
  // slots still count: in the list "0", "8" the second keeps position 1.
  for (size_t i = 0; i < accessories.size(); ++i)
    layers.addPart("accessoires", accessories[i], "_" + names.body, {{"", AvatarLayer::accessory}}, i);
}

// The file of a cache key under its base folder, when it exists.
std::optional<std::filesystem::path> existing(Folder base, const std::string& folder,
                                              const std::string& name) {
  const auto file = files::join(files::folder(base) / folder, name, NameKind::single);
  if (file && files::isFile(*file)) return file;
  console::print("Missing image: " + folder + "/" + name);
  return std::nullopt;
}

// Renderers take resources by relative path and downloads by absolute path.
std::string sheetPath(Folder base, const std::filesystem::path& file, const std::string& key) {
  return base == Folder::resource ? key : file.string();
}

// The sheet returned is not needed here; the call is made for the copy it leaves in the cache.
void preloadSprite(Data& d, const Json& entry) {
  spriteSheet(d, text(entry, "spriteId"), text(entry, "ver"));
}

void preloadAvatar(Data& d, const Json& customization) {
  for (const AvatarImage& image : avatarImages(customization, d.customizationCatalog)) avatarSheet(d, image);
}

}  // namespace

const std::vector<std::string>& bodyTypes() {
  // The order matters, because bodyTypeName reads a number as a position counted from 1: 1 is
  // "normal" and 6 is "senior". Moving a name would change the body of records that store numbers,
  // so a new one belongs at the end.
  static const std::vector<std::string> names = {"normal", "big", "strong", "teenager", "child", "senior"};
  return names;
}

std::string bodyTypeName(const Json& bodyType) {
  const auto& names = bodyTypes();
  if (bodyType.is_string() && std::ranges::find(names, bodyType.get<std::string>()) != names.end())
    return bodyType.get<std::string>();
  // The number is checked before the cast, so 0, 7 and 2.5 give an empty name and cannot become an
  // index. 3 reads names[2], "strong".
  const auto number = json::asNumber(bodyType);
  if (!number || *number < 1 || *number > static_cast<double>(names.size()) || *number != std::floor(*number))
    return "";
  return names[static_cast<size_t>(*number) - 1];
}

std::vector<AvatarImage> avatarImages(const Json& customization, const Json& catalog) {
  const Json* bodyType = json::find(customization, "body_type");
  const std::string body = bodyType != nullptr ? bodyTypeName(*bodyType) : "";
  Layers layers(catalog);
  // The body name is part of nearly every file name, so without it the whole avatar is given up,
  // unlike an unknown face or part.
  if (body.empty()) {
    console::print("Unknown body type: " + (bodyType != nullptr ? json::dump(*bodyType) : "none"));
    return {};
  }
  const BodyNames names = bodyNames(body);
  addBody(layers, customization, names);
  addFace(layers, customization, names);
  addParts(layers, customization, names);
  layers.addResource(AvatarLayer::vezuzera, vezuzeraFolder, "vezuzera_" + names.body + ".png");
  return std::move(layers.images);
}

// Looks the sheet up by its relative path and builds it when it is not there. The version is part
// of that path, so a new version gets a sheet of its own. Failures return null and store nothing,
// so a later call tries again, for instance once the file has been downloaded.
std::shared_ptr<const platform::ImageSheet> spriteSheet(Data& d, const std::string& id,
                                                        const std::string& ver) {
  const std::string name = id + "_ver_" + ver + ".png";
  const std::string key = std::string(spriteFolder) + "/" + name;
  if (const auto cached = d.sheets.find(key); cached != d.sheets.end()) return cached->second;
  const Json sprite = json::getObject(d.spriteCatalog, id);
  const long long frameWidth = json::getInt(sprite, "sprite_width");
  const long long frameHeight = json::getInt(sprite, "sprite_height");
  // Also keeps a zero out of the division below.
  if (frameWidth <= 0 || frameHeight <= 0) {
    console::print("No frame size for sprite " + id);
    return nullptr;
  }
  const auto file = existing(Folder::documents, spriteFolder, name);
  const auto size = file ? platform::image_info::pngSize(*file) : std::nullopt;
  if (file && !size) console::print("Unreadable image: " + key);
  if (!size) return nullptr;
  // An image of 256 by 128 with frames of 64 by 64 gives 32768 / 4096 = 8 frames. The cast comes
  // before the multiplication so that the product is worked out in the wider type. The division
  // rounds down, so an image with less area than one frame gives 0 and is refused.
  const long long count = (static_cast<long long>(size->width) * size->height) / (frameWidth * frameHeight);
  if (count <= 0) {
    console::print("Image smaller than one frame: " + key);
    return nullptr;
  }
  auto sheet =
      platform::ImageSheet::grid(file->string(), static_cast<double>(frameWidth),
                                 static_cast<double>(frameHeight), static_cast<int>(count), size->width);
  d.sheets[key] = sheet;
  return sheet;
}

std::shared_ptr<const platform::ImageSheet> avatarSheet(Data& d, const AvatarImage& image) {
  // The builder function captures `image` by reference, so it is fit for use only during this
  // call. It gives null when the file is missing.
  return cachedSheet(d, image.path(),
                     [&image](const std::string& key) -> std::shared_ptr<const platform::ImageSheet> {
                       const auto file = existing(image.base, image.folder, image.name);
                       if (!file) return nullptr;
                       return platform::ImageSheet::grid(sheetPath(image.base, *file, key), avatarFrameSize,
                                                         avatarFrameSize, avatarFrameCount, avatarSheetWidth);
                     });
}

}  // namespace preloadSheets

void Data::preloadSheets(const Json& list) {
  for (const Json& entry : json::asList(list)) {
    // An entry with a "spriteId" counts as a sprite even if it has a customization as well. One
    // with neither is passed over without a message.
    if (json::has(entry, "spriteId")) {
      preloadSheets::preloadSprite(*this, entry);
    } else if (const Json* customization = json::find(entry, "customization");
               customization != nullptr && customization->is_object()) {
      preloadSheets::preloadAvatar(*this, *customization);
    }
  }
}
