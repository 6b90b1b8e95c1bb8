/*
 * Settles the four base folders and does the file reads, writes and listings of the client. A base
 * folder is resolved lazily: folder() fills a process-wide table from the XDG variables, the
 * build's resource path or a mkdtemp folder, then creates what is missing. Names from outside go
 * through join(), which checks the text before building a path; the read and write functions take
 * paths as given. The table has no lock, so calls that use the base folders must not overlap on
 * several threads.
 */
#include "platform/files.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <system_error>

#include "platform/console.h"

namespace fs = std::filesystem;

namespace platform::files {
namespace {

constexpr std::string_view appFolderName = "vexmora";

// A relative or empty variable counts as unset. With XDG_CACHE_HOME=/var/c the result is
// /var/c/vexmora; without it and with HOME=/home/p it is /home/p/.cache/vexmora. The system's
// temporary folder stands in for an unusable HOME.
fs::path xdgFolder(const char* variable, const char* fallbackBelowHome) {
  if (const char* value = std::getenv(variable); value != nullptr && value[0] == '/')
    return fs::path(value) / appFolderName;
  const char* home = std::getenv("HOME");
  const fs::path base = home != nullptr && home[0] == '/' ? fs::path(home) : fs::temp_directory_path();
  return base / fallbackBelowHome / appFolderName;
}

// A folder only this process uses, made on first use and removed at exit, so
// another user cannot plant files or links in it.
class PrivateTemporaryFolder {
 public:
  const fs::path& get() {
    if (made.empty()) {
      std::string pattern = (fs::temp_directory_path() / "vexmora-XXXXXX").string();
      // mkdtemp writes the chosen name over the X's in place, so the pattern must be a mutable
      // string. On failure the field stays empty and the next call tries again.
      if (::mkdtemp(pattern.data()) != nullptr) made = pattern;
    }
    return made;
  }
  ~PrivateTemporaryFolder() {
    std::error_code ignored;
    // The error_code form keeps a failed removal from throwing out of the destructor.
    if (!made.empty()) fs::remove_all(made, ignored);
  }

