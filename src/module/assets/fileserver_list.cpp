/*
 * Turns the asset server's reply into a flat list of files to fetch. buildDownloadList walks the
 * reply type by type, looks up how each type is handled and hands its need to one ListBuilder
 * method, which works out the name to request and the name on disk. Each candidate then goes
 * through add, the one way into the list, so a refused name costs only its own entry. The
 * processing step later finds a download by the same saved name.
 */
#include "module/assets/fileserver.h"
#include "module/assets/fileserver_detail.h"
#include "platform/console.h"
#include "platform/files.h"

namespace fileserver {
namespace {

namespace console = platform::console;
using detail::AssetKind;

class ListBuilder {
 public:
  explicit ListBuilder(std::string token) : token(std::move(token)) {}

  // Keeps the entry when its file name passes the checked single-name join
  // (the join logs a refusal).
  void add(DownloadEntry entry) {
    // Only the check counts here and the joined path is dropped. Later steps append savedAs to the
    // download folder without testing it again, so they rely on this line.
    if (!platform::files::join(downloadFolder(), entry.savedAs, platform::NameKind::single)) return;
    entry.uniqueToken = token;
    entries.push_back(std::move(entry));
  }

  void starterPack(const std::string& type, AssetKind kind) {
    if (kind == AssetKind::audio || kind == AssetKind::set)
      return console::print("No starter pack for the asset type " + type);
    // "actor" is requested as "actor" and saved as "actor.json". The id stays empty because the
    // ids are read from the pack itself.
    add({.assetType = type, .fileName = type, .starterpack = true, .savedAs = type + ".json"});
  }

  // "map_N", "map_N_live", "geo_N" or "geo_N_live" for every listed map.
  void singleMaps(const std::string& type, AssetKind kind, const Json& need) {
    const std::string prefix = kind == AssetKind::map ? "map_" : "geo_";
    const std::string suffix = type == "map_live" || type == "geoDataLive" ? "_live" : "";
    for (const Json& value : json::asList(json::getArray(need, "single_maps")))
      if (const auto id = idOf(value)) {
        // Map 12 of "map_live" becomes "map_12_live". The prefix and suffix keep the four files
        // one map can have apart in the shared download folder.
        const std::string name = prefix + *id + suffix;
        add({.assetType = type, .fileName = name, .savedAs = name + ".json", .id = *id});
      }
  }

  void singleFiles(const std::string& type, const Json& need) {
    for (const Json& value : json::asList(json::getArray(need, "single_files")))
      if (const auto id = idOf(value))
        add({.assetType = type, .fileName = *id, .savedAs = *id + ".json", .id = *id});
  }

  void audioFiles(const std::string& type, const Json& need) {
    for (const Json& value : json::asList(json::getArray(need, "single_files"))) {
      const Json* audioId = json::find(value, "audioId");
      const auto id = audioId != nullptr ? idOf(*audioId) : std::nullopt;
      const std::string format = json::getString(value, "audioFormat");
      // Both parts are needed, as the format also becomes the extension: id 5 with "ogg" is saved
      // as "5.ogg".
      if (!id || format.empty()) {
        console::print("Audio need without an id or a format: " + json::dump(value));
        continue;
      }
      add({.assetType = type,
           .fileName = *id,
           .fileFormat = format,
           .savedAs = *id + "." + format,
           .id = *id});
    }
  }

  void set(const std::string& type, const Json& need) {
    const std::string name = json::getString(need, "fileName");
    if (name.empty()) return console::print("Asset set without a file name: " + type);
    const Json* version = json::find(need, "version");
    // Without a version in the reply the field stays null, and unpackSet then records none.
    add({.assetType = type,
         .fileName = name,
         .savedAs = name + ".json",
         .version = version ? *version : Json()});
  }

  std::vector<DownloadEntry> entries;

 private:
  // An empty id is refused as well, because the id forms the file name and later the key in the
  // version record.
  static std::optional<std::string> idOf(const Json& value) {
    auto id = json::asString(value);
    if (!id || id->empty()) console::print("Asset id that names nothing: " + json::dump(value));
    return id && !id->empty() ? id : std::nullopt;
  }

  std::string token;
};

}  // namespace

std::vector<DownloadEntry> buildDownloadList(const Json& neededAssets, const std::string& uniqueToken) {
  ListBuilder list(uniqueToken);
  if (!neededAssets.is_object()) return {};
  for (const auto& [type, need] : neededAssets.items()) {
    const auto kind = detail::kindOf(type);
    if (!kind) {
      console::print("Unknown asset type: " + type);
    } else if (need.is_string() && need.get<std::string>() == "starterpack") {
      // Tested before the kinds, because this need is a bare string with no lists to read.
      list.starterPack(type, *kind);
    } else if (*kind == AssetKind::map || *kind == AssetKind::geo) {
      list.singleMaps(type, *kind, need);
    } else if (*kind == AssetKind::parts) {
      list.singleFiles(type, need);
    } else if (*kind == AssetKind::audio) {
      list.audioFiles(type, need);
    } else {
      list.set(type, need);
    }
  }
  // The list is a member of a local object, so without the move it would be copied.
  return std::move(list.entries);
}

}  // namespace fileserver
