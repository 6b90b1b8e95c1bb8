// The settings records as the settings screens read and write them.
#include "menu/settings/settings_records.h"

#include <sstream>

#include "app/settings.h"
#include "data/data.h"
#include "module/assets/loadsave.h"

namespace settings_records {

// Gives the settings screens shared access to the player's preferences, the flags of the run, the
// device file and the build settings; accessors returning a plain reference let callers change the
// stored value in place.
Json& preferences() {
  Data& d = data();
  if (!d.playerData.is_object()) d.playerData = Json::object();
  Json& record = d.playerData["preferences"];
  if (!record.is_object()) record = Json::object();
  return record;
}

Json outgoingPreferences() {
  // A copy, so the run's keyboard language is sent without entering the stored preferences.
  Json record = preferences();
  if (const std::string& chosen = data().keyboardLanguage; !chosen.empty())
    record["keyboard_language"] = chosen;
  return record;
}

bool& isFullscreen() {
  static bool fullscreen = false;
  return fullscreen;
}

std::optional<std::string>& selectedMonitorFromStart() {
  static std::optional<std::string> ratio;
  return ratio;
}

bool saveDeviceSettings() {
  return loadsave::saveTable(data().deviceSettings.toJson(), data().settingDir);
}

void showMenus(bool shown) {
  // Loops over a copy because setHidden may change the `menus` list.
  for (const std::shared_ptr<Menu>& menu : std::vector(data().menus))
    if (menu) menu->setHidden(!shown);
}

const std::string& supportMail() {
  return settings().supportMail;
}

const std::string& xLinkName() {
  return settings().xLinkName;
}

const std::string& studioName() {
  return settings().studioName;
}

std::string versionText(double version) {
  std::ostringstream out;
  // Default stream formatting drops trailing zeros: 1.03 gives "1.03", but 1.10 gives "1.1".
  out << version;
  return out.str();
}

}  // namespace settings_records
