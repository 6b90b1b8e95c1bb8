/*
 * Moves, lists, packs and unpacks files of the documents folder through libzip and reports the
 * outcome with one call of the given listener. A name goes through documentsPath before a file is
 * opened or written under it, and a rejected name counts as a failure. Archive and Entry own the
 * libzip handles, so an early return still releases them. The work is finished before the listener
 * is called, on the caller's own thread.
 */
#include "module/assets/zip_module.h"

#include <zip.h>

#include <array>
#include <memory>
#include <optional>

#include "platform/console.h"
#include "platform/files.h"

namespace zip_module {
namespace {

namespace files = platform::files;
using platform::Folder;

// zip_discard closes without writing changes, which suits reading as well as a packing that failed
// halfway. A successful packing has to go through zip_close instead.
struct ArchiveCloser {
  void operator()(zip_t* archive) const { zip_discard(archive); }
};
using Archive = std::unique_ptr<zip_t, ArchiveCloser>;

struct EntryCloser {
  void operator()(zip_file_t* entry) const { zip_fclose(entry); }
};
using Entry = std::unique_ptr<zip_file_t, EntryCloser>;

std::optional<std::filesystem::path> documentsPath(std::string_view name) {
  return files::path(Folder::documents, name);
}

Archive openArchive(const std::filesystem::path& file, int flags) {
  int error = 0;
  Archive archive(zip_open(file.c_str(), flags, &error));
  if (!archive) platform::console::print("Cannot open the archive " + file.filename().string());
  return archive;
}

// Entry names by index; an unreadable name stays empty, which no checked join accepts.
std::vector<std::string> entryNames(zip_t* archive) {
  std::vector<std::string> names;
  const zip_int64_t count = zip_get_num_entries(archive, 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    const char* name = zip_get_name(archive, static_cast<zip_uint64_t>(i), 0);
    names.emplace_back(name != nullptr ? name : "");
  }
  return names;
}

bool isFolderEntry(const std::string& name) {
  return !name.empty() && name.back() == '/';
}

// Creates the target's parent folder itself because zipUncompress skips folder entries: "a/b.png"
// needs "a" first. The entry is gathered whole in memory before anything is written.
bool unpackEntry(zip_t* archive, zip_uint64_t index, const std::filesystem::path& target) {
  Entry entry(zip_fopen_index(archive, index, 0));
  if (!entry || !files::createFolder(target.parent_path())) return false;
  std::string contents;
  std::array<char, 64 * 1024> buffer{};
  zip_int64_t read = 0;
  // zip_fread gives 0 at the end of the entry and a negative value on an error. Both end the loop,
  // and the test after it keeps a half-read entry from being written.
  while ((read = zip_fread(entry.get(), buffer.data(), buffer.size())) > 0)
    contents.append(buffer.data(), static_cast<size_t>(read));
  return read == 0 && files::writeRecord(target, contents);
}

Event failure() {
  return {.isError = true, .response = {}};
}

}  // namespace

void moveFile(std::string_view from, std::string_view to, const Listener& callback) {
  const auto source = documentsPath(from);
  const auto target = documentsPath(to);
  const bool moved = source && target && files::isFile(*source) && files::rename(*source, *target);
  callback(moved ? Event{.response = {std::string(to)}} : failure());
}

void zipList(std::string_view archive, const Listener& callback) {
  const auto file = documentsPath(archive);
  Archive opened = file ? openArchive(*file, ZIP_RDONLY) : nullptr;
  callback(opened ? Event{.response = entryNames(opened.get())} : failure());
}

void zipCompress(std::string_view archive, const std::vector<std::string>& fileNames,
                 const Listener& listener) {
  const auto file = documentsPath(archive);
  Archive packed = file ? openArchive(*file, ZIP_CREATE | ZIP_TRUNCATE) : nullptr;
  bool ok = packed != nullptr;
  for (const std::string& name : fileNames) {
    // After the first failure `ok` stays false, so the remaining names are passed over without
    // touching the archive.
    const auto source = ok ? documentsPath(name) : std::nullopt;
    zip_source_t* data = source ? zip_source_file(packed.get(), source->c_str(), 0, -1) : nullptr;
    ok = data != nullptr &&
         zip_file_add(packed.get(), name.c_str(), data, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) >= 0;
    // A successful zip_file_add takes over the source; after a failed one it still belongs to this
    // function.
    if (data != nullptr && !ok) zip_source_free(data);
  }
  // libzip reads the source files during zip_close, so they must still exist here. If closing
  // fails, the archive remains open and its owner discards it.
  ok = ok && zip_close(packed.get()) == 0;
  if (ok) (void)packed.release();  // zip_close freed it
  listener(ok ? Event{.response = fileNames} : failure());
}

void zipUncompress(std::string_view archive, std::string_view prefix, const Listener& callback) {
  const auto file = documentsPath(archive);
  Archive opened = file ? openArchive(*file, ZIP_RDONLY) : nullptr;
  if (!opened) return callback(failure());
  Event event;
  const std::vector<std::string> names = entryNames(opened.get());
  for (size_t i = 0; i < names.size() && !event.isError; ++i) {
    if (isFolderEntry(names[i])) continue;
    const auto target = documentsPath(std::string(prefix) + names[i]);
    // The first failing entry ends the loop. Files unpacked before it stay on disk, though the
    // listener gets an empty list.
    event.isError = !target || !unpackEntry(opened.get(), i, *target);
    event.response.push_back(std::string(prefix) + names[i]);
  }
  if (event.isError) event.response.clear();
  callback(event);
}

}  // namespace zip_module
