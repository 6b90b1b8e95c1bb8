/*
 * Answers each rescue request with the fixed checkpoint, the party as it stands at that moment and
 * a paid flag; the party is held by reference and must outlive the handler.
 */
#include "support/map_server.h"

namespace support {

Json rescueCheckpoint() {
  return {{"map_id", 4}, {"x", 10}, {"y", 8}, {"layer", 1}, {"direction", 3}, {"last_outside_map", 1}};
}

void installMapServer(LinkServer& game, const Json& party) {
  game.on("useRescueService", [&party](Peer& peer, const Json&) {
    peer.send({{"action", "useRescueService"},
               {"backToCheckpoint", rescueCheckpoint()},
               {"playerParty", party},
               {"paid", true}});
  });
}

}  // namespace support
