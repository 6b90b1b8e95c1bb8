#pragma once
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

}  // namespace support
