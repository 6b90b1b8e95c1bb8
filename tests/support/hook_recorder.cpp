#include "support/hook_recorder.h"

#include <algorithm>

#include "data/data.h"

namespace support {

void RecordedBox::remove() {
  removed = true;
  // Clears the slot only while it still holds this box, so removing an old box leaves a newer one
  // in place.
  if (data().infoBox.get() == this) data().infoBox.reset();
}

void RecordedMenu::remove() {
  if (removed) return;
  // Set before onCancel runs, so a callback that removes the menu again returns at once and is not
  // counted twice. The menu is still listed in data().menus during the callback.
  removed = true;
  ++cancels;
  if (onCancel) onCancel();
  auto& menus = data().menus;
  std::erase_if(menus, [this](const std::shared_ptr<Menu>& menu) { return menu.get() == this; });
}

std::shared_ptr<RecordedMenu> openMenu(std::string name, std::function<void()> onCancel) {
  auto menu = std::make_shared<RecordedMenu>(std::move(name), std::move(onCancel));
  data().menus.push_back(menu);
  return menu;
}

HookRecorder::HookRecorder() {
  hooks::Slots& slots = hooks::slots();
  // Only hands the box back; data().infoBox is not set here, and box() finds a box only once it
  // has been put there.
  slots.toolkit.newInfobox = [this](const hooks::StatusBoxOptions& options) {
    boxes.push_back(std::make_shared<RecordedBox>(options));
    return boxes.back();
  };
  slots.toolkit.newPopup = [this](const hooks::PopupOptions& options) {
    popups.push_back(options);
    // The popup's own cancel callback goes into the menu, so removing the menu runs it.
    menus.push_back(openMenu("popup", options.onCancel));
    return menus.back();
  };
  slots.toolkit.recallFunctions = [this](socket_manager&) { calls.emplace_back("recallFunctions"); };
  slots.registerScreen.setSocket = [this](std::shared_ptr<socket_manager> link) {
    registerLinks.push_back(std::move(link));
  };
  slots.registerScreen.init = [this] {
    menus.push_back(openMenu("register"));
    return menus.back();
  };
  record(slots.registerScreen.removeLoginTouchBlock, "removeLoginTouchBlock");
  slots.serverList.init = [this](const hooks::ServerListOptions& options) {
    serverLists.push_back(options);
    menus.push_back(openMenu("serverList"));
    return menus.back();
  };
  slots.serverList.onUserCountUpdate = [this](const Json&) { calls.emplace_back("onUserCountUpdate"); };
  record(slots.serverList.onServerStatusUpdate, "onServerStatusUpdate");
  slots.serverList.onServerTimeUpdate = [this](const Json&) { calls.emplace_back("onServerTimeUpdate"); };
  hooks::World& world = slots.world;
  record(world.finishBattle, "finishBattle");
  record(world.removeHud, "removeHud");
  record(world.hideTypingPreview, "hideTypingPreview");
  record(world.hideDialogBox, "hideDialogBox");
  record(world.removeTextbox, "removeTextbox");
  record(world.closeZoom, "closeZoom");
  record(world.removeServerRestart, "removeServerRestart");
  record(world.removeSurfClock, "removeSurfClock");
  record(world.removeSurfButtons, "removeSurfButtons");
  record(world.removeCountDown, "removeCountDown");
  record(world.removeBanTimer, "removeBanTimer");
  record(world.clearAllMaps, "clearAllMaps");
  record(world.initActorActionSocketFunctions, "initActorActionSocketFunctions");
  record(world.clearActors, "clearActors");
  record(world.removePlayerActors, "removePlayerActors");
  record(world.roadChoice, "roadChoice");
  // Reads `mapManager` at the time of the call, so a test can change the answer midway.
  slots.tick.hasMapManager = [this] { return mapManager; };
  slots.tick.checkForDayNightChange = [this](const std::string& dayTime) {
    // The day time becomes part of the entry, so count() needs the whole text, name and argument,
    // to find it.
    calls.push_back("checkForDayNightChange " + dayTime);
  };
}

HookRecorder::~HookRecorder() {
  // The slot functions capture `this` and would dangle if they stayed in place.
  hooks::resetSlots();
}

void HookRecorder::record(std::function<void()>& slot, std::string name) {
  slot = [this, name = std::move(name)] { calls.push_back(name); };
}

// Null when no box is current or when the current one was not made by this recorder.
RecordedBox* HookRecorder::box() const {
  for (const auto& recorded : boxes)
    if (data().infoBox.get() == recorded.get()) return recorded.get();
  return nullptr;
}

int HookRecorder::count(std::string_view call) const {
  return static_cast<int>(std::count(calls.begin(), calls.end(), call));
}

// Removed menus are included, in the order they were opened; menus made by calling openMenu
// directly are not, since only the slots add to `menus`.
std::vector<std::shared_ptr<RecordedMenu>> HookRecorder::opened(std::string_view name) const {
  std::vector<std::shared_ptr<RecordedMenu>> found;
  for (const auto& menu : menus)
    if (menu->name == name) found.push_back(menu);
  return found;
}

}  // namespace support
