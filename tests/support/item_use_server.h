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

// Installs the handlers; `party` and `inventory` are the server's lists,
// `now` the server's time in seconds.
void installItemUseServer(LinkServer& game, Json& party, Json& inventory, const Json& catalog,
                          std::function<double()> now);

}  // namespace support
