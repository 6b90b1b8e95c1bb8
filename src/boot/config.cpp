/*
 * Loads the bad-word lists and the device settings, then settles the content size and, on a
 * desktop's first run, the window size. There the saved size is read from the settings, the
 * monitors are found through the callbacks of Machine, and the saved size must fit one of them or
 * the first monitor's size takes its place. The outcome is kept in data().configCalled, which a
 * later desktop run reads instead of detecting again. The settings are loaded and saved under
 * data().settingDir.
 */
#include "boot/config.h"

#include <chrono>

#include "data/data.h"
#include "module/assets/loadsave.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/process.h"
#include "platform/system.h"

namespace boot::config {
namespace {

namespace files = platform::files;
using platform::Folder;
using Size = std::pair<double, double>;

constexpr std::chrono::seconds commandTimeLimit{30};

void saveDeviceSettings() {
  loadsave::saveTable(data().deviceSettings.toJson(), data().settingDir);
}

// The size a saved monitor choice asks for, when the settings hold a full one.
std::optional<Size> savedWindowSize(const DeviceSettings& settings) {
  // All three must be present, though the ratio is not returned: adopt writes them together, so a
  // gap means there is no complete choice to restore.
  if (!settings.adjustedMonitorWidth || !settings.adjustedMonitorHeight || !settings.aspectRatio)
    return std::nullopt;
  return Size{*settings.adjustedMonitorWidth, *settings.adjustedMonitorHeight};
}

// Saves at once, so the next start finds a complete choice in savedWindowSize. The usable size is
// not copied; withinMonitor takes it from the monitors found in the current run.
void adopt(const Monitor& monitor) {
  DeviceSettings& settings = data().deviceSettings;
  settings.monitorName = monitor.monitorName;
  settings.monitorWidth = monitor.monitorWidth;
  settings.monitorHeight = monitor.monitorHeight;
  settings.aspectRatio = monitor.aspectRatio;
  settings.adjustedMonitorWidth = monitor.adjustedMonitorWidth;
  settings.adjustedMonitorHeight = monitor.adjustedMonitorHeight;
  saveDeviceSettings();
}

monitors::Found detect(const std::string& platformName, const Machine& machine) {
  if (platformName == "macos") return monitors::readMacDisplays(machine.macDisplayListing());
  if (platformName == "win32") {
    // The script's result reaches this code only through the file, so the run has to come before
    // the read. A missing file or folder is passed on as nothing and yields no monitors.
    machine.runWindowsMonitorScript();
    const auto file = files::path(Folder::documents, "monitor_info.txt");
    return monitors::readWindowsMonitorInfo(file ? files::readText(*file) : std::nullopt);
  }
  return monitors::fromDisplays(machine.displays());
}

// A saved size is kept only where its monitor (the saved one, else the first
// found) can show it: a damaged or foreign file must not size the window.
std::optional<Size> withinMonitor(std::optional<Size> saved, const monitors::Found& found) {
  if (!saved) return saved;
  // Needs found.first to be set; chooseWindow sees to that by adding the Default monitor before it
  // calls here.
  const Monitor* monitor = &*found.first;
  if (const auto& name = data().deviceSettings.monitorName)
    if (const auto it = found.monitors.find(*name); it != found.monitors.end()) monitor = &it->second;
  const auto [width, height] = *saved;
  // The limit is the usable area, edges included: with 1920 x 1040 usable, a saved 1536 x 864 is
  // kept and 1920 x 1080 is dropped. A NaN fails these comparisons and is dropped as well.
  if (width >= 1 && height >= 1 && width <= monitor->usableWidth && height <= monitor->usableHeight)
    return saved;
  platform::console::print("Stored window size " + json::dump(width) + " x " + json::dump(height) +
                           " does not fit the monitor " + monitor->monitorName +
                           "; the default size is used");
  // With nothing returned, chooseWindow adopts the first monitor, which overwrites the rejected
  // size in the settings.
  return std::nullopt;
}

// Finds the monitors and picks the window size: the saved one, else the
// first monitor's, which becomes the device's choice. With no monitor found
// the Default monitor stands in; on Windows its size wins over a saved one.
Size chooseWindow(const std::string& platformName, const Machine& machine, std::optional<Size> stored) {
  monitors::Found found = detect(platformName, machine);
  // Taken before addDefault, which raises the count to 1 and would hide that detection came back
  // empty.
  const bool noneFound = found.count == 0;
  if (noneFound) monitors::addDefault(found);
  data().monitors = found.monitors;
  const std::optional<Size> saved = withinMonitor(stored, found);
  const Monitor& first = *found.first;
  const Size firstSize{first.adjustedMonitorWidth, first.adjustedMonitorHeight};
  if (!saved) {
    adopt(first);
    return firstSize;
  }
  // This path does not save, so on Windows the stored size survives a start without detected
  // monitors and can apply again later.
  return noneFound && platformName == "win32" ? firstSize : *saved;
}

bool loadRecord() {
  Data& d = data();
  // Lists already in memory are not read again. If one cannot be read, the whole configuration
  // ends without a result.
  if (d.badWords.lists.empty()) {
    auto words = loadBadWords(files::folder(Folder::resource) / "data/badwords");
    if (!words) return false;
    d.badWords = std::move(*words);
  }
  // When no settings can be loaded, an empty object takes their place, so a first start goes on.
  d.deviceSettings = DeviceSettings::fromJson(loadsave::loadTable(d.settingDir).value_or(Json::object()));
  return true;
}

// A command without a result gives empty text; for the macOS listing that means no monitors, and
// so the Default one.
std::string commandOutput(const std::vector<std::string>& args) {
  const auto result = platform::process::run(args, commandTimeLimit);
  return result ? result->output : std::string();
}

std::vector<monitors::Display> windowDisplays(const platform::Window* window) {
  std::vector<monitors::Display> list;
  if (window == nullptr) return list;
  for (const platform::DisplayInfo& display : window->displays())
    list.push_back({display.name, display.bounds.width, display.bounds.height, display.usableBounds.width,
                    display.usableBounds.height});
  return list;
}

}  // namespace

// The callbacks hold the pointer itself, so the window has to outlive the returned Machine. A null
// pointer is allowed and lists no displays.
Machine systemMachine(const platform::Window* window) {
  Machine machine;
  machine.macDisplayListing = [] { return commandOutput({"system_profiler", "SPDisplaysDataType"}); };
  machine.runWindowsMonitorScript = [] {
    commandOutput({"powershell", "-ExecutionPolicy", "Bypass", "-File",
                   (files::folder(Folder::resource) / "data/get_monitor_info.ps1").string(), "-WindowStyle",
                   "Hidden", "-path", files::folder(Folder::documents).string()});
  };
  machine.displays = [window] { return windowDisplays(window); };
  machine.screenSize = [window] {
    const auto displays = windowDisplays(window);
    return displays.empty() ? Size{1920, 1080} : Size{displays.front().width, displays.front().height};
  };
  return machine;
}

// Acts only on the result of the first desktop run; phones and later runs leave window empty, so
// the window keeps its current size.
void applyWindowSize(const ContentSettings& content, platform::Window& window) {
  if (content.window) window.setSize(content.window->first, content.window->second);
}

// An unknown name counts as a desktop and gets letterbox scaling and monitor detection.
bool isDesktop(const std::string& platformName) {
  return platformName != "ios" && platformName != "android";
}

std::optional<ContentSettings> run(const Machine& machine) {
  if (!loadRecord()) return std::nullopt;
  Data& d = data();
  const std::string platformName = platform::os::facts().platformName;
  if (!isDesktop(platformName)) {
    d.configCalled = ConfigCalled{};
    const auto [width, height] = machine.screenSize();
    return ContentSettings{
        .width = width, .height = height, .scaling = Scaling::none, .fps = 60, .window = {}};
  }
  if (d.configCalled) {
    // A later run keeps the size chosen at start and touches no file.
    return ContentSettings{.width = d.configCalled->monitorWidth.value_or(0),
                           .height = d.configCalled->monitorHeight.value_or(0),
                           .scaling = Scaling::letterbox,
                           .fps = 60,
                           .window = {}};
  }
  const Size window = chooseWindow(platformName, machine, savedWindowSize(d.deviceSettings));
  // Set only after the choice is made, since its presence sends later desktop runs down the branch
  // above.
  d.configCalled = ConfigCalled{window.first, window.second};
  return ContentSettings{.width = window.first,
                         .height = window.second,
                         .scaling = Scaling::letterbox,
                         .fps = 60,
                         .window = window};
}

}  // namespace boot::config
