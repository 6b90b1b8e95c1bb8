#pragma once
// The player's `preferences` and the device's `deviceSettings` as the
// settings screens read and write them.
#include <optional>
#include <string>

#include "platform/json.h"

namespace settings_records {

// `preferences` of `playerData`, made an empty object where it is missing or
// not an object, so writers never throw.
Json& preferences();
// The record "updateSettings" carries: the whole `preferences`, unknown keys
// kept, with the keyboard language of the run where one was chosen.
Json outgoingPreferences();
// Fullscreen of this run: never stored, every start is windowed.
bool& isFullscreen();
// The aspect ratio in use, taken at the first monitor choice of the run.
std::optional<std::string>& selectedMonitorFromStart();
// Writes the whole `deviceSettings` to its file; false when it cannot.
bool saveDeviceSettings();
// Shows or hides every window listed on `menus` (the settings children open over hidden menus).
void showMenus(bool shown);
// The build settings the window shows or sends.
const std::string& supportMail();
const std::string& xLinkName();
const std::string& studioName();
// The client version as the version line shows it ("1.03").
std::string versionText(double version);

}  // namespace settings_records
