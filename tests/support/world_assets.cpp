/*
 * Builds test downloads in memory from the world's tables: PNG images drawn pixel by pixel, geo
 * layers and MP3 bytes, with the images packed into JSON as base64. Two steps must agree on types
 * and ids: `neededAssets` compares the client's versions with the catalogs and lists what is
 * outdated, and `downloadBody` turns a type and a file name into the matching body. `filesOf`
 * joins a type to its catalog table and its builder, so a starter pack and a single file come from
 * the same code. No state is kept here between calls; a body is built anew for each request from
 * the world as it stands.
 */
#include "support/world_assets.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <functional>

#include "platform/crypto.h"
#include "platform/files.h"
#include "support/png.h"

namespace support {
namespace {

namespace files = platform::files;

constexpr std::array<const char*, 6> bodyNames = {"normal", "big", "strong", "teenager", "child", "senior"};

using Records = Json;  // a list of {filename, fileData}

// The bytes go through base64 because a JSON string holds text and PNG data is binary;
// `writeMapImages` undoes this step before it writes a file.
Json record(const std::string& name, const std::string& bytes) {
  return {{"filename", name}, {"fileData", platform::crypto::base64Encode(bytes)}};
}

// A colour of its own for every id, so images of different things differ.
Color tint(long long id, std::uint8_t alpha = 255) {
  // The product is shifted, reduced modulo 160 and raised by 64, so an id of 0 or more gives
  // channels from 64 to 223. Id 1 gives 53, 13 and 3 after the three shifts, hence 117, 77 and 67;
  // id 0 gives the grey 64, 64, 64.
  const auto channel = [&](int shift) { return static_cast<std::uint8_t>(64 + (id * 53 >> shift) % 160); };
  return {channel(0), channel(2), channel(4), alpha};
}

// Accepts a whole decimal number and nothing else: "7" gives 7, while "7a", " 7" and an empty text
// give nullopt, because parsing must succeed and also stop exactly at the end. Callers choose
// their own fallback for ids that are words.
std::optional<long long> number(std::string_view text) {
  long long value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// The key's value in a catalog, or nullptr.
const Json* entryOf(const Json& catalog, std::string_view id) {
  // An entry that exists but is not an object counts as missing, so the builders called through
  // `downloadBody` for a single file can read fields from it.
  const Json* entry = json::find(catalog, id);
  return entry != nullptr && entry->is_object() ? entry : nullptr;
}

// ---- maps ----

constexpr int tile = 16;

// A colour for each family of tile codes; clear where a level has no ground.
Color codeColor(int code) {
  // Alpha 0 for code 0 is what `levelImage` tests to find missing ground. A code without a case
  // turns magenta, which makes it easy to spot in an image.
  switch (code) {
    case 0:
      return {0, 0, 0, 0};
    case 1:
    case 5:
    case 30:
    case 31:
    case 32:
      return {90, 90, 96, 255};
    case 2:
      return {170, 140, 90, 255};
    case 3:
    case 12:
      return {120, 180, 90, 255};
    case 4:
      return {200, 200, 230, 255};
    case 6:
      return {40, 120, 40, 255};
    case 7:
      return {220, 120, 170, 255};
    case 9:
    case 10:
    case 11:
    case 28:
      return {150, 150, 150, 255};
    case 16:
      return {30, 60, 160, 255};
    case 17:
      return {80, 140, 200, 255};
    case 18:
      return {190, 160, 110, 255};
    case 24:
    case 25:
    case 26:
      return {130, 100, 60, 255};
    case 27:
      return {150, 100, 50, 255};
    case 29:
      return {90, 160, 220, 255};
    case 35:
      return {180, 180, 160, 255};
    default:
      return {255, 0, 255, 255};
  }
}

// A level's image: a tile a code's colour, with a one-pixel grid over the ground.
std::string levelImage(const MapDrawing& drawing, int level) {
  // Pixels count from 0 but `codeAt` is asked for tiles from 1: pixels 0 to 15 belong to tile 1,
  // pixel 16 starts tile 2.
  return pngBytes(drawing.width * tile, drawing.height * tile, [&](int x, int y) {
    Color color = codeColor(drawing.codeAt(level, x / tile + 1, y / tile + 1));
    // The grid darkens the first row and column of a tile to three quarters, so 120 becomes 90.
    // Clear tiles are left out, since the grid colour has alpha 255 and would draw lines where
    // there is no ground.
    if (color.a != 0 && (x % tile == 0 || y % tile == 0))
      color = {static_cast<std::uint8_t>(color.r * 3 / 4), static_cast<std::uint8_t>(color.g * 3 / 4),
               static_cast<std::uint8_t>(color.b * 3 / 4), 255};
    return color;
  });
}

// These names get no sprite sheet in `mapFiles`; the match is exact. Their places in the list
// still count for the numbering of the others.
bool skippedAnimation(const Json& animation) {
  const std::string name = json::getString(animation, "name");
  return name == "lightsTop" || name == "lightsBottom" || name == "defaultOutside";
}

// An animation's sheet: its frames side by side, each a shade of its own.
std::string animationSheet(const Json& animation) {
  const int width = static_cast<int>(json::getInt(animation, "sheetWidth", 1)) * tile;
  const int height = static_cast<int>(json::getInt(animation, "sheetHeight", 1)) * tile;
  // At least 1, because the pixel function divides by it. With a sheet 4 tiles wide and frames of
  // 2, pixels 0 to 31 take the tint of 1 and pixels 32 to 63 the tint of 2.
  const int frameWidth = std::max(1, static_cast<int>(json::getInt(animation, "width", 1)) * tile);
  return pngBytes(width, height, [&](int x, int) { return tint(x / frameWidth + 1, 200); });
}

// The level images, the overlay sheet, the animation sheets and, for maps
// with lights, the two night light images.
Records mapFiles(const World& world, const Json& map, const std::string& id) {
  // An id that is not a number looks up drawing 0. A map without a drawing yields an empty list
  // instead of an error, so a starter pack still has an entry for it.
  const MapDrawing* drawing = world.drawing(static_cast<int>(number(id).value_or(0)));
  if (drawing == nullptr) return Json::array();
  const std::string version = "_ver_" + json::getString(map, "image_version", "1") + ".png";
  Records files = Json::array();
  for (int level = 1; level <= 3; ++level)
    files.push_back(record(id + "_layer" + std::to_string(level) + version, levelImage(*drawing, level)));
  files.push_back(record(id + "_overlay" + version, solidPng(4 * tile, tile, tint(7, 128))));
  const Json animations = json::getArray(map, "animation_data");
  // The file number is the animation's place in the list plus 1, with skipped ones counted: if the
  // second of three is skipped, the files are `_sprite1` and `_sprite3`. Numbering just the files
  // made would break the link between a sheet and its animation.
  for (size_t j = 0; j < animations.size(); ++j)
    if (!skippedAnimation(animations[j]))
      files.push_back(
          record(id + "_sprite" + std::to_string(j + 1) + version, animationSheet(animations[j])));
  // Both images cover the whole map in one translucent dark blue, so they have the size of the
  // level images.
  if (drawing->lights)
    for (const char* part : {"_lights_top", "_lights_bottom"})
      files.push_back(record(id + part + version,
                             solidPng(drawing->width * tile, drawing->height * tile, {20, 20, 60, 120})));
  return files;
}

// ---- actors and avatar parts ----

Records spriteFiles(const Json& sprite, const std::string& id) {
  const int frameWidth = static_cast<int>(json::getInt(sprite, "sprite_width", 16));
  const int frameHeight = static_cast<int>(json::getInt(sprite, "sprite_height", 16));
  const Color body = tint(number(id).value_or(1));
  const bool glass = json::getBool(sprite, "glass");
  // The sheet has 4 by 4 frames, all drawn alike because the coordinates are taken modulo the
  // frame size. Frames of 16 by 16 give a sheet of 64 by 64.
  const std::string png = pngBytes(4 * frameWidth, 4 * frameHeight, [&](int x, int y) {
    const int fx = x % frameWidth, fy = y % frameHeight;
    if (glass) {
      // The pane leaves a dark border of 2 pixels: in a 16-pixel frame it covers 2 to 13 both
      // ways.
      const bool pane = fx >= 2 && fx < frameWidth - 2 && fy >= 2 && fy < frameHeight - 2;
      return pane ? Color{255, 255, 255, 255} : Color{40, 30, 20, 255};
    }
    // In a 16-pixel frame the body covers columns 5 to 11 and rows 5 to 15, so it stands on the
    // frame's lower edge.
    const bool inside = fx > frameWidth / 4 && fx < frameWidth * 3 / 4 && fy > frameHeight / 4;
    return inside ? body : Color{0, 0, 0, 0};
  });
  return Json::array({record(id + "_ver_" + json::getString(sprite, "ver", "1") + ".png", png)});
}

// Catalog flags may be written as true or as a number other than 0; both count as set.
bool flag(const Json& entry, std::string_view key) {
  return json::getBool(entry, key) || json::getInt(entry, key) != 0;
}

// The sheet of a part: a band of its colour across every avatar frame.
std::string partSheet(long long id) {
  const Color color = tint(id);
  // 192 by 624 pixels hold 4 columns and 13 rows of 48-pixel frames, and the band sits at the same
  // place in each.
  return pngBytes(192, 624, [&](int x, int y) {
    const int fx = x % 48, fy = y % 48;
    return fx >= 16 && fx < 32 && fy >= 18 && fy < 26 ? color : Color{0, 0, 0, 0};
  });
}

// Every image the avatar builder may ask of the part, for every body name.
Records partFiles(const Json& part, const std::string& id) {
  // The category begins each file name and decides about colours and cut-off variants, so `type`
  // steps in when `category` is absent.
  const std::string category = json::getString(part, "category", json::getString(part, "type"));
  const std::string version = json::getString(part, "ver", "1");
  std::vector<std::string> colors;
  for (const Json& color : json::getArray(part, "colors"))
    if (color.is_string()) colors.push_back(color.get<std::string>());
  if (colors.empty()) colors.push_back("brown");
  // Colours go into the names of these two categories alone; other parts run the colour loop once,
  // whatever their `colors` list says.
  const bool coloured = category == "hair" || category == "facialhair";
  std::vector<std::string> suffixes = {""};
  if (category == "hair") suffixes.push_back("_cutoff");
  for (const char* extra : {"top", "back"})
    if (flag(part, extra)) suffixes.push_back(std::string("_") + extra);
  const std::string sheet = partSheet(number(id).value_or(1));
  Records files = Json::array();
  // Part 717 of the item fixtures is hair with two colours and a back: 6 bodies, 2 colours and 3
  // suffixes make 36 files, among them `hair_717_normal_brown_ver_1_cutoff.png`. They share one
  // sheet, so a colour changes the name but not the picture.
  for (const char* body : bodyNames)
    for (const std::string& color : coloured ? colors : std::vector<std::string>{""})
      for (const std::string& suffix : suffixes)
        files.push_back(record(category + "_" + id + "_" + body + (coloured ? "_" + color : "") + "_ver_" +
                                   version + suffix + ".png",
                               sheet));
  return files;
}

// ---- icon sets ----

// The shape of an item's 16 x 16 icon by its category, so screens show
// which kind an item is: a coin, a bottle, an egg, a ball, a shirt; a plain
// square for the rest.
bool iconShape(const std::string& category, int x, int y) {
  // The centre of 16 pixels lies between pixels 7 and 8, so offsets from 7.5 keep the round shapes
  // symmetric.
  const double dx = x - 7.5, dy = y - 7.5;
  if (category == "currency") return dx * dx + dy * dy < 49;
  if (category == "health") return (x >= 6 && x < 10 && y < 5) || (x >= 3 && x < 13 && y >= 5 && y < 15);
  if (category == "egg") return dx * dx / 30 + (dy - 1) * (dy - 1) / 49 < 1;
  // Row 8 stays clear and splits the ball in two, which tells it from the larger coin.
  if (category == "capture" || category == "sphere") return dx * dx + dy * dy < 36 && y != 8;
  if (category == "clothes" || category == "hat" || category == "accessoires")
    return (y >= 2 && y < 6 && (x < 5 || x >= 11)) || (y >= 2 && y < 15 && x >= 4 && x < 12);
  return x >= 2 && x < 14 && y >= 2 && y < 14;
}

// Unlike the per-entry lists of maps and parts, this set holds one record under each item id. An
// id that is not a number takes the tint of 1.
Json itemIcons(const Json& items) {
  Json set = Json::object();
  for (const auto& [id, item] : items.items()) {
    const Color color = tint(number(id).value_or(1));
    const std::string category = json::getString(item, "category");
    set[id] = record(id + ".png", pngBytes(16, 16, [&](int x, int y) {
                       return iconShape(category, x, y) ? color : Color{0, 0, 0, 0};
                     }));
  }
  return set;
}

Json questIcons(const Json& quests) {
  Json set = Json::object();
  for (const auto& [id, quest] : quests.items()) {
    // Keys are icon names, not quest ids, so quests that share an icon end in one record. A quest
    // without an icon uses its own id.
    const std::string icon = json::getString(quest, "icon", id);
    set[icon] = record("quest_icon_" + icon + ".png", solidPng(16, 16, tint(number(icon).value_or(3))));
  }
  // The stand-in for an icon that cannot be loaded.
  set["0"] = record("quest_icon_0.png", solidPng(16, 16, tint(0)));
  return set;
}

// ---- the bundles by type ----

struct TypeFiles {
  // The name of the world table whose keys are the ids of this type.
  const char* catalog;
  std::function<Json(const Json& entry, const std::string& id)> files;
};

// The map and geo builders capture the world by reference, so the result must not outlive it;
// `downloadBody` uses it within one call. The live types read the same table and drawings as the
// plain ones. A type not listed gives nullopt, which becomes "no such file".
std::optional<TypeFiles> filesOf(const World& world, const std::string& type) {
  if (type == "map" || type == "map_live")
    return TypeFiles{"mapList",
                     [&world](const Json& map, const std::string& id) { return mapFiles(world, map, id); }};
  if (type == "geoData" || type == "geoDataLive")
    return TypeFiles{"mapList", [&world](const Json&, const std::string& id) { return mapGeo(world, id); }};
  if (type == "actor") return TypeFiles{"catalogSprite", spriteFiles};
  if (type == "customization") return TypeFiles{"catalogCustomization", partFiles};
  return std::nullopt;
}

// The id in a single file's name: "map_7_live" gives 7 for "map_live".
std::string idOfName(const std::string& type, const std::string& name) {
  const std::string_view prefix = type.starts_with("map") ? "map_" : type.starts_with("geo") ? "geo_" : "";
  std::string_view id = name;
  if (id.starts_with(prefix)) id.remove_prefix(prefix.size());
  // The suffix is cut for the live types alone: "map_7_live" asked as "map" leaves "7_live", which
  // then has to be a catalog key itself to be found.
  if ((type == "map_live" || type == "geoDataLive") && id.ends_with("_live")) id.remove_suffix(5);
  return std::string(id);
}

// A missing or unreadable file is replaced by silence, so an audio request gets a body for any id.
std::optional<std::string> sound(const std::string& id) {
  const auto generated = files::path(platform::Folder::resource, "testfixture/world/audio/" + id + ".mp3");
  const auto bytes = generated ? files::readText(*generated) : std::nullopt;
  return bytes ? *bytes : silentMp3();
}

// Held versions older than the world's: a starter pack when the client holds none of the type.
void addOutdated(Json& needed, const std::string& type, const Json& catalog, const char* field,
                 const Json& held, const char* listName) {
  const Json heldOfType = json::getObject(held, type);
  Json outdated = Json::array();
  // An id the client does not hold counts as version 0 and an entry without a version as 1, so new
  // entries are listed too. With 7 held at 1 and a catalog of 7 at 2 and 8 at 1, the list is 7 and
  // 8. Ids that are numbers are sent as numbers.
  for (const auto& [id, entry] : catalog.items())
    if (json::getInt(heldOfType, id, 0) < json::getInt(entry, field, 1))
      outdated.push_back(number(id) ? Json(*number(id)) : Json(id));
  // The type's key must stay absent when nothing is outdated; `neededAssets` reads its presence as
  // "maps are needed".
  if (outdated.empty()) return;
  needed[type] = heldOfType.empty() ? Json("starterpack") : Json{{listName, std::move(outdated)}};
}

}  // namespace

// The table is replaced as a whole, and just when the file parses to an object with entries;
// otherwise the world keeps the audio catalog it had. Call it before `neededAssets`, which reads
// that table.
void useGeneratedAudio(World& world) {
  const auto file = files::path(platform::Folder::resource, "testfixture/catalogAudio.json");
  const auto text = file ? files::readText(*file) : std::nullopt;
  const auto catalog = text ? json::parse(*text) : std::nullopt;
  if (catalog && catalog->is_object() && !catalog->empty()) world.table("catalogAudio") = *catalog;
}

Json mapGeo(const World& world, const std::string& id) {
  const MapDrawing* drawing = world.drawing(static_cast<int>(number(id).value_or(0)));
  Json layers = Json::object();
  if (drawing == nullptr) return layers;
  // Keys start at 1 while the vector starts at 0, so the first layer is "1".
  for (size_t layer = 0; layer < drawing->geo.size(); ++layer)
    layers[std::to_string(layer + 1)] = drawing->geo[layer];
  return layers;
}

void writeMapImages(World& world, const std::filesystem::path& folder) {
  files::createFolder(folder);
  const Json& maps = world.table("mapList");
  for (const auto& [id, map] : maps.items())
    for (const Json& file : mapFiles(world, map, id)) {
      // The records carry base64, so they are decoded back to PNG bytes here; a record that does
      // not decode is passed over.
      const auto bytes = platform::crypto::base64Decode(json::getString(file, "fileData"));
      if (bytes) files::writeText(folder / json::getString(file, "filename"), *bytes);
    }
}

Json neededAssets(World& world, const Json& request) {
  const Json held = json::getObject(request, "versions");
  const bool live = json::getBool(request, "liveVersion");
  Json needed = Json::object();
  addOutdated(needed, live ? "map_live" : "map", world.table("mapList"), "image_version", held,
              "single_maps");
  // Geo data has no version check of its own: it copies the answer for the map images, starter
  // pack or list alike. This must therefore follow the call above.
  if (const Json* maps = json::find(needed, live ? "map_live" : "map"))
    needed[live ? "geoDataLive" : "geoData"] = *maps;
  addOutdated(needed, "actor", world.table("catalogSprite"), "ver", held, "single_files");
  addOutdated(needed, "customization", world.table("catalogCustomization"), "ver", held, "single_files");
  const Json heldAudio = json::getObject(held, "audio");
  Json audio = Json::array();
  // Sounds have no starter pack; a client that holds none gets the complete list, as the missing
  // versions count as 0.
  for (const auto& [id, entry] : world.table("catalogAudio").items())
    if (json::getInt(heldAudio, id, 0) < json::getInt(entry, "ver", 1))
      audio.push_back({{"audioId", number(id) ? Json(*number(id)) : Json(id)}, {"audioFormat", "mp3"}});
  if (!audio.empty()) needed["audio"] = {{"single_files", std::move(audio)}};
  // A set is sent whole: held version 1, or none named, is below 2 and asks for it. The file name
  // equals the type, which is the form `downloadBody` expects for sets.
  for (const char* set : {"item", "quest_icon"})
    if (json::getInt(held, set, 1) < iconSetVersion)
      needed[set] = {{"fileName", set}, {"version", iconSetVersion}};
  return needed;
}

std::optional<std::string> downloadBody(World& world, const HttpServerRequest& request) {
  const std::string type = request.header("asset-type");
  const std::string name = request.header("file-name");
  if (type == "audio") return sound(name);
  if (type == "item" && name == type) return json::dump(itemIcons(world.table("catalogItem")));
  if (type == "quest_icon" && name == type) return json::dump(questIcons(world.table("catalogQuest")));
  const auto kind = filesOf(world, type);
  if (!kind) return std::nullopt;
  const Json& catalog = world.table(kind->catalog);
  // A starter pack maps each catalog id to its files, while a single request below returns the
  // files of one id without that outer key.
  if (request.header("starterpack") == "true") {
    Json pack = Json::object();
    for (const auto& [id, entry] : catalog.items()) pack[id] = kind->files(entry, id);
    return json::dump(pack);
  }
  const std::string id = idOfName(type, name);
  const Json* entry = entryOf(catalog, id);
  // An unknown id gives nullopt, but a known map without a drawing still gives a body, an empty
  // list or object.
  return entry != nullptr ? std::optional(json::dump(kind->files(*entry, id))) : std::nullopt;
}

// The default of 38 frames lasts about one second at 1152 samples a frame and takes 38 * 417 =
// 15846 bytes. A count of 0 or less gives an empty string.
std::string silentMp3(int frames) {
  // 128 kbit/s, 44.1 kHz, mono: 417 bytes a frame; zero side information and main data are silence.
  std::string frame(417, '\0');
  // The header takes the first four bytes; the other 413 must stay zero for the frame to be
  // silent.
  frame[0] = '\xff';
  frame[1] = '\xfb';
  frame[2] = '\x90';
  frame[3] = '\xc0';
  std::string bytes;
  for (int i = 0; i < frames; ++i) bytes += frame;
  return bytes;
}

}  // namespace support
