#pragma once
// The game server's item uses: a potion, a reviver or an XP boost on a
// party evo, a sphere's rewards, an egg into an incubator and out again,
// and a craft by an owned recipe. Each changes the server's own lists.
#include <functional>

#include "platform/json.h"

namespace support {

class LinkServer;

// What a sphere gives: two Herbs, which the fixture's player does not own.
Json sphereRewards();

// The item that sets up a heal station, and the heal id of the player's station.
inline constexpr int healStationItem = 303;
inline constexpr int playersStation = 101;

// Takes units of an item from the server's list; its row goes at 0.
void takeItem(Json& inventory, const Json& itemId, long long units = 1);

// Installs the handlers; `party` and `inventory` are the server's lists,
// `player` the fixture's player (a heal station stands at its start tile),
// `now` the server's time in seconds.
void installItemUseServer(LinkServer& game, Json& party, Json& inventory, const Json& catalog,
                          const Json& player, std::function<double()> now);

}  // namespace support
