#pragma once
// The battle's emotes: the emote block in the emote group (the duellist's
// or the watcher's form), when the group shows, and the emotes of the
// "spectatorEmote" push in the sender's corner, three at most a corner,
// each for 2000 ms.
#include <string>

#include "platform/json.h"

namespace battle_emotes {

// Fills the battle's emote slots and its `spectatorEmote` step.
void install();

// Shows an emote of the push; a number that is not a whole 1 to 24 is dropped with a console line.
void spectatorEmote(const Json& emojiNum, const std::string& userName, const Json& userId);
// "in": a watcher's group shows, a duellist's while someone watches or in a
// duel between players; anything else hides a duellist's.
void fadeEmojiBlock(std::string_view mode);

}  // namespace battle_emotes
