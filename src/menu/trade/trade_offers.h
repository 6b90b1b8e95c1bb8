#pragma once
// Reading the two offers of a trade: whose side a record is (only by
// `opponentId`, never by its place in the pair), what a slot holds, and
// where a slot's pictures come from.
#include <optional>
#include <string>

#include "platform/json.h"

namespace trade_offers {

inline constexpr int slotCount = 8;

enum class Side { own = 1, partner = 2 };

// The player's user id as text, as `opponentId` carries it.
std::string ownUserId();
// A record with an `opponentId` is one offer; a pair has none.
bool isSingleOffer(const Json& offers);
// The own offer names the partner as its opponent, the partner's names the player.
Side sideOf(const Json& offer);
// The record of that side in the pair, or nullptr.
const Json* offerOf(const Json& tradeData, Side side);
// Slot 1 to 8 of an offer; an empty object when absent.
Json slot(const Json& offer, int number);
bool isFilled(const Json& slotRecord);
// The offered evo record of an "evo" slot (the first entry of its `evoData`).
Json offeredEvo(const Json& slotRecord);
// The evo's icon, by its `variant` before its species' `sprite_id`.
std::optional<std::string> evoIcon(const Json& evo);
// Black text on the white boxes.
std::string inBlack(const std::string& text);
// The offered amount of "dcoin" or "roduv", grouped by `addCommas`, in black.
std::string amountText(const Json& offer, const char* currency);
// How far down the slot a wearable's figure stands, by the part's category.
double wearableY(const Json& partId);

}  // namespace trade_offers
