#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/json.h"

// The file server's bundle format: JSON whose file records are
// {filename, fileData} with the file's bytes in base64. A single bundle (one
// map, one actor, one avatar part) is a list of records or one record; a
// starter pack (also an item or job icon set) is an object keyed by id whose
// values are such lists or records.
namespace bundle {

// A record with a text `filename` and a text `fileData`.
bool isRecord(const Json& value);
// One record, or a list holding at least one element (each should be a record).
bool isSingle(const Json& value);
// An object keyed by id that is not itself a record.
bool isStarterPack(const Json& value);

// Writes the records of one bundle value into the folder, each under its
// `filename`, replacing a file of that name. A name the checked single-name
// join refuses, data that is not base64, a list element that is no record and
// a failed write are each logged and skipped; the rest still lands. True only
// when every record of the value was written.
bool writeRecords(const Json& value, const std::filesystem::path& folder);

struct PackResult {
  std::vector<std::string> complete;    // keys whose every record was written
  std::vector<std::string> incomplete;  // keys with a record that was not
};
// Writes every key's records of a starter pack.
PackResult writeStarterPack(const Json& pack, const std::filesystem::path& folder);

// The bundle file read and parsed; nothing (with a console line) when it is
// missing or is not JSON.
std::optional<Json> read(const std::filesystem::path& file);

}  // namespace bundle