 private:
  fs::path made;
};

// Both arrays are indexed by indexOf(), so their length must match the number of Folder values. An
// empty path means not settled yet; ensured means the folder was seen to exist.
struct Folders {
  std::array<fs::path, 4> paths;
  std::array<bool, 4> ensured{};
};

Folders& folders() {
  static Folders instance;
  return instance;
}

fs::path defaultFolder(Folder base) {
  // Lives outside the table, so after resetFolders() the same temporary folder comes back rather
  // than a second one.
  static PrivateTemporaryFolder temporary;
  switch (base) {
    case Folder::resource:
      return VEXMORA_RESOURCE_DIR;
    case Folder::documents:
      return defaultDocumentsFolder();
    case Folder::caches:
      return xdgFolder("XDG_CACHE_HOME", ".cache");
    case Folder::temporary:
      return temporary.get();
  }
  return {};
}

size_t indexOf(Folder base) {
  return static_cast<size_t>(base);
}

// A name quoted for a console line: bounded, without control characters.
std::string printable(std::string_view name) {
  constexpr size_t limit = 120;
  std::string out;
  // Without the unsigned cast, bytes from 0x80 up could be negative and every UTF-8 letter would
  // become '?'.
  for (char c : name.substr(0, limit)) out += static_cast<unsigned char>(c) < 0x20 ? '?' : c;
  if (name.size() > limit) out += "...";
  return out;
}

// The most bytes the file systems the client runs on take for one name.
constexpr size_t maxNameBytes = 255;

bool plainPart(std::string_view part) {
  if (part.empty() || part == "." || part == ".." || part.size() > maxNameBytes) return false;
  for (char c : part)
    if (c == '\\' || static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
  return true;
}

bool plainName(std::string_view name, NameKind kind) {
  if (name.empty() || name.front() == '/') return false;
  if (kind == NameKind::single) return name.find('/') == std::string_view::npos && plainPart(name);
  size_t start = 0;
  while (true) {
    const size_t slash = name.find('/', start);
    // For "world/map/a.png" the slashes are at 5 and 9, then npos; the last count is then huge and
    // substr clamps it to the end. "a//b" and "a/" fail here because they yield an empty part.
    if (!plainPart(name.substr(start, slash - start))) return false;
    if (slash == std::string_view::npos) return true;
    start = slash + 1;
  }
}

template <typename Bytes>
std::optional<Bytes> readWhole(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in || isFolder(file)) return std::nullopt;
  Bytes contents((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return contents;
}

bool writeWhole(const fs::path& file, const void* data, size_t size) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
  // Closing by hand pushes out the buffered bytes, so a late error such as a full disk still shows
  // in fail(); the destructor would hide it.
  out.close();
  return !out.fail();
}

// write() may take only part of the data: 4 of 10 bytes leaves 6 for the next round. A signal
// before any byte was written just repeats the call.
bool writeAllToDescriptor(int fd, std::string_view contents) {
  while (!contents.empty()) {
    const ssize_t written = ::write(fd, contents.data(), contents.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    contents.remove_prefix(static_cast<size_t>(written));
  }
  return ::fsync(fd) == 0;
}

}  // namespace

fs::path defaultDocumentsFolder() {
  return xdgFolder("XDG_DATA_HOME", ".local/share");
}

fs::path folder(Folder base) {
  Folders& all = folders();
  const size_t i = indexOf(base);
  if (all.paths[i].empty()) all.paths[i] = defaultFolder(base);
  // A failed creation leaves the flag false, so the path is still returned and the next call
  // tries, and prints, again. The resource folder is never created.
  if (base != Folder::resource && !all.ensured[i]) {
    all.ensured[i] = createFolder(all.paths[i]);
    if (!all.ensured[i]) console::print("Cannot create the folder " + all.paths[i].string());
  }
  return all.paths[i];
}

void setFolder(Folder base, fs::path path) {
  Folders& all = folders();
  all.paths[indexOf(base)] = std::move(path);
  // The new folder is created at the next folder() call, not here. Setting an empty path brings
  // the default back.
  all.ensured[indexOf(base)] = false;
}

void resetFolders() {
  folders() = Folders{};
}

std::optional<fs::path> join(const fs::path& base, std::string_view name, NameKind kind) {
  if (!plainName(name, kind)) {
    console::print("Refused file name: " + printable(name));
    return std::nullopt;
  }
  // The check has to come first: appending an absolute path with / would discard the base.
  return base / fs::path(name);
}

std::optional<fs::path> path(Folder base, std::string_view name, NameKind kind) {
  return join(folder(base), name, kind);
}

std::optional<std::string> readText(const fs::path& file) {
  return readWhole<std::string>(file);
}

std::optional<std::vector<std::uint8_t>> readBytes(const fs::path& file) {
  return readWhole<std::vector<std::uint8_t>>(file);
}

bool writeText(const fs::path& file, std::string_view text) {
  return writeWhole(file, text.data(), text.size());
}

bool writeBytes(const fs::path& file, std::span<const std::uint8_t> bytes) {
  return writeWhole(file, bytes.data(), bytes.size());
}

bool writeRecord(const fs::path& file, std::string_view contents) {
  // The temporary file sits in the target's folder because rename() replaces a file in one step
  // only within one file system.
  std::string temporary = file.string() + ".tmp-XXXXXX";
  const int fd = ::mkstemp(temporary.data());
  if (fd < 0) return false;
  const bool written = writeAllToDescriptor(fd, contents);
  // Closes even after a failed write, so the descriptor does not leak; the rename needs both to
  // have succeeded.
  const bool closed = ::close(fd) == 0;
  if (written && closed && ::rename(temporary.c_str(), file.c_str()) == 0) return true;
  ::unlink(temporary.c_str());
  return false;
}

std::optional<std::vector<Entry>> list(const fs::path& dir) {
  std::error_code error;
  fs::directory_iterator it(dir, error);
  if (error) return std::nullopt;
  std::vector<Entry> entries;
  for (const fs::directory_entry& entry : it) {
    std::error_code ignored;
    entries.push_back({entry.path().filename().string(), entry.is_directory(ignored)});
  }
  // Plain byte order: "B" comes before "a", and "map_10" before "map_2".
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.name < b.name; });
  return entries;
}

bool exists(const fs::path& path) {
  std::error_code error;
  return fs::exists(path, error);
}

bool isFile(const fs::path& path) {
  std::error_code error;
  return fs::is_regular_file(path, error);
}

bool isFolder(const fs::path& path) {
  std::error_code error;
  return fs::is_directory(path, error);
}

bool createFolder(const fs::path& dir) {
  std::error_code error;
  fs::create_directories(dir, error);
  // Looks at the outcome instead of the call's result, which is false also when the folder was
  // already there.
  return isFolder(dir);
}

bool changeDirectory(const fs::path& dir) {
  std::error_code error;
  fs::current_path(dir, error);
  return !error;
}

bool rename(const fs::path& from, const fs::path& to) {
  std::error_code error;
  fs::rename(from, to, error);
  return !error;
}

bool remove(const fs::path& path) {
  std::error_code error;
  return fs::remove(path, error) && !error;
}

}  // namespace platform::files
