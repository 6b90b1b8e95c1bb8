/*
 * Reads device and locale facts from the kernel, the firmware files and the environment, and hands
 * them out from one shared slot that is filled on first use or by injection. The device id takes a
 * separate path: a valid stored id wins, then one remembered for this run, and a new one is made
 * last. Links are checked before they reach an injected opener or xdg-open, while the phone-only
 * services just append a line to a list. The slot, the list and the opener are function-local
 * statics, so they come into being at their first use.
 */
#include "platform/system.h"

#include <sys/utsname.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <map>
#include <optional>
#include <random>

#include "platform/console.h"
#include "platform/files.h"
#include "platform/process.h"

namespace platform::os {
namespace {

// Not a JSON file: a forced download deletes those, and the id must stay.
constexpr std::string_view deviceIdFile = "device_id.txt";

// A value from the OS kept only when it is short printable text.
std::string cleanText(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  // The limit applies after trimming, so 64 characters plus a trailing newline still pass.
  if (text.size() > 64) return "";
  const bool printable =
      std::all_of(text.begin(), text.end(), [](unsigned char c) { return c >= 0x20 && c < 0x7f; });
  return printable ? std::string(text) : "";
}

// A file that cannot be read, a blank one and one that cleanText rejects all give "unknown", so
// callers never see an empty field.
std::string firmwareField(const char* name) {
  const auto text = files::readText(std::filesystem::path("/sys/class/dmi/id") / name);
  const std::string value = text ? cleanText(*text) : "";
  return value.empty() ? "unknown" : value;
}

std::string kernelRelease() {
  utsname names{};
  if (::uname(&names) != 0) return "unknown";
  const std::string release = cleanText(names.release);
  return release.empty() ? "unknown" : release;
}

// "de_DE.UTF-8@euro" becomes "de_DE"; "C", "POSIX" and anything odd become "".
std::string localeName(std::string_view value) {
  // Without a dot or at sign the search gives npos, and substr then keeps the whole value.
  value = value.substr(0, value.find_first_of(".@"));
  if (value == "C" || value == "POSIX") return "";
  const bool plain = std::all_of(value.begin(), value.end(),
                                 [](unsigned char c) { return std::isalnum(c) || c == '_' || c == '-'; });
  return plain ? std::string(value) : "";
}

// The first variable that is set and not empty decides, even when localeName turns it into "".
// With LC_ALL=C and LANG=de_DE the result is therefore empty, and LANG is not consulted.
std::string environmentLocale() {
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"})
    if (const char* value = std::getenv(variable); value != nullptr && value[0] != '\0')
      return localeName(value);
  return "";
}

void detectLocale(Facts& facts) {
  facts.localeIdentifier = environmentLocale();
  const size_t underscore = facts.localeIdentifier.find('_');
  // For "de_DE" the underscore is at 2, giving "de" here and "DE" below. For plain "de" the search
  // gives npos, so the whole name is the language and the country stays empty.
  facts.localeLanguage = facts.localeIdentifier.substr(0, underscore);
  if (underscore != std::string::npos) facts.country = facts.localeIdentifier.substr(underscore + 1);
  const char* preferred = std::getenv("LANGUAGE");
  const std::string_view list = preferred != nullptr ? preferred : "";
  const std::string_view first = list.substr(0, list.find(':'));
  // LANGUAGE is a list such as "fr:de", of which the first entry counts. It is ignored when the
  // locale itself came out empty, as with LC_ALL=C, and the interface language is then empty too.
  facts.uiLanguage =
      first.empty() || facts.localeIdentifier.empty() ? facts.localeLanguage : localeName(first);
}

// The slot behind facts(), inject() and resetFacts(). An empty optional means that the next
// facts() call has to detect.
std::optional<Facts>& current() {
  static std::optional<Facts> facts;
  return facts;
}

bool isUuid(std::string_view text) {
  if (text.size() != 36) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    // Dashes belong at these four places of the 36 characters and hex digits of either case
    // everywhere else, the same layout that randomUuid() writes.
    const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
    if (dash ? text[i] != '-' : !std::isxdigit(static_cast<unsigned char>(text[i]))) return false;
  }
  return true;
}

std::string randomUuid() {
  std::random_device random;
  std::array<unsigned char, 16> bytes{};
  for (unsigned char& byte : bytes) byte = static_cast<unsigned char>(random());
  // The masks keep the random low bits and force the high ones: 0xff becomes 0x4f here and 0xbf in
  // the next line.
  bytes[6] = (bytes[6] & 0x0f) | 0x40;  // version 4
  bytes[8] = (bytes[8] & 0x3f) | 0x80;  // RFC 4122 variant
  static constexpr char digits[] = "0123456789abcdef";
  std::string out;
  for (size_t i = 0; i < bytes.size(); ++i) {
    // Two digits per byte put these dashes at text positions 8, 13, 18 and 23, where isUuid()
    // expects them. Otherwise a stored id would be rejected when it is read back.
    if (i == 4 || i == 6 || i == 8 || i == 10) out += '-';
    out += digits[bytes[i] >> 4];
    out += digits[bytes[i] & 0x0f];
  }
  return out;
}

std::vector<std::string>& calls() {
  static std::vector<std::string> recorded;
  return recorded;
}

UrlOpener& opener() {
  static UrlOpener instance;
  return instance;
}

// The prefix must be in lower case already, because only the characters of the text are lowered
// before comparing.
bool startsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() &&
         std::equal(prefix.begin(), prefix.end(), text.begin(),
                    [](char a, char b) { return std::tolower(static_cast<unsigned char>(b)) == a; });
}

