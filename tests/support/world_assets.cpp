#include "support/world_assets.h"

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

Json record(const std::string& name, const std::string& bytes) {
  return {{"filename", name}, {"fileData", platform::crypto::base64Encode(bytes)}};
}

// A colour of its own for every id, so images of different things differ.
Color tint(long long id, std::uint8_t alpha = 255) {
  const auto channel = [&](int shift) { return static_cast<std::uint8_t>(64 + (id * 53 >> shift) % 160); };
  return {channel(0), channel(2), channel(4), alpha};
}

std::optional<long long> number(std::string_view text) {
  long long value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// The key's value in a catalog, or nullptr.
const Json* entryOf(const Json& catalog, std::string_view id) {
  const Json* entry = json::find(catalog, id);
  return entry != nullptr && entry->is_object() ? entry : nullptr;
}

// ---- maps ----

// Ground with darker walls around it on level 1; levels 2 and 3 and the overlay stay clear but for a mark.
Records mapFiles(const Json& map, const std::string& id) {
  const int tiles = 16;
  const int width = static_cast<int>(json::getInt(map, "width", 20)) * tiles;
  const int height = static_cast<int>(json::getInt(map, "height", 15)) * tiles;
  const std::string version = "_ver_" + json::getString(map, "image_version", "1") + ".png";
  const Color grass = tint(number(id).value_or(1));
  Records files = Json::array();
  files.push_back(
      record(id + "_layer1" + version, pngBytes(width, height, [&](int x, int y) {
               const bool wall = x < tiles || y < tiles || x >= width - tiles || y >= height - tiles;
               const bool check = (x / tiles + y / tiles) % 2 == 0;
               return wall ? Color{90, 90, 96, 255} : check ? grass : Color{grass.g, grass.r, grass.b, 255};
             })));
  for (const char* level : {"_layer2", "_layer3"})
    files.push_back(record(id + level + version, solidPng(width, height, {0, 0, 0, 0})));
  files.push_back(record(id + "_overlay" + version, solidPng(4 * tiles, tiles, tint(7, 128))));
  return files;
}

// One geo layer of tile codes, nothing on it.
Json geoData(const Json& map) {
  const long long cells = json::getInt(map, "width", 20) * json::getInt(map, "height", 15);
  return {{"1", Json(std::vector<int>(static_cast<size_t>(cells), 0))}};
}

// ---- actors and avatar parts ----

Records spriteFiles(const Json& sprite, const std::string& id) {
  const int frameWidth = static_cast<int>(json::getInt(sprite, "sprite_width", 16));
  const int frameHeight = static_cast<int>(json::getInt(sprite, "sprite_height", 16));
  const Color body = tint(number(id).value_or(1));
  const std::string png = pngBytes(4 * frameWidth, 4 * frameHeight, [&](int x, int y) {
    const int fx = x % frameWidth, fy = y % frameHeight;
    const bool inside = fx > frameWidth / 4 && fx < frameWidth * 3 / 4 && fy > frameHeight / 4;
    return inside ? body : Color{0, 0, 0, 0};
  });
  return Json::array({record(id + "_ver_" + json::getString(sprite, "ver", "1") + ".png", png)});
}

bool flag(const Json& entry, std::string_view key) {
  return json::getBool(entry, key) || json::getInt(entry, key) != 0;
}

// The sheet of a part: a band of its colour across every avatar frame.
std::string partSheet(long long id) {
  const Color color = tint(id);
  return pngBytes(192, 624, [&](int x, int y) {
    const int fx = x % 48, fy = y % 48;
    return fx >= 16 && fx < 32 && fy >= 18 && fy < 26 ? color : Color{0, 0, 0, 0};
  });
}

// Every image the avatar builder may ask of the part, for every body name.
Records partFiles(const Json& part, const std::string& id) {
  const std::string category = json::getString(part, "category", json::getString(part, "type"));
  const std::string version = json::getString(part, "ver", "1");
  std::vector<std::string> colors;
  for (const Json& color : json::getArray(part, "colors"))
    if (color.is_string()) colors.push_back(color.get<std::string>());
  if (colors.empty()) colors.push_back("brown");
  const bool coloured = category == "hair" || category == "facialhair";
  std::vector<std::string> suffixes = {""};
  if (category == "hair") suffixes.push_back("_cutoff");
  for (const char* extra : {"top", "back"})
    if (flag(part, extra)) suffixes.push_back(std::string("_") + extra);
  const std::string sheet = partSheet(number(id).value_or(1));
  Records files = Json::array();
  for (const char* body : bodyNames)
    for (const std::string& color : coloured ? colors : std::vector<std::string>{""})
      for (const std::string& suffix : suffixes)
        files.push_back(record(category + "_" + id + "_" + body + (coloured ? "_" + color : "") + "_ver_" +
                                   version + suffix + ".png",
                               sheet));
  return files;
}

// ---- icon sets ----

Json itemIcons(const Json& items) {
  Json set = Json::object();
  for (const auto& [id, item] : items.items())
    set[id] = record(id + ".png", solidPng(16, 16, tint(number(id).value_or(1))));
  return set;
}

Json questIcons(const Json& quests) {
  Json set = Json::object();
  for (const auto& [id, quest] : quests.items()) {
    const std::string icon = json::getString(quest, "icon", id);
    set[icon] = record("quest_icon_" + icon + ".png", solidPng(16, 16, tint(number(icon).value_or(3))));
  }
  return set;
}

// ---- the bundles by type ----

struct TypeFiles {
  const char* catalog;
  std::function<Json(const Json& entry, const std::string& id)> files;
};

std::optional<TypeFiles> filesOf(const std::string& type) {
  if (type == "map" || type == "map_live") return TypeFiles{"mapList", mapFiles};
  if (type == "geoData" || type == "geoDataLive")
    return TypeFiles{"mapList", [](const Json& map, const std::string&) { return geoData(map); }};
  if (type == "actor") return TypeFiles{"catalogSprite", spriteFiles};
  if (type == "customization") return TypeFiles{"catalogCustomization", partFiles};
  return std::nullopt;
}

// The id in a single file's name: "map_7_live" gives 7 for "map_live".
std::string idOfName(const std::string& type, const std::string& name) {
  const std::string_view prefix = type.starts_with("map") ? "map_" : type.starts_with("geo") ? "geo_" : "";
  std::string_view id = name;
  if (id.starts_with(prefix)) id.remove_prefix(prefix.size());
  if ((type == "map_live" || type == "geoDataLive") && id.ends_with("_live")) id.remove_suffix(5);
  return std::string(id);
}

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
  for (const auto& [id, entry] : catalog.items())
    if (json::getInt(heldOfType, id, 0) < json::getInt(entry, field, 1))
      outdated.push_back(number(id) ? Json(*number(id)) : Json(id));
  if (outdated.empty()) return;
  needed[type] = heldOfType.empty() ? Json("starterpack") : Json{{listName, std::move(outdated)}};
}

}  // namespace

