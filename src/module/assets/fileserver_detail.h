#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "module/assets/fileserver.h"

// The parts of the asset download that its steps share.
namespace fileserver::detail {

// How a type's files are fetched and unpacked.
enum class AssetKind {
  map,    // "map", "map_live": layer images per map
  geo,    // "geoData", "geoDataLive": merged into the record, stored encrypted
  parts,  // "actor", "customization": one bundle per id
  audio,  // "audio": sound files moved whole
  set,    // "item", "quest_icon": one bundle for the whole set
};
std::optional<AssetKind> kindOf(const std::string& assetType);

// The folder of a type under "world" in the documents folder.
std::filesystem::path typeFolder(const std::string& assetType);

// Unpacks every downloaded entry, records the versions of what landed whole
// and writes "assetVersions.json".
void process(const std::vector<DownloadEntry>& entries);

// Deletes what a forced download starts without: the type folders' files,
// the ".json" files of "world", and those of the documents folder but the
// device settings; the versions in memory go back to a fresh install's.
void forceDownload();

}  // namespace fileserver::detail
