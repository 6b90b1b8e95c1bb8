#pragma once
#include <optional>
#include <string_view>

#include "platform/files.h"
#include "platform/json.h"

// Records kept as files in the documents, caches or temporary folder, as
// plain JSON or in the encrypted form (base64 of AES-256-CBC under the
// save-file key). File names may hold sub-folders ("world/catalogEvo").
namespace loadsave {

enum class Form { plain, encrypted };

// The folder used when a call names none: documents, unless changed.
platform::Folder defaultLocation();
// Makes the folder the default; false (with a console line) for the resource folder.
bool changeDefault(platform::Folder folder = platform::Folder::documents);

// Writes the record in place of any earlier file, atomically: a failed write
// leaves the earlier file as it was. False when it cannot be written (a
// missing sub-folder, a refused name, the resource folder).
bool saveTable(const Json& table, std::string_view fileName, platform::Folder folder = defaultLocation(),
               Form form = Form::plain);

// The record read, or nothing when the file is missing. A file that does not
// decrypt or parse also gives nothing, with one console line.
std::optional<Json> loadTable(std::string_view fileName, platform::Folder folder = defaultLocation(),
                              Form form = Form::plain);

// Deletes the file, reporting on the console whether it was there.
void deleteFile(std::string_view fileName, platform::Folder folder);
bool doesFileExist(std::string_view fileName, platform::Folder folder);

}  // namespace loadsave
