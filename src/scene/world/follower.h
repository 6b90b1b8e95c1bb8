#pragma once
// The player's follower: the one request to the server that summons,
// dismisses or swaps it, and carrying out the answer: a free tile near the
// player, the actor made there and shown through the portal, or put away.
#include <functional>
#include <optional>
#include <string>

#include "data/world_records.h"
#include "platform/json.h"

class actor;

namespace follower {

struct FollowerOrder {
  std::string action = "spawn";  // "hide"; every other value places the follower
  Json spriteId{};
  Json evoId{};
  std::function<void()> callback{};
  bool startMoving = false;  // wander and follow the player once shown
  int direction = 1;
  bool isSwap = false;
};

struct FixedPosition {
  int x = 0;
  int y = 0;
  int direction = 1;
};

struct CreateFollowerOptions {
  Json spriteId{};
  Json evoId{};
  std::optional<int> locX{};
  std::optional<int> locY{};
  std::optional<int> direction{};
  bool hidden = false;
  Json userId{};
};

// Asks the server to summon, dismiss or (with `swap`) exchange the
// follower. Dropped while an earlier request awaits its answer.
void summonFollower(bool swap = false);
// The follower is being taken away or its portal shows: taps that would change it wait.
bool busy();
// Puts the follower away ("hide") or places and shows it.
void manageFollower(FollowerOrder order, std::optional<FixedPosition> fixed = std::nullopt);
// Replaces the follower by a new actor; an earlier one lends its tile and
// facing where the options give none, and always its evo.
actor* createFollower(const CreateFollowerOptions& options);
// Where a summoned follower appears: the first free tile, with free
// neighbours and a way to the player, in six rings around the player.
TilePos spawnPlace(actor& player);
// Fills the HUD's and the player step's summon slots, the world entry's
// follower, and the map manager's making again of the follower on a full load.
void load();

}  // namespace follower
