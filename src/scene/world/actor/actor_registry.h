#pragma once
// The world's view of the actor registry of the record: its slots as actors.
#include <vector>

#include "data/data.h"
#include "scene/world/actor/actor.h"

namespace actor_registry {

// The actor a slot holds; nullptr for an empty slot or one holding no actor of the world.
actor* of(const ActorPtr& slot);
actor* player();
// Every actor of the registry: the player, the follower, the characters and
// objects of every map, other players and their followers, heal stations,
// drops, furniture and the arena opponent.
std::vector<actor*> all();
// The player, the follower, other players and their followers.
std::vector<actor*> walkers();
// The characters and objects of one map.
std::vector<actor*> onMap(MapId id);

}  // namespace actor_registry
