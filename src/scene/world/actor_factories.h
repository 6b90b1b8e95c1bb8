#pragma once
// The factories of the start-up that turn the server's records of other
// players, their followers and placed furniture into actors of the registry.
#include <optional>
#include <string>

#include "platform/json.h"

namespace actor_factories {

// The registry key of an id (a user or spawn point) as the server sends it, number or text:
// whole numbers (also as numeric text) by their decimal digits, other text
// as it is; nothing for anything else.
std::optional<std::string> idKey(const Json& id);

// Another player's avatar from an `onlineUserRecord` (`userId`, or `user_id`),
// replacing the entry of that user (its avatar and follower go first), and
// its follower when the record has one with an `x`. `hideUntilMove` keeps
// the avatar hidden until its first step.
void callMultiplayerActor(const Json& record, bool hideUntilMove = false);
// Another player's follower from a record with `userId` and `spriteId`, when
// that player has an entry; it replaces a follower there.
void callMultiplayerFollower(const Json& followerData);
// The online arena opponent from an `onlineUserRecord`, replacing the one there.
void callArenaOpponent(const Json& record);
// Furniture pieces, each under its owner's `user_id` and its `fur_id`.
void callFurniture(const Json& records);

// Fills the actor loader's slot for other players.
void install();

}  // namespace actor_factories
