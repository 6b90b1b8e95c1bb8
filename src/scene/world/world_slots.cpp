// The map manager's slots in the session: clearing the maps at a new
// start-up, the tick's question whether a world runs and its day and night
// switch, and the camera the dialog boxes place themselves by.
#include "scene/world/world_slots.h"

#include <memory>

#include "data/data.h"
#include "module/hooks.h"
#include "module/textbox/textboxClass.h"
#include "scene/world/map/map_manager.h"

namespace world_slots {
namespace {

void clearAllMaps() {
  if (const std::shared_ptr<map_manager> manager = data().mapManager) {
    manager->eventControlled = false;
    manager->clearAllMaps();
  }
}

}  // namespace

void install() {
  hooks::slots().world.clearAllMaps = clearAllMaps;
  hooks::slots().tick.hasMapManager = [] { return data().mapManager != nullptr; };
  hooks::slots().tick.checkForDayNightChange = [](const std::string& mode) {
    if (const std::shared_ptr<map_manager> manager = data().mapManager) manager->checkForDayNightChange(mode);
  };
  bubbleWorld().getCameraPosition = []() -> std::optional<platform::Point> {
    if (const std::shared_ptr<map_manager> manager = data().mapManager) return manager->getCameraPosition();
    return std::nullopt;
  };
}

void close() {
  clearAllMaps();
}

}  // namespace world_slots
