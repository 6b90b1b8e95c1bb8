// The registry's slots read as the world's actors.
#include "scene/world/actor/actor_registry.h"

namespace actor_registry {
namespace {

// Reads the slots of the shared data record as actors and gathers them into lists. Every slot
// passes through the cast in of, and add drops those that give null, so callers need no null
// checks on the entries. The lists are built anew at each call and hold plain pointers that own
// nothing; an actor held by two of the slots read appears twice.
void add(std::vector<actor*>& list, const ActorPtr& slot) {
  if (actor* found = of(slot)) list.push_back(found);
}

template <class Table>
void addAll(std::vector<actor*>& list, const Table& table) {
  for (const auto& [key, slot] : table) add(list, slot);
}

}  // namespace

actor* of(const ActorPtr& slot) {
  return dynamic_cast<actor*>(slot.get());
}

actor* player() {
  return of(data().actors.player);
}

std::vector<actor*> onMap(MapId id) {
  std::vector<actor*> list;
  const auto& maps = data().actors.characters;
  // A map without an entry gives an empty list; find is used so that asking does not create the
  // entry.
  if (const auto found = maps.find(id); found != maps.end()) addAll(list, found->second);
  return list;
}

std::vector<actor*> walkers() {
  const Actors& actors = data().actors;
  std::vector<actor*> list;
  add(list, actors.player);
  add(list, actors.follower);
  for (const auto& [id, pair] : actors.multiplayer) {
    add(list, pair.player);
    add(list, pair.follower);
  }
  return list;
}

std::vector<actor*> all() {
  const Actors& actors = data().actors;
  std::vector<actor*> list = walkers();
  for (const auto& [id, table] : actors.characters) addAll(list, table);
  for (const auto& [id, table] : actors.healStation) addAll(list, table);
  for (const auto& [id, parts] : actors.randomDrops)
    for (const auto& [part, table] : parts) addAll(list, table);
  for (const auto& [owner, table] : actors.furniture) addAll(list, table);
  add(list, actors.onlineArenaOpponent);
  return list;
}

}  // namespace actor_registry
