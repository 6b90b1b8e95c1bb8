// Unpacking the downloads and the forced download's clean start.
#include <map>

#include "data/data.h"
#include "module/assets/bundle.h"
#include "module/assets/fileserver_detail.h"
#include "module/assets/loadsave.h"
#include "platform/console.h"
#include "platform/files.h"

namespace fileserver::detail {
namespace {

namespace files = platform::files;
namespace console = platform::console;
using platform::Folder;

// The stored versions of a type, made an object when the record holds something else.
Json& versionsOf(const std::string& assetType) {
  // Indexing creates a missing type, which then becomes an empty object. The result refers into
  // the record itself, so what callers write to it is what process saves.
  Json& versions = data().assetVersions[assetType];
  if (!versions.is_object()) versions = Json::object();
  return versions;
}

// The catalog entry that gives a map's, sprite's or part's version.
void recordVersion(const std::string& assetType, const std::string& id) {
  const Data& d = data();
  const bool isMap = assetType == "map" || assetType == "map_live";
  const Json& catalog = isMap ? d.mapList : assetType == "actor" ? d.spriteCatalog : d.customizationCatalog;
  // The version comes from the catalog in memory, not from the bundle. An id the catalog lacks, or
  // an entry without a version, leaves the record as it was.
  const Json* entry = json::find(catalog, id);
  const Json* version = entry != nullptr ? json::find(*entry, isMap ? "image_version" : "ver") : nullptr;
  if (version != nullptr) versionsOf(assetType)[id] = *version;
}

std::optional<Json> readDownload(const DownloadEntry& entry) {
  return bundle::read(downloadFolder() / entry.savedAs);
}

void notABundle(const DownloadEntry& entry) {
  console::print("Download is not a bundle: " + entry.savedAs);
}

// Serves maps as well as parts. A single bundle is recorded under the entry's id, a starter pack
// under each key that was written completely. A download that cannot be read or has the wrong form
// writes nothing and leaves the versions alone.
void unpackParts(const DownloadEntry& entry) {
  const auto contents = readDownload(entry);
  if (!contents) return;
  const std::filesystem::path folder = typeFolder(entry.assetType);
  if (!entry.starterpack) {
    if (!bundle::isSingle(*contents)) return notABundle(entry);
    // The version follows only a successful write, so a bundle that landed in part is not recorded
    // as present.
    if (bundle::writeRecords(*contents, folder)) recordVersion(entry.assetType, entry.id);
    return;
  }
  if (!bundle::isStarterPack(*contents)) return notABundle(entry);
  for (const std::string& key : bundle::writeStarterPack(*contents, folder).complete)
    recordVersion(entry.assetType, key);
}

// A set arrives in the starter-pack form although its entry is not flagged as one, and it has one
// version for the whole. A single incomplete record, or a null version, therefore keeps the
// earlier version in place.
void unpackSet(const DownloadEntry& entry) {
  const auto contents = readDownload(entry);
  if (!contents) return;
  if (!bundle::isStarterPack(*contents)) return notABundle(entry);
  const bundle::PackResult result = bundle::writeStarterPack(*contents, typeFolder(entry.assetType));
  if (result.incomplete.empty() && !entry.version.is_null())
    data().assetVersions[entry.assetType] = entry.version;
}

std::optional<long long> layerNumber(const std::string& key) {
  if (const auto number = json::asInteger(Json(key))) return number;
  console::print("Geo layer that is not a number: " + key);
  return std::nullopt;
}

void mergeGeo(const DownloadEntry& entry) {
  const auto contents = readDownload(entry);
  if (!contents) return;
  if (!contents->is_object()) return notABundle(entry);
  const bool live = entry.assetType == "geoDataLive";
  Json& target = live ? data().geoLive : data().geo;
  if (!target.is_object()) target = Json::object();
  // A starter pack replaces each map it names as a whole. A single file replaces only the layers
  // it names: if map 7 holds layers 1 and 2 and the file brings 2 and 3, the map ends with the old
  // 1 and the new 2 and 3.
  if (entry.starterpack) {
    for (const auto& [mapId, layers] : contents->items())
      if (layers.is_object()) target[mapId] = layers;
  } else {
    Json& map = target[entry.id];
    if (!map.is_object()) map = Json::object();
    // A key that is not a number is skipped with a console line, and the other layers still merge.
    for (const auto& [key, layer] : contents->items())
      if (const auto number = layerNumber(key)) map[std::to_string(*number)] = layer;
  }
  data().geoStore.clear();  // maps read before now are built again from the merged data
  // The whole table is written, not just the merged map, and once per geo entry: three readable
  // geo files cause three writes.
  loadsave::saveTable(target, live ? "world/geoDataLive" : "world/geoData", Folder::documents,
                      loadsave::Form::encrypted);
}

void moveAudio(const DownloadEntry& entry) {
  const std::filesystem::path from = downloadFolder() / entry.savedAs;
  const auto to = files::join(typeFolder(entry.assetType), entry.savedAs, platform::NameKind::single);
  // Tested before the move so that a missing download gets its own message.
  if (!files::isFile(from))
    return console::print("Fail to move file because: " + entry.savedAs + " was not downloaded");
  if (!to || !files::rename(from, *to))
    return console::print("Fail to move file because: " + entry.savedAs +
                          " cannot be moved into world/audio");
  // Reached only after the move, so a sound that did not arrive gets no version.
  const Json audio = json::getObject(data().audioCatalog, entry.id);
  const Json* version = json::find(audio, "ver");
  if (version != nullptr) versionsOf(entry.assetType)[entry.id] = *version;
}

void processEntry(const DownloadEntry& entry) {
  // buildDownloadList drops unknown types, so for its entries the fallback is not used; it only
  // gives the switch a plain value.
  switch (kindOf(entry.assetType).value_or(AssetKind::set)) {
    case AssetKind::geo:
      return mergeGeo(entry);
    case AssetKind::map:
    case AssetKind::parts:
      return unpackParts(entry);
    case AssetKind::audio:
      return moveAudio(entry);
    case AssetKind::set:
      return unpackSet(entry);
  }
}

// Deletes the files of a folder except those for which `keep` returns true, and leaves its
// sub-folders alone. A folder that cannot be listed counts as empty. `line` is the start of the
// console message, and null deletes without one.
template <class Keep>
void deleteFiles(const std::filesystem::path& folder, Keep keep, const char* line) {
  const auto entries = files::list(folder);
  for (const files::Entry& entry : entries.value_or(std::vector<files::Entry>{})) {
    if (entry.isFolder || keep(entry.name)) continue;
    const std::filesystem::path file = folder / entry.name;
    if (files::remove(file) && line != nullptr)
      console::print(line + std::filesystem::relative(file, files::folder(Folder::documents)).string());
  }
}

bool isJson(const std::string& name) {
  return name.ends_with(".json");
}

}  // namespace

// Both the list builder and the processing choose their path by this table. A type missing here
// never gets into the download list.
std::optional<AssetKind> kindOf(const std::string& assetType) {
  static const std::map<std::string, AssetKind, std::less<>> kinds = {
      {"map", AssetKind::map},         {"map_live", AssetKind::map}, {"geoData", AssetKind::geo},
      {"geoDataLive", AssetKind::geo}, {"actor", AssetKind::parts},  {"customization", AssetKind::parts},
      {"audio", AssetKind::audio},     {"item", AssetKind::set},     {"quest_icon", AssetKind::set}};
  const auto found = kinds.find(assetType);
  return found != kinds.end() ? std::optional(found->second) : std::nullopt;
}

std::filesystem::path typeFolder(const std::string& assetType) {
  return files::folder(Folder::documents) / "world" / assetType;
}

// Entries are handled one by one, and one that fails does not stop the rest. The versions are
// saved last, so if the run is cut short the file still holds the earlier ones instead of naming
// files that never landed.
void process(const std::vector<DownloadEntry>& entries) {
  for (const DownloadEntry& entry : entries) processEntry(entry);
  loadsave::saveTable(data().assetVersions, "assetVersions.json");
}

void forceDownload() {
  for (const char* type : {"actor", "audio", "customization", "item", "map", "map_live", "quest_icon"})
    deleteFiles(
        typeFolder(type), [](const std::string&) { return false; }, "delete1 ");
  deleteFiles(
      files::folder(Folder::documents) / "world", [](const std::string& name) { return !isJson(name); },
      nullptr);
  // Compared with bare file names below, so it has to hold the name of the settings file and not a
  // path.
  const std::string deviceSettings = data().settingDir;
  deleteFiles(
      files::folder(Folder::documents),
      [&](const std::string& name) { return !isJson(name) || name == deviceSettings; }, "delete2 ");
  // With documents as the default folder, "assetVersions.json" is among the files just deleted.
  // The reset brings the record in memory into line, as it would otherwise go on naming files that
  // are gone.
  data().resetAssetVersions(false);
}

}  // namespace fileserver::detail
