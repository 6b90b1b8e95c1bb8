#pragma once
// The game server's side of a new player: the name, look and language
// requests change the fixture's player, and "payForSolarium" succeeds
// while the D-Aroz balance covers the price, and takes it.

namespace support {

class LinkServer;
class World;

void installNewPlayer(LinkServer& game, World& world);

}  // namespace support
