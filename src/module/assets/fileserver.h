#pragma once
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/json.h"

// The asset download: asks the asset server what is missing ("requestAssets"
// on its own link), fetches the files from the file server over HTTPS, several at
// a time, unpacks the bundles into the folders under "world", merges the geo
// data, records the versions in "assetVersions.json" and calls back.
namespace fileserver {

// One file to fetch, as the asset server's reply names it.
struct DownloadEntry {
  std::string uniqueToken{};
  std::string assetType{};
  std::string fileName{};  // the "file-name" header
  bool starterpack = false;
  std::string fileFormat{};  // the "file-format" header; audio only
  std::string savedAs{};     // the file's name in the download folder
  std::string id{};          // the map, sprite, part or audio id; empty for a whole set
  Json version{};            // item and job icon sets: the set's version
};

// The download list of a reply's `neededAssets`, type by type and in list
// order within a type. Unknown types, forms a type does not take and names
// the checked single-name join refuses are left out with a console line.
std::vector<DownloadEntry> buildDownloadList(const Json& neededAssets, const std::string& uniqueToken);

// Runs a whole download from a clean state, for the current game link, and
// calls `callback` once, with everything named in the reply stored (or
// nothing missing). It writes only into the status box shown when it began
// or one it made. A download that stops (the file server's rate limit, a
// network error with no fallback left, an asset server that drops the link
// or does not answer in time) does not call back: its status box offers to
// log in again, which starts a new download. Once its game link is lost or
// replaced it stops at once and for good, without a word on screen.
void getGameAssets(std::function<void()> callback);
// Opens the asset link and installs the "requestAssetsResponse" handler.
void connectToServer();
// Starts the requests of the next entries, up to settings().downloadTransfers at once.
void downloader();

// Reads `geo` and `geoLive` of `data` from their stored files, once per run.
void loadGeo();

// Where downloads wait until they are processed: "world/download" in the
// documents folder, so no name from the server lands beside the player's
// own files.
std::filesystem::path downloadFolder();

// Stops any download and forgets the module's state, the scheme included (tests).
void reset();

}  // namespace fileserver
