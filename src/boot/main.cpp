/*
 * Fills the process-wide data() record step by step, then hands over to the hooks.
 * recordDeviceFacts has to come first, because prepareSystem and defaultKeyboardType read the
 * platform it stores. The hooks come last, when the metrics, folders and asset versions are in
 * place.
 */
#include "boot/main.h"

#include <chrono>

#include "boot/scale.h"
#include "data/data.h"
#include "module/assets/loadsave.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/system.h"

namespace boot::main {
namespace {

namespace files = platform::files;
namespace os = platform::os;

void recordDeviceFacts() {
  Data& d = data();
  d.clientVer = 1.03;
  d.deviceId = os::deviceId();
  d.platform = os::facts().platformName;
  d.environment = os::facts().environment;
  d.isMobile = d.platform == "ios" || d.platform == "android";
}

// Texture filtering is always nearest-neighbour in the renderer; what is
// left are the phone's system bars and the audio session.
void prepareSystem() {
  os::hideStatusBar();
  if (data().platform == "android") os::setImmersiveSticky();
  os::enableMultitouch();
  os::setAudioMixMode("ambient");
}

// Only the low 32 bits of the clock count enter the seed; they are the ones that change fastest.
void seedRandom() {
  const auto now = std::chrono::system_clock::now().time_since_epoch().count();
  data().random.seed(static_cast<std::uint32_t>(now));
}

void createDownloadFolders() {
  // Parents stand before their children. A folder that fails is reported and the loop goes on.
  for (const char* name : {"world", "world/actor", "world/quest_icon", "world/item", "world/map",
                           "world/map_live", "world/customization", "world/audio"}) {
    const auto folder = files::path(platform::Folder::documents, name);
    if (!folder || !files::createFolder(*folder))
      platform::console::print(std::string("Cannot create ") + name);
  }
}

void loadAssetVersions() {
  auto record = loadsave::loadTable("assetVersions.json");
  if (record && record->is_object())
    data().assetVersions = std::move(*record);
  else
    data().resetAssetVersions(true);
}

// A stored choice is kept; a default is saved at once.
void defaultKeyboardType() {
  Data& d = data();
  if (d.deviceSettings.keyboardType) return;
  d.deviceSettings.keyboardType = d.platform == "android" ? "custom" : "device";
  loadsave::saveTable(d.deviceSettings.toJson(), d.settingDir);
}

}  // namespace

void run(const config::ContentSettings& content, const Hooks& hooks) {
  recordDeviceFacts();
  prepareSystem();
  seedRandom();
  scale::load(content.width, content.height);
  createDownloadFolders();
  loadAssetVersions();
  defaultKeyboardType();
  // Calling an empty std::function throws, so each hook is tested first. The box is shown before
  // the link is opened.
  if (hooks.showStatusBox) hooks.showStatusBox("CONNECTING");
  if (hooks.connectGateway) hooks.connectGateway();
}

}  // namespace boot::main
