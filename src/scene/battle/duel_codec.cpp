// The two wire forms of position-keyed members and the viewer rule.
#include "scene/battle/duel_codec.h"

namespace duel_codec {

// If a position occurs twice, the first entry wins. The result points into `member` and is good
// only as long as that stays alive and unchanged.
const Json* atPosition(const Json& member, long long position) {
  const Json* found = nullptr;
  json::forEachIndexed(member, [&](long long index, const Json& entry) {
    if (index == position && found == nullptr) found = &entry;
  });
  return found;
}

// emplace keeps the first entry of a repeated position, in line with atPosition. The pointers lead
// into `member`.
std::map<long long, const Json*> byPosition(const Json& member) {
  std::map<long long, const Json*> entries;
  json::forEachIndexed(member, [&](long long index, const Json& entry) { entries.emplace(index, &entry); });
  return entries;
}

std::map<long long, long long> initEvos(const Json& push) {
  std::map<long long, long long> slots;
  const Json* member = json::find(push, "initEvos");
  if (member == nullptr) return slots;
  // A slot that does not read as an integer is left out, not stored as 0.
  for (const auto& [position, slot] : byPosition(*member))
    if (const auto number = json::asInteger(*slot)) slots[position] = *number;
  return slots;
}

bool marked(const Json& defeatMap, long long position) {
  const Json* mark = json::find(defeatMap, std::to_string(position));
  // Absent, null and false all mean unmarked.
  return mark != nullptr && !mark->is_null() && *mark != false;
}

Sides viewerSides(const Json& users, const Json& ownUserId, std::optional<long long> watchedIndex) {
  Sides sides;
  const auto own = json::asInteger(ownUserId);
  const Json* list = users.is_array() ? &users : nullptr;
  for (size_t i = 0; list != nullptr && i < list->size(); ++i) {
    const Json* userId = json::find((*list)[i], "userId");
    // `own` is tested first, because two unreadable ids would otherwise compare equal. With ids 7
    // and 9 and own id 9, the first entry sets opponent to 1 and the second sets player to 2.
    // Among several opponents the last one stands.
    const bool viewed = watchedIndex ? static_cast<long long>(i) == *watchedIndex
                                     : own && userId != nullptr && json::asInteger(*userId) == own;
    (viewed ? sides.player : sides.opponent) = static_cast<int>(i) + 1;
  }
  return sides;
}

}  // namespace duel_codec
