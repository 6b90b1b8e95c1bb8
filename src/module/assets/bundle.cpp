/*
 * Turns downloaded JSON into files on disk. Text from read() is parsed, the shape tests tell a
 * single bundle from a keyed pack, and both write paths end in writeRecord, which decodes and
 * stores one file. Failures travel up as false, so a pack can sort its keys by outcome. No state
 * is kept between calls.
 */
#include "module/assets/bundle.h"

#include <cstdint>
#include <span>

#include "platform/console.h"
#include "platform/crypto.h"
#include "platform/files.h"

namespace bundle {
namespace {

namespace files = platform::files;
namespace console = platform::console;

bool writeRecord(const Json& record, const std::filesystem::path& folder) {
  if (!isRecord(record)) {
    console::print("Bundle entry is not a file record");
    return false;
  }
  // isRecord has established that both fields are strings, which these get calls rely on.
  const std::string name = record["filename"].get<std::string>();
  const auto target = files::join(folder, name, platform::NameKind::single);
  if (!target) return false;  // the join has said why
  const auto bytes = platform::crypto::base64Decode(record["fileData"].get<std::string>());
  if (!bytes) {
    console::print("Bundle file data is not base64: " + name);
    return false;
  }
  const std::span<const std::uint8_t> view(reinterpret_cast<const std::uint8_t*>(bytes->data()),
                                           bytes->size());
  if (files::writeBytes(*target, view)) return true;
  console::print("Cannot write " + target->string());
  return false;
}

}  // namespace

bool isRecord(const Json& value) {
  const Json* name = json::find(value, "filename");
  const Json* data = json::find(value, "fileData");
  return name != nullptr && data != nullptr && name->is_string() && data->is_string();
}

bool isSingle(const Json& value) {
  // Elements are not inspected: [1] passes here and is refused later by writeRecord.
  return isRecord(value) || (value.is_array() && !value.empty());
}

bool isStarterPack(const Json& value) {
  return value.is_object() && !isRecord(value);
}

bool writeRecords(const Json& value, const std::filesystem::path& folder) {
  // An empty list also goes to writeRecord, which logs it and returns false, so it never counts as
  // written.
  if (!value.is_array() || value.empty()) return writeRecord(value, folder);
  bool all = true;
  // The write stands left of &&, so an earlier failure cannot short-circuit the remaining records.
  for (const Json& record : value) all = writeRecord(record, folder) && all;
  return all;
}

PackResult writeStarterPack(const Json& pack, const std::filesystem::path& folder) {
  PackResult result;
  // With one good and one bad record, a key lands in incomplete although the good file is on disk.
  for (const auto& [key, value] : pack.items())
    (writeRecords(value, folder) ? result.complete : result.incomplete).push_back(key);
  return result;
}

std::optional<Json> read(const std::filesystem::path& file) {
  const auto text = files::readText(file);
  if (!text) {
    console::print("Missing download: " + file.filename().string());
    return std::nullopt;
  }
  auto parsed = json::parse(*text);
  // Only the syntax is tested; valid JSON of another shape is still returned.
  if (!parsed) console::print("Download is not a bundle: " + file.filename().string());
  return parsed;
}

}  // namespace bundle