void useGeneratedAudio(World& world) {
  const auto file = files::path(platform::Folder::resource, "testfixture/catalogAudio.json");
  const auto text = file ? files::readText(*file) : std::nullopt;
  const auto catalog = text ? json::parse(*text) : std::nullopt;
  if (catalog && catalog->is_object() && !catalog->empty()) world.table("catalogAudio") = *catalog;
}

Json neededAssets(World& world, const Json& request) {
  const Json held = json::getObject(request, "versions");
  const bool live = json::getBool(request, "liveVersion");
  Json needed = Json::object();
  addOutdated(needed, live ? "map_live" : "map", world.table("mapList"), "image_version", held,
              "single_maps");
  if (const Json* maps = json::find(needed, live ? "map_live" : "map"))
    needed[live ? "geoDataLive" : "geoData"] = *maps;
  addOutdated(needed, "actor", world.table("catalogSprite"), "ver", held, "single_files");
  addOutdated(needed, "customization", world.table("catalogCustomization"), "ver", held, "single_files");
  const Json heldAudio = json::getObject(held, "audio");
  Json audio = Json::array();
  for (const auto& [id, entry] : world.table("catalogAudio").items())
    if (json::getInt(heldAudio, id, 0) < json::getInt(entry, "ver", 1))
      audio.push_back({{"audioId", number(id) ? Json(*number(id)) : Json(id)}, {"audioFormat", "mp3"}});
  if (!audio.empty()) needed["audio"] = {{"single_files", std::move(audio)}};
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
  const auto kind = filesOf(type);
  if (!kind) return std::nullopt;
  const Json& catalog = world.table(kind->catalog);
  if (request.header("starterpack") == "true") {
    Json pack = Json::object();
    for (const auto& [id, entry] : catalog.items()) pack[id] = kind->files(entry, id);
    return json::dump(pack);
  }
  const std::string id = idOfName(type, name);
  const Json* entry = entryOf(catalog, id);
  return entry != nullptr ? std::optional(json::dump(kind->files(*entry, id))) : std::nullopt;
}

std::string silentMp3(int frames) {
  // 128 kbit/s, 44.1 kHz, mono: 417 bytes a frame; zero side information and main data are silence.
  std::string frame(417, '\0');
  frame[0] = '\xff';
  frame[1] = '\xfb';
  frame[2] = '\x90';
  frame[3] = '\xc0';
  std::string bytes;
  for (int i = 0; i < frames; ++i) bytes += frame;
  return bytes;
}

}  // namespace support
