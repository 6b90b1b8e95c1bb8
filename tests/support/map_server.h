#pragma once
// The world map's side of the test game server: the rescue service takes
// the player to the checkpoint by the fixture's house door (map 4) and
// charges for it.
#include "platform/json.h"
#include "support/link_server.h"

namespace support {

// Where the rescue service puts the player.
Json rescueCheckpoint();
void installMapServer(LinkServer& game, const Json& party);

}  // namespace support
