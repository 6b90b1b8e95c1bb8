#pragma once
// The game server's pedia and ID card requests on the fixture world: the
// player's pedia, the research progress and its claims, the card records,
// and the title choice. Invitations are only recorded (as every message is).
#include "platform/json.h"

namespace support {

class LinkServer;
class World;

// Installs the handlers on the game server; their state starts from the world's player.
void installPediaServer(LinkServer& game, World& world);

}  // namespace support
