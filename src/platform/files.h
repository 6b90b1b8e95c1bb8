#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The client's four base folders and the file operations every module uses.
// Failures are values: false or nothing, never an exception.
namespace platform {

enum class Folder {
  resource,   // the program's own read-only files
  documents,  // the player's files, kept between runs
  caches,     // files that may be lost and fetched again
  temporary,  // files of this run only
};

// What a name that came from outside may hold.
enum class NameKind {
  single,    // one plain file or folder name, no separators
  relative,  // plain names joined by "/" ("world/map/map_3.png")
};

namespace files {

// $XDG_DATA_HOME/vexmora, or ~/.local/share/vexmora.
std::filesystem::path defaultDocumentsFolder();

// The base folder; documents, caches and temporary are created on first use.
std::filesystem::path folder(Folder base);
void setFolder(Folder base, std::filesystem::path path);
// Back to the defaults (the build's resource folder, the XDG folders, a
// private temporary folder of this process).
void resetFolders();

// The one checked join for names from outside: only plain relative names,
// no absolute paths, no "." or "..", no empty parts, no part longer than the
// file system takes (255 bytes), no backslashes or control characters, and no
// separators at all for NameKind::single. Callers join a name from outside
// in the form they write or read, suffixes included ("<id>_ver_3.png"). A
// refusal writes one console line and gives nothing.
std::optional<std::filesystem::path> join(const std::filesystem::path& base, std::string_view name,
                                          NameKind kind = NameKind::relative);
std::optional<std::filesystem::path> path(Folder base, std::string_view name,
                                          NameKind kind = NameKind::relative);

std::optional<std::string> readText(const std::filesystem::path& file);
std::optional<std::vector<std::uint8_t>> readBytes(const std::filesystem::path& file);
// Replace the file's contents; the folder must exist.
bool writeText(const std::filesystem::path& file, std::string_view text);
bool writeBytes(const std::filesystem::path& file, std::span<const std::uint8_t> bytes);
// A record write that never leaves a half-written file: a temporary file
// beside the target, flushed to disk, then renamed over it.
bool writeRecord(const std::filesystem::path& file, std::string_view contents);

struct Entry {
  std::string name;
  bool isFolder = false;
};
// The folder's entries sorted by name, or nothing when it cannot be read.
std::optional<std::vector<Entry>> list(const std::filesystem::path& dir);

bool exists(const std::filesystem::path& path);
bool isFile(const std::filesystem::path& path);
bool isFolder(const std::filesystem::path& path);
// Creates the folder and any missing parents; true when it exists afterwards.
bool createFolder(const std::filesystem::path& dir);
// Sets the process's working directory.
bool changeDirectory(const std::filesystem::path& dir);
// Moves a file or folder, replacing a file at the target.
bool rename(const std::filesystem::path& from, const std::filesystem::path& to);
// Deletes a file or an empty folder; false when there was nothing to delete.
bool remove(const std::filesystem::path& path);

}  // namespace files
}  // namespace platform
