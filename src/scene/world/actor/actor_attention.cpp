// The attention path of a wild evo towards the player.
#include "scene/world/actor/actor_attention.h"

#include "data/data.h"
#include "module/net/client.h"
#include "platform/path_finder.h"
#include "scene/world/actor/actor.h"
#include "scene/world/actor/actor_registry.h"

namespace actor_attention {

void checkForPathLength(actor& evo) {
  // One finder is kept between calls and shared by all evos.
  static platform::PathFinder finder;
  const actor* player = actor_registry::player();
  if (player == nullptr || !evo.mapId) return;
  const auto& grids = data().encounterGrid;
  const auto grid = grids.find(mapKey(*evo.mapId));
  if (grid == grids.end()) return;
  const auto path = finder.findPath(grid->second, {evo.x, evo.y}, {player->x, player->y});
  if (!path) return;
  // An npcNum that reads as an integer is sent as a number, any other as the string itself.
  const auto number = json::asInteger(Json(evo.npcNum));
  // The length sent counts the path's turning points, not the tiles walked.
  client::send({{"action", "evoAttentionAccept"},
                {"space", "evo"},
                {"mapId", *evo.mapId},
                {"spawnPointId", number ? Json(*number) : Json(evo.npcNum)},
                {"pathLength", platform::turningPoints(*path).size()}});
}

void load() {
  // Calling this again only stores the same function once more.
  actorSlots().checkForPathLength = checkForPathLength;
}

}  // namespace actor_attention
