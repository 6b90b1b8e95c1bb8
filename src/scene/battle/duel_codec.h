#pragma once
// Reading what the duel pushes carry. Members keyed by a participant's
// position (`initEvos`, `user` of an attack result, `koReason`, the sync's
// `data`, `leveling`, a swap result's member of its source) arrive either as
// an array from position 1 or as an object with digit keys; both read the
// same. `monDefeat` and `playerDefeat` are looked up by the position's text.
#include <map>
#include <optional>

#include "platform/json.h"

namespace duel_codec {

// The entry of a position-keyed member at a 1-based position, or nullptr.
const Json* atPosition(const Json& member, long long position);
// Every entry of a position-keyed member by its position; other keys are skipped.
std::map<long long, const Json*> byPosition(const Json& member);
// `initEvos` of "initDuel": the party slot each position brings in.
std::map<long long, long long> initEvos(const Json& push);
// The side at the position is marked in `monDefeat` or `playerDefeat`.
bool marked(const Json& defeatMap, long long position);

// The two positions a duel is seen from: the viewed one and every other.
struct Sides {
  int player = 0;
  int opponent = 0;
  bool operator==(const Sides&) const = default;
};
// The one viewer rule of "duelStart" and "spectatorJoin": a spectator views
// the participant at `watchedIndex` (0-based `toWatchIndex`); a duellist the
// entry whose `userId`, read as a number, is `ownUserId`. The player is 0
// when no participant fits (a duel record without the own entry).
Sides viewerSides(const Json& users, const Json& ownUserId, std::optional<long long> watchedIndex);

}  // namespace duel_codec
