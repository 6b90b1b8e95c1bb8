/*
 * Saves Json records as files and reads them back. saveTable turns the record into text, seals it
 * when the encrypted form is asked for and hands it to the file layer; loadTable takes the same
 * steps in reverse, and both directions build their cipher in saveCipher. Saving and loading
 * refuse the resource folder before they touch a file. The default folder is a single value shared
 * by the whole program.
 */
#include "module/assets/loadsave.h"

#include "app/settings.h"
#include "platform/console.h"
#include "platform/crypto.h"

namespace loadsave {
namespace {

using platform::Folder;
namespace files = platform::files;
namespace crypto = platform::crypto;

Folder& currentDefault() {
  static Folder folder = Folder::documents;
  return folder;
}

bool writable(Folder folder, std::string_view error) {
  if (folder != Folder::resource) return true;
  platform::console::print(error);
  return false;
}

// The stored vector has one character more than the cipher takes.
std::optional<crypto::Cipher> saveCipher() {
  const Settings& s = settings();
  // substr from 0 does not throw on a vector that is too short but passes the short text on, so a
  // wrong length ends in the message below and not in an exception.
  auto cipher =
      crypto::Cipher::create(s.saveKey, std::string_view(s.saveIv).substr(0, crypto::Cipher::ivSize));
  if (!cipher) platform::console::print("The save-file key or vector has the wrong length");
  return cipher;
}

// Base64 comes last so that the file holds plain text, which loadTable reads with readText. Any
// failure gives nothing, and saveTable then writes nothing.
std::optional<std::string> seal(const std::string& text) {
  auto cipher = saveCipher();
  if (!cipher) return std::nullopt;
  auto encrypted = cipher->encrypt(text);
  if (!encrypted) return std::nullopt;
  return crypto::base64Encode(*encrypted);
}

std::optional<std::string> unseal(std::string_view text) {
  auto cipher = saveCipher();
  auto encrypted = crypto::base64Decode(text);
  if (!cipher || !encrypted) return std::nullopt;
  return cipher->decrypt(*encrypted);
}

}  // namespace

Folder defaultLocation() {
  return currentDefault();
}

bool changeDefault(Folder folder) {
  if (!writable(folder, "Attempted to change the default location to an invalid location")) return false;
  // The header's default arguments are evaluated at each call, so the next save or load that names
  // no folder already uses the new one.
  currentDefault() = folder;
  return true;
}

bool saveTable(const Json& table, std::string_view fileName, Folder folder, Form form) {
  if (!writable(folder, "Attempted to save a table to an invalid location")) return false;
  const auto file = files::path(folder, fileName);
  if (!file) return false;
  const std::string text = json::dump(table);
  // A failed seal leaves this empty and the write below is skipped. The record is not stored
  // unencrypted instead, and the earlier file stays.
  const auto contents = form == Form::encrypted ? seal(text) : text;
  return contents && files::writeRecord(*file, *contents);
}

std::optional<Json> loadTable(std::string_view fileName, Folder folder, Form form) {
  if (!writable(folder, "Attempted to load a table from an invalid location")) return std::nullopt;
  const auto file = files::path(folder, fileName);
  // A missing file returns before the message below, so a first run without stored records stays
  // quiet here.
  if (!file || !files::isFile(*file)) return std::nullopt;
  auto contents = files::readText(*file);
  // A failed read, decoding or decryption leaves `contents` empty, which skips the parsing and
  // ends in the shared message.
  if (contents && form == Form::encrypted) contents = unseal(*contents);
  auto record = contents ? json::parse(*contents) : std::nullopt;
  if (!record) platform::console::print("Stored record cannot be read: " + std::string(fileName));
  return record;
}

void deleteFile(std::string_view fileName, Folder folder) {
  const std::string name(fileName);
  const auto file = files::path(folder, fileName);
  if (!file || !files::isFile(*file)) {
    platform::console::print("File does not exist: " + name);
    return;
  }
  platform::console::print("File found: " + name);
  if (files::remove(*file)) platform::console::print("File found: " + name + "and deleted");
}

bool doesFileExist(std::string_view fileName, Folder folder) {
  const auto file = files::path(folder, fileName);
  const bool found = file && files::isFile(*file);
  platform::console::print((found ? "File found: " : "File does not exist: ") + std::string(fileName));
  return found;
}

}  // namespace loadsave
