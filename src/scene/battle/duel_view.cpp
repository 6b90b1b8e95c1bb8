// The duel a screen shows and the sides of its positions.
#include "scene/battle/duel_view.h"

#include <utility>

#include "data/data.h"
#include "scene/battle/duel_codec.h"

DuelView DuelView::fromPlayerData() {
  const Data& d = data();
  // `duel` is a Json of its own, so changes made through the view do not reach the player's
  // record.
  return {.duel = json::getObject(d.playerData, "duel"),
          .playerActorId = d.playerActorId,
          .opponentActorId = d.opponentActorId};
}

// Positions run from 1 to the list's size. The default 0 gives nullptr, as does a negative one,
// which is caught before the cast could turn it into a huge index.
const Json* DuelView::user(int position) const {
  const Json* users = json::find(duel, "user");
  if (users == nullptr || !users->is_array() || position < 1 || static_cast<size_t>(position) > users->size())
    return nullptr;
  return &(*users)[static_cast<size_t>(position) - 1];
}

Json* DuelView::user(int position) {
  // as_const selects the const overload; without it this method would call itself forever. Casting
  // const away is legitimate as the view itself is not const here.
  return const_cast<Json*>(std::as_const(*this).user(position));
}

std::string DuelView::sideOf(int position) const {
  return position == playerActorId ? "player" : "enemy";
}

// Any text but "player" gives the opponent.
const Json* DuelView::userOfSide(std::string_view side) const {
  return side == "player" ? player() : opponent();
}

const Json* DuelView::activeEvo(const Json& user) {
  const Json* party = json::find(user, "party");
  // The party is read by position, so it may be an array or an object with digit keys.
  return party != nullptr ? duel_codec::atPosition(*party, json::getInt(user, "activeMonIndex")) : nullptr;
}

Json* DuelView::activeEvo(Json& user) {
  return const_cast<Json*>(activeEvo(std::as_const(user)));
}

bool DuelView::isTrainer(const Json& user) {
  const std::string type = json::getString(user, "type");
  return type == "npc" || type == "duelist" || type == "human";
}

std::size_t DuelView::spectatorCount() const {
  const Json* spectators = json::find(duel, "spectators");
  // Only a map or a list is counted, so a plain value under `spectators` does not pass for one
  // spectator.
  const bool counted = spectators != nullptr && (spectators->is_object() || spectators->is_array());
  return counted ? spectators->size() : 0;
}
