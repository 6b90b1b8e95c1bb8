// The wild-evo loader: records into actors, the encounter part each stands
// in, and the clears by map.
#include "scene/world/actor/load_wild_mon.h"

#include <algorithm>
#include <string>
#include <utility>

#include "data/data.h"
#include "data/encounterMap.h"
#include "platform/console.h"
#include "scene/world/actor/actor.h"

namespace load_wild_mon {
namespace {

// Files one actor per spawn point in data().wildMon, keyed by map id text and then by spawn id.
// load checks a map's key and table, then loadEvo fills in defaults, looks up the encounter part
// under the tile and creates the actor. A spawn already filed is left as it is, so a changed
// record takes effect only after clear has dropped the old actor.
constexpr long long farTile = 1 << 20;

// A missing or unreadable coordinate becomes tile 1. The clamp to 1048576 either way comes before
// the narrowing cast, so a huge number cannot wrap round to a nearby tile.
int tileOf(const Json& record, std::string_view key) {
  const Json* value = json::find(record, key);
  const long long tile = value != nullptr ? json::asInteger(*value).value_or(1) : 1;
  return static_cast<int>(std::clamp(tile, -farTile, farTile));
}

void loadEvo(const std::string& map, const std::string& spawn, const Json& record, MapId id) {
  auto& table = data().wildMon[map];
  if (table.contains(spawn) || !record.is_object()) return;
  const Json* layer = json::find(record, "layer");
  const long long level = layer != nullptr ? json::asInteger(*layer).value_or(1) : 1;
  const Json* sprite = json::find(record, "sprite_id");
  ActorOptions options{
      .npcNum = spawn,
      .actorType = "wildMon",
      .spriteId = sprite != nullptr ? json::asInteger(*sprite) : std::nullopt,
      .x = tileOf(record, "x"),
      .y = tileOf(record, "y"),
      .mapId = id,
      .layer = level == 2   ? 9
               : level == 3 ? 13
                            : 5,
      .direction = static_cast<int>(std::clamp(json::getInt(record, "direction", 1), 1LL, 4LL))};
  if (const auto part = encounterMap::areaOf(data().encounterMap, id, options.x, options.y))
    options.partId = *part;
  // A failed creation files nothing, so a later load tries this spawn again.
  if (std::unique_ptr<actor> made = actor::create(std::move(options))) table[spawn] = std::move(made);
}

}  // namespace

void load(const Json& evosByMap) {
  if (!evosByMap.is_object()) return;
  for (const auto& [map, evos] : evosByMap.items()) {
    const auto id = json::asInteger(Json(map));
    if (!id || !evos.is_object()) {
      platform::console::print("Wild evos under \"" + map + "\": no map id or no table, skipped");
      continue;
    }
    for (const auto& [spawn, record] : evos.items()) loadEvo(map, spawn, record, *id);
  }
}

void clear(std::optional<MapId> map) {
  auto& wild = data().wildMon;
  if (!map) {
    // The record is emptied first and the actors die with `taken`, so nothing that runs during
    // their destruction finds them in wildMon.
    auto taken = std::exchange(wild, {});
    return;
  }
  if (const auto found = wild.find(mapKey(*map)); found != wild.end()) {
    auto taken = std::move(found->second);
    wild.erase(found);
  }
}

}  // namespace load_wild_mon
