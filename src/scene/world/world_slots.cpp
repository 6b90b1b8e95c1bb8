// The map manager's slots in the session: clearing the maps at a new
// start-up, the tick's question whether a world runs and its day and night
// switch, and the camera the dialog boxes place themselves by.
#include "scene/world/world_slots.h"

#include <memory>

#include "data/data.h"
#include "module/hooks.h"
#include "module/textbox/textboxClass.h"
#include "scene/world/actor/move_type_handler.h"
#include "scene/world/map/checker.h"
#include "scene/world/map/map_manager.h"

namespace world_slots {
namespace {

// Runs on the manager while there is one.
void withManager(const std::function<void(map_manager&)>& run) {
  if (const std::shared_ptr<map_manager> manager = data().mapManager) run(*manager);
}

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
  mapManagerSlots().fadeHud = [](std::string_view mode) {
    if (const std::shared_ptr<HeadUpDisplay> hud = data().headUpDisplay) hud->fade(mode);
  };
  checker::checkerSlots().insideMapChange = [] { withManager([](map_manager& m) { m.insideMapChange(); }); };
  stepSlots().enterConnectedMap = [](MapId id) {
    withManager([id](map_manager& m) { m.enterConnectedMap(id); });
  };
  bubbleWorld().getCameraPosition = []() -> std::optional<platform::Point> {
    if (const std::shared_ptr<map_manager> manager = data().mapManager) return manager->getCameraPosition();
    return std::nullopt;
  };
}

// Everything the world made goes while the modules it uses still exist:
// left to the end of the program, actors and the HUD would outlive them.
void close() {
  const hooks::World& world = hooks::slots().world;
  hooks::call(world.removeSurfButtons);
  hooks::call(world.removeHud);
  hooks::call(world.clearActors);
  hooks::call(world.removePlayerActors);
  data().actors = Actors{};  // furniture stays through every clear, but not past the end
  clearAllMaps();
}

}  // namespace world_slots
