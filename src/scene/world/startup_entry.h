#pragma once
#include <functional>
#include <string_view>

#include "platform/json.h"

// The world entry after the "join" reply: the road the player takes (new
// player, terms not accepted, account marked for deletion, or the ordinary
// one), the asset download with its status box, and the start of the world.
namespace startup {

// The parts of the entry that screens and the world build. An empty road
// says so on the console and goes on as the ordinary road does.
struct EntrySlots {
  // The starter images and the first customization screen.
  std::function<void()> newPlayerRoad;
  // The terms popup; on acceptance it goes on with `checkDeletion`.
  std::function<void()> termsRoad;
  // The reactivation popup; its button goes on with `loadAndEnter`.
  std::function<void()> deletionRoad;
  // Entering the world once its assets are stored: the developer console, the
  // map manager, the HUD and the start-up "uEnterMap".
  std::function<void()> enter;
};
EntrySlots& entrySlots();

// The road choice, the last step of the "join" reply.
void roadChoice();
// Removes the status box; the deletion road when the account is marked for
// deletion, else `loadAndEnter`.
void checkDeletion();
// "LOAD DATA", the asset download, "LOADING WORLD", then `enterWorld` from
// the 1 ms timer `startWorldTimer`; the download calls back only while the
// game link it began on lasts.
void loadAndEnter();
// The catalog audio, the forced download's flag cleared on both sides, then
// the world's own entry.
void enterWorld();

// Whether the server set a flag of a record: true, a number other than 0,
// or a text other than "".
bool isSet(const Json& record, std::string_view key);

// Every slot empty again (tests).
void resetEntrySlots();

}  // namespace startup
