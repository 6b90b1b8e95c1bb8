#pragma once
// One duel as a screen shows it: the duel record and the two positions it is
// seen from. The battle screen owns one made from the battle push; the
// attack preview owns its own, so neither touches the other's duel.
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/json.h"

struct DuelView {
  Json duel = Json::object();  // `duel` of the player's record: `user`, `duelType`, ...
  int playerActorId = 0;       // the viewed side, 1-based in `user`
  int opponentActorId = 0;

  // The duel of the player's record from the positions the last battle push took.
  static DuelView fromPlayerData();

  // The participant at a 1-based position, or nullptr.
  const Json* user(int position) const;
  Json* user(int position);
  const Json* player() const { return user(playerActorId); }
  const Json* opponent() const { return user(opponentActorId); }
  // "player" for the viewed position, "enemy" for any other.
  std::string sideOf(int position) const;
  // The participant drawn on a side ("player" or "enemy").
  const Json* userOfSide(std::string_view side) const;
  // The party entry on the field of a participant (`activeMonIndex`, a
  // 1-based slot), or nullptr before the first pick.
  static const Json* activeEvo(const Json& user);
  static Json* activeEvo(Json& user);
  // "npc", "duelist" and "human" participants are trainers: they have a
  // trainer bar and pick their own first evo; a wild evo ("evo") does not.
  static bool isTrainer(const Json& user);
  // "wild", "human", ...
  std::string duelType() const { return json::getString(duel, "duelType"); }
  bool wild() const { return duelType() == "wild"; }
  // The entries of `spectators` (a map, or a list), 0 for anything else.
  std::size_t spectatorCount() const;
};
