// The stand-in world entry: the map manager and the player's map after the
// real login and download, with a stand-in player.
#include "support/world_entry.h"

#include <algorithm>

#include "data/data.h"
#include "module/hooks.h"
#include "scene/world/actor/actor.h"
#include "scene/world/actor/interactionBubbles.h"
#include "scene/world/actor/loadActor.h"
#include "scene/world/actor_factories.h"
#include "scene/world/hud/hud.h"
#include "scene/world/map/map_manager.h"
#include "scene/world/startup_entry.h"
#include "scene/world/world_slots.h"

namespace support {
namespace {

constexpr int tile = 16;

Json localization() {
  return json::getObject(data().playerData, "localization");
}

// The record is kept in a local because `map` points into it; searching the temporary directly
// would leave the pointer dangling.
std::optional<MapId> playerMap() {
  const Json place = localization();
  const Json* map = json::find(place, "map_id");
  return map != nullptr ? mapIdOf(*map) : std::nullopt;
}

// Levels 1 to 3, as server records and actors name them (1, 2, 3 or 5, 9, 13).
int levelOfLayer(long long layer) {
  // 5, 9 and 13 become 1, 2 and 3 through (layer - 1) / 4, and values below 1 become 1. A result
  // outside 1 to 3 is clamped by `StandInPlayer`.
  return layer > 3 ? static_cast<int>((layer - 1) / 4) : static_cast<int>(std::max(1LL, layer));
}

}  // namespace

void createRealPlayer(map_manager& manager, bool inOutChange) {
  actor_module::createPlayerOnLoad(manager.firstStart, inOutChange);
}

StandInPlayer::StandInPlayer(map_manager& manager, MapId map, int x, int y, int level) {
  stop = true;  // as every new player: the entry frees it
  // Without a loaded map, its position or a matching row, the constructor returns early: the
  // player exists but has no sprite group.
  const auto shown = manager.loadedMaps.find(map);
  const auto placed = data().mapPos.find(map);
  if (shown == manager.loadedMaps.end() || placed == data().mapPos.end()) return;
  const auto& rows = shown->second.rowGroups[static_cast<std::size_t>(std::clamp(level, 1, 3)) - 1];
  if (y < 1 || static_cast<std::size_t>(y) > rows.size()) return;
  platform::Group* standing = platform::newGroup(rows[static_cast<std::size_t>(y) - 1].get());
  // The map's offset is added in tiles, then half a tile is taken off to reach the centre: x 3 on
  // a map at 10 gives 13 * 16 - 8 = 200.
  standing->x = (x + placed->second.x) * tile - tile / 2;
  standing->y = (y + placed->second.y) * tile - tile / 2;
  spriteGroup = standing;
}

StandInPlayer::~StandInPlayer() {
  if (platform::DisplayObject* standing = spriteGroup.get()) standing->removeSelf();
}

WorldEntryStandIn::WorldEntryStandIn(WorldEntryOptions chosen) : options(std::move(chosen)) {
  // The default must be filled in before the slots below are set, since they take a copy of it. It
  // captures this object, so the destructor has to empty the slots.
  if (!options.createPlayer)
    options.createPlayer = [this](map_manager& manager, bool) { createStandIn(manager); };
  world_slots::install();
  loadActor::install();
  interactionBubbles::install();
  hud::install();
  actor_factories::install();
  hooks::slots().world.roadChoice = startup::roadChoice;
  startup::entrySlots().enter = [this] { enter(); };
  mapManagerSlots().createPlayer = options.createPlayer;
}

WorldEntryStandIn::~WorldEntryStandIn() {
  world_slots::close();
  if (data().actors.player.get() == standIn.get()) data().actors.player.reset();
  mapManagerSlots() = {};
  startup::entrySlots().enter = {};
}

void WorldEntryStandIn::enter() {
  Data& d = data();
  // The old manager drops its maps before it is replaced; a first entry has none.
  if (d.mapManager) {
    d.mapManager->eventControlled = false;
    d.mapManager->clearAllMaps();
  }
  d.mapManager = map_manager::create();
  if (const auto map = playerMap()) d.mapManager->loadMap(*map);
  hooks::call(hooks::slots().world.clearActors);
  loadActor::loadBundle(options.freshActorData, Json::object());
  d.startOver = true;
  d.dayTime = options.dayTime;
  d.isStartingUp = false;  // as the start-up's "uEnterMap" answer does
  // The player may be missing, as without a map id nothing is loaded.
  if (WorldActor* player = d.actors.player.get()) player->stop = false;
  d.mapManager->blackFront->alpha = 0;
  ++entered;
}

void WorldEntryStandIn::createStandIn(map_manager& manager) {
  const Json place = localization();
  auto made = std::make_unique<StandInPlayer>(
      manager, playerMap().value_or(0), static_cast<int>(json::getInt(place, "x", 1)),
      static_cast<int>(json::getInt(place, "y", 1)), levelOfLayer(json::getInt(place, "layer", 1)));
  // The handle is taken before the move, which leaves `made` empty.
  standIn = made.get();
  data().actors.player = std::move(made);
}

}  // namespace support
