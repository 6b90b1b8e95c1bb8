#pragma once
#include <string>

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

// The encounter cells of one map: its collision map's shape (levels, rows,
// columns) filled with 1, and 0 on every level-1 cell of its encounter areas.
EncounterCells encounterCells(const Json& collisionLevels, const Json& encounterAreas);
// The encounter grids of every map that has a collision map in `collisionMap`
// and a non-empty encounter list in `encounterMap` of the record.
void buildEncounterGrids(const Json& collisionMap);

// Forgets a retried missing table (tests).
void reset();

}  // namespace startup
