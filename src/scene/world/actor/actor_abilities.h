#pragma once
// The follower's field abilities on a map object: it digs at the object or
// cuts it while the player steps aside. Nothing in the world calls them yet.
#include <functional>
#include <optional>

#include "data/world_records.h"

class actor;

namespace actor_abilities {

// With a follower whose evo can "dig": it walks to the object, digs it away
// and steps onto the player's old tile, while the player steps aside.
void manageDigAnimation(actor& object);
// With a follower whose evo can "cut": it walks to the player's tile and
// cuts the object away, while the player steps aside.
void manageCutAnimation(actor& object);
// Stone breaking goes through the ability head button; this does nothing.
void manageStoneBreakAnimation(actor& object);

// The object's dig: the digger hops twice at it (unless not `animated`), the
// object is hidden, then `done`.
void dig(actor& object, actor& digger, std::function<void()> done, bool animated);
// The cutter's cut: a shove toward its facing, the object hidden, then `done`.
void cut(actor& cutter, actor& object, std::function<void()> done);

// Where the player steps aside to: the tile behind it when free, else the
// first free of above, right, below and left; nothing when none is. Behind
// is seen from `facing`, by default the player's own.
std::optional<TilePos> stepAsideTile(actor& player, std::optional<int> facing = std::nullopt);

}  // namespace actor_abilities
