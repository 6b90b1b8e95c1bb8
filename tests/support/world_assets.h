#pragma once
#include <filesystem>
#include <optional>
#include <string>

#include "platform/json.h"
#include "support/http_server.h"
#include "support/world.h"

// The fixture world's downloads, made from its catalogs: map layer images and
// geo data per map, actor sheets, avatar part sheets, item and job icons as
// bundles of the file server's format, and the catalog's sounds as MP3 files.
// The asset server's answer compares them with the versions a client holds.
namespace support {

// The version the servers hold of the item and job icon sets; a fresh client holds 1.
inline constexpr int iconSetVersion = 2;

// Gives the world the generated audio catalog of the build's resources
// ("testfixture/catalogAudio.json") when the generator made one.
void useGeneratedAudio(World& world);

// The geo data of a drawn map as the file server sends it: all ten layers
// keyed by number; empty for a map not drawn.
Json mapGeo(const World& world, const std::string& id);

// The map images of every drawn map (the "map" download), written into `folder`.
void writeMapImages(World& world, const std::filesystem::path& folder);

// `neededAssets` of "requestAssetsResponse" for a "requestAssets" message: a
// starter pack of a type the client holds nothing of, otherwise the single
// maps or files whose version it holds is older, the audio file by file.
Json neededAssets(World& world, const Json& request);

// The body the file server sends for a "/data" request, by its "asset-type",
// "file-name", "starterpack" and "file-format" headers; nothing when the world
// has no such file.
std::optional<std::string> downloadBody(World& world, const HttpServerRequest& request);

// Frames of MPEG-1 layer III that decode to silence: the sound of an entry
// the generator made no file for.
std::string silentMp3(int frames = 38);

}  // namespace support
