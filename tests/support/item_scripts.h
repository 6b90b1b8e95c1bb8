#pragma once
#include "platform/json.h"

// The fixture characters of the grant popups on map 1, at (14, 17),
// (16, 17) and (18, 17) below the town's pond: 13 gives three Super Potions and takes them back, 14 gives an
// evo and 15 grants the title 2. Each step waits for the player's answer.
namespace support {

class ScriptServer;

inline constexpr long long potionGiver = 13;
inline constexpr long long evoGiver = 14;
inline constexpr long long titleGiver = 15;

// Adds the three characters' scripts.
void addItemScripts(ScriptServer& scripts);

// At (10, 17) the crafting bench's character, at (12, 17) the one offering a
// Super Potion for 150 Roduv: accepting goes on at the branch "b1", where the
// server takes the 150 Roduv from `inventory` (its own list) and the client
// is told so.
inline constexpr long long crafter = 85;
inline constexpr long long roduvOffer = 86;
inline constexpr long long roduvPrice = 150;
void addItemUseScripts(ScriptServer& scripts, Json& inventory);

}  // namespace support
