#pragma once
// The hand-over from the world to the battle screen, after a battle push has
// filled `duel` of the player's record.
#include <string>

#include "platform/json.h"

namespace battle_start {

// The battle music of a duel record: "battle_wild" for a wild duel whatever
// its music, else "battle_" and its music, else "battle_duelist".
std::string battleMusic(const Json& duel);

// Holds the player, starts the battle music where the duel stands, hides
// the HUD and opens the battle screen: for the own duel behind the black
// cover with the world's sounds muted, for a watched one as it is.
void startBattle(bool spectating = false);

}  // namespace battle_start
