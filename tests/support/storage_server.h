#pragma once
// The game server's storage: the fixture's stored evos in boxes 1, 2 and 10,
// the storage list with the party, a move between any two places (a swap
// onto an occupied one) answered with the party and followed by the list,
// the record of one evo, and an evolution pushed on request.
#include <memory>

#include "platform/json.h"

namespace support {

class LinkServer;
class ScriptServer;
class World;

// The colour variants of the line 3, 4, 5 (the last form has one only), which the stored evos wear.
void addStorageCases(World& world);

// The character whose script opens the storage and ends when it closes.
inline constexpr long long storageKeeper = 60;
void addStorageScript(ScriptServer& scripts);

struct StorageState {
  Json stored = Json::array();  // store_location "storage", store_index 1 to 180
  bool pushAfterMove = true;    // false: a move is answered, the list withheld
};

// The stored evos of the fixture: unique ids from 500, a variant of each line.
Json storedEvos();

// Installs the handlers; `party` is the server's party list, which a move changes.
void installStorageServer(LinkServer& game, Json& party, std::shared_ptr<StorageState> state);

// Evolves the stored evo into that species (wearing that variant, when one
// is given) and pushes "evolutionReady" to every link.
void pushStoredEvolution(LinkServer& game, StorageState& state, long long uniqueId, int evoId,
                         Json variant = nullptr);

}  // namespace support
