#pragma once
// Turns the server's visible wild evos into actors in `wildMon` of the
// record, by map and spawn point, and clears them by map.
#include <optional>

#include "data/world_records.h"
#include "platform/json.h"

namespace load_wild_mon {

// Evos by map id text, then spawn point id: makes those not yet registered.
void load(const Json& evosByMap);
// Every map's wild evos, or one map's.
void clear(std::optional<MapId> map = std::nullopt);

}  // namespace load_wild_mon
