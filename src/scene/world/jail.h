#pragma once
// A jailed player's arrival from the server's ban record, and the script of
// the character (or trigger area) a map entry names, which the world entry
// and the map change share.
#include <functional>
#include <optional>

#include "data/tileList.h"
#include "data/world_records.h"
#include "platform/json.h"

namespace jail {

// What the script runner fills; empty, a console line says so.
struct JailSlots {
  // Starts the script of a character or trigger area in its state, at a page
  // (0-based) or at the first.
  std::function<void(const TileReference& owner, std::optional<long long> stateId,
                     std::optional<long long> page)>
      startAction;
};
JailSlots& jailSlots();

// The jail of a ban record: the record becomes `userBan`, the player stands
// on its tile of its map (also `localization`'s), the map's collision data
// is the record's, the map is loaded again with the camera on the jail
// character, the summon button hides and the ban banner starts once the ban
// has. Returns the jail map; nothing (and no change) for a record naming none.
std::optional<MapId> arrive(const Json& ban);

// The character of the map numbered so (as a number or its text), else its
// trigger area of that number; nothing for neither.
std::optional<TileReference> findCharacterOrTrigger(MapId map, const Json& number);

// The character named by `trigger_npc` of `misc` on the map: `trigger_npc`
// goes back to "none", and the script of what it names starts, at page
// `banCase` - 1 of the ban record when it has one. False when it named
// nothing there (or was "none"): the caller frees the player.
bool startTriggerNpc(MapId map, const Json& ban);

// The player may walk again and the HUD fades in.
void releasePlayer();

}  // namespace jail
