#pragma once
// The fixture's character scripts of the evo screens, each under its own
// actor id on map 1: the starter choice, the three offers and a breed.
#include "support/script_server.h"

namespace support {

struct EvoScriptIds {
  static constexpr long long chooseFirstEvo = 41;  // branches "hanni", "calor", "amfibio", cancel "back"
  static constexpr long long freeOffer = 42;       // accept branch "take"
  static constexpr long long roduvOffer = 43;      // 30 Roduv: more than the player's 20
  static constexpr long long darozOffer = 44;      // 100 D-Aroz of the player's 500
  static constexpr long long breed = 45;           // cancel branch "noEgg", then the egg shown
};

// Adds the scripts above to the game server's scripts.
void addEvoScripts(ScriptServer& scripts);

}  // namespace support