bool openableUrl(std::string_view url) {
  if (url.size() > 8192) return false;
  // Spaces and control characters are refused, while bytes from 0x80 up pass, so unescaped UTF-8
  // in a link is accepted.
  if (!std::all_of(url.begin(), url.end(), [](unsigned char c) { return c > 0x20 && c != 0x7f; }))
    return false;
  // Something has to follow the scheme: "mailto:" alone is refused, "MAILTO:a" is accepted.
  for (std::string_view scheme : {"http://", "https://", "mailto:"})
    if (startsWithNoCase(url, scheme)) return url.size() > scheme.size();
  return false;
}

}  // namespace

Facts detect() {
  Facts facts;
  facts.platformVersion = kernelRelease();
  facts.model = firmwareField("product_name");
  facts.manufacturer = firmwareField("sys_vendor");
  detectLocale(facts);
  return facts;
}

// The reference points into the shared slot: a later inject() changes what it shows, and
// resetFacts() ends its validity.
const Facts& facts() {
  if (!current()) current() = detect();
  return *current();
}

void inject(Facts facts) {
  current() = std::move(facts);
}

void resetFacts() {
  current().reset();
}

std::string deviceId() {
  // Ids that could not be written, so that they stay the same for this run.
  static std::map<std::filesystem::path, std::string> unkept;
  // The path is worked out on every call and is also the key of the map, so a different documents
  // folder gets its own id.
  const std::filesystem::path file = files::folder(Folder::documents) / deviceIdFile;
  const auto stored = files::readText(file);
  // Content that is not a UUID counts as no id at all, and a new id is then written over it.
  if (std::string id = stored ? cleanText(*stored) : ""; isUuid(id)) return id;
  // Must come before a new id is made, or each call after a failed write would return a different
  // one. The write is not tried again for this path during the run.
  if (const auto it = unkept.find(file); it != unkept.end()) return it->second;
  std::string id = randomUuid();
  if (!files::writeRecord(file, id)) {
    console::print("Cannot keep the device id in " + file.string());
    unkept[file] = id;
  }
  return id;
}

void hideStatusBar() {
  calls().emplace_back("hideStatusBar");
}
void saveToPhotoLibrary() {
  calls().emplace_back("photoLibrary");
}
void setImmersiveSticky() {
  calls().emplace_back("immersiveSticky");
}
void enableMultitouch() {
  calls().emplace_back("multitouch");
}
void setAudioMixMode(std::string_view mode) {
  calls().push_back("audioMixMode " + std::string(mode));
}
// This is the live list and not a snapshot, so later calls show up in it and clearRecordedCalls()
// empties it.
const std::vector<std::string>& recordedCalls() {
  return calls();
}
void clearRecordedCalls() {
  calls().clear();
}

bool openUrl(std::string_view url) {
  // Checked before the opener is chosen, so an injected opener meets the same refusals as
  // xdg-open.
  if (!openableUrl(url)) {
    console::print("Refused to open a link that is not a plain http, https or mailto address");
    return false;
  }
  const std::string link(url);
  if (opener()) return opener()(link);
  return process::startDetached({"xdg-open", link});
}

void setUrlOpener(UrlOpener newOpener) {
  opener() = std::move(newOpener);
}

}  // namespace platform::os
