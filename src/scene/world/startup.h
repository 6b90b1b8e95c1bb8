#pragma once
#include <string>
#include <string_view>

#include "data/data.h"
#include "platform/json.h"

// World start-up: after every accepted login it clears what the previous
// session left, starts the keep-alive request, sends "join" and turns the
// reply into the player, the catalogs and the tunables of the record.
namespace startup {

// Runs with the game link connected and the login accepted; the rest
// happens in the "join" reply.
void startup(const std::string& serverId);

// The "join" reply handler (installed by startup).
void onJoin(Json& message);

// The encounter cells of one map of width x height tiles: each level 1 to 3
// its collision map holds filled with 1, and 0 on every level-1 cell of its
// encounter areas. Cells outside the map are ignored, with one console line.
EncounterCells encounterCells(const Json& collisionLevels, const Json& encounterAreas, int width, int height,
                              std::string_view mapId);
// The encounter grids of every map that has a collision map in `collisionMap`,
// a non-empty encounter list in `encounterMap` and a size in `mapList` of the record.
void buildEncounterGrids(const Json& collisionMap);

// Forgets a retried join (tests).
void reset();

}  // namespace startup
