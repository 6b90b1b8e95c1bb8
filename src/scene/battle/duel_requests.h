#pragma once
// The requests of a duel, space "duel". Positions are given 1-based, as the
// duel record numbers its participants, and go out 0-based (`source`,
// `target`, `userIndex`); party and attack slots are 1-based both ways.
#include <string>

#include "platform/json.h"

namespace duel_requests {

// An attack of the own evo with its attack slot 1 to 4.
Json attack(int source, int target, int attackSlot);
// A swap to a party slot; `onDefeat` for a pick from a list the battle
// opened (after a knock-out or a forced withdraw), absent otherwise.
Json swap(int source, int partySlot, bool onDefeat);
// An item used on the own active party slot.
Json item(int source, int activeSlot, long long itemId);
// A catch with item 15 or 260.
Json capture(int source, int target, long long itemId);
// Running from a wild duel; `init` during the first pick.
Json run(int source, bool init);
// Leaving a duel between players.
Json giveup(int source);
// The first pick: a party slot, or 0 when the pick is closed without one.
Json resumeFirstPick(int source, int partySlot);
// The replacement picked after both active evos fell.
Json resumeNext(int source, int partySlot);
// The bare acknowledgement after an entrance or a played step.
Json resume();
// A character opponent's active evo fell and the duel goes on.
Json onBotSwap();
// The own battle screen has closed.
Json continueAfterDuel();
// A spectator leaves the watched duel of that host.
Json spectatorLeave(const Json& hostId, const Json& userId);
// An emote from the battle; `hostId` null in the own duel, where it is left out.
Json spectatorEmote(const Json& userId, const Json& hostId, int emojiNum, const std::string& userName);

}  // namespace duel_requests
