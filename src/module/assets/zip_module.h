#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// Archive operations on files of the documents folder (zip format). Every
// name is a plain relative name inside that folder; names stored in an
// archive are checked the same way before anything is unpacked.
namespace zip_module {

struct Event {
  bool isError = false;
  std::vector<std::string> response;  // the entry names (list, unpack) or the file moved
};
using Listener = std::function<void(const Event&)>;

// Renames a documents file.
void moveFile(std::string_view from, std::string_view to, const Listener& callback);
// The entry names of an archive in the documents folder.
void zipList(std::string_view archive, const Listener& callback);
// Packs the named documents files into a new archive (replacing one of the same name).
void zipCompress(std::string_view archive, const std::vector<std::string>& fileNames,
                 const Listener& listener);
// Unpacks every file entry into the documents folder as prefix + entry name.
void zipUncompress(std::string_view archive, std::string_view prefix, const Listener& callback);

}  // namespace zip_module
