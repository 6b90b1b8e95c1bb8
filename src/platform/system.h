#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// What the client asks of the operating system: facts about the device, the
// device id, opening links, and the phone-only services that a desktop only
// records. Tests inject other facts to run the phone and other desktop
// branches.
namespace platform::os {

struct Facts {
  std::string platformName = "linux";
  std::string platformVersion = "unknown";
  std::string model = "unknown";
  std::string manufacturer = "unknown";
  std::string environment = "device";  // "simulator" only when injected
  // The application metadata; the version the game reports and shows is `clientVer` of the record.
  std::string appName = "Vexmora";
  std::string appVersion = "1.01";
  // Empty when the system gives none.
  std::string uiLanguage{};        // "de"
  std::string localeIdentifier{};  // "de_DE"
  std::string localeLanguage{};    // "de"
  std::string country{};           // "DE"
};

// What this machine reports: kernel release, the firmware's product name and
// maker, and the locale of the environment (LANGUAGE, LC_ALL, LC_MESSAGES, LANG).
Facts detect();
// The facts in force: detected once, or injected.
const Facts& facts();
void inject(Facts facts);
void resetFacts();

// A random UUID made on first use and kept in the documents folder.
std::string deviceId();

// Phone-only services; here each call is only recorded ("hideStatusBar",
// "immersiveSticky", "multitouch", "audioMixMode ambient", "photoLibrary").
void hideStatusBar();
// Puts the last screen capture into the device's photo library as well.
void saveToPhotoLibrary();
void setImmersiveSticky();
void enableMultitouch();
void setAudioMixMode(std::string_view mode);
const std::vector<std::string>& recordedCalls();
void clearRecordedCalls();

// Opens an http, https or mailto link with the desktop's opener (xdg-open,
// given the link as its one argument). Any other link, or one with spaces or
// control characters, is refused with a console line.
bool openUrl(std::string_view url);
// Replaces the opener (tests record instead of starting a browser); an empty
// opener restores xdg-open.
using UrlOpener = std::function<bool(const std::string& url)>;
void setUrlOpener(UrlOpener opener);

}  // namespace platform::os
