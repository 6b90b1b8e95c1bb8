/*
 * Keeps a player's stored evos beside the party and answers the requests that list, look up, move
 * and remove them. The handlers share two lists: the caller's party, held by reference, and the
 * StorageState, held through a shared pointer, so a test can change either between requests. A
 * party evo's place is its position counted from 1, while a stored evo carries its own
 * store_index. A move writes both lists anew.
 */
#include "support/storage_server.h"

#include <algorithm>
#include <map>
#include <string>
#include <utility>

#include "support/link_server.h"
#include "support/script_server.h"
#include "support/world.h"

namespace support {
namespace {

// The public id follows from the unique id, so 501 gets 7501. Without a variant the record has no
// "variant" key at all.
Json stored(int uniqueId, int evoId, int place, Json variant = nullptr) {
  Json record = {{"unique_id", uniqueId},
                 {"evo_id", evoId},
                 {"lvl", 8},
                 {"xp", 12},
                 {"next_lvl", 80},
                 {"hp", 28},
                 {"hp_left", 28},
                 {"attack_pool", {1}},
                 {"nickname", ""},
                 {"st_public_id", 7000 + uniqueId},
                 {"fertility", 2},
                 {"store_location", "storage"},
                 {"store_index", place},
                 {"caught_by", "Tester"}};
  if (!variant.is_null()) record["variant"] = std::move(variant);
  return record;
}

// Compares what json::asString makes of both ids, not the JSON values themselves. An evo without a
// unique_id matches nothing.
bool sameId(const Json& evo, const Json& id) {
  const Json* own = json::find(evo, "unique_id");
  return own != nullptr && json::asString(*own) == json::asString(id);
}

// The party with its places, then the boxes.
Json storageList(const Json& party, const StorageState& state) {
  Json list = Json::array();
  for (size_t i = 0; i < party.size(); ++i) {
    // A copy, so the place fields go into the reply and not into the party.
    Json evo = party[i];
    evo["store_location"] = "party";
    evo["store_index"] = i + 1;
    list.push_back(std::move(evo));
  }
  for (const Json& evo : state.stored) list.push_back(evo);
  return list;
}

// Swaps what the evo's place and the target place hold (the target may be
// empty); the party then closes its gaps, keeping its order.
void move(Json& party, StorageState& state, const Json& message) {
  using Place = std::pair<std::string, long long>;
  // The pair sorts by location and then by index, so the loop below meets the party in order
  // before the boxes. Two stored evos must not share a store_index: the later one would replace
  // the earlier here.
  std::map<Place, Json> places;
  for (size_t i = 0; i < party.size(); ++i) places[{"party", static_cast<long long>(i) + 1}] = party[i];
  for (const Json& evo : state.stored) places[{"storage", json::getInt(evo, "store_index")}] = evo;
  const Json id = json::find(message, "unique_id") != nullptr ? message["unique_id"] : Json();
  const auto from =
      std::find_if(places.begin(), places.end(), [&](const auto& entry) { return sameId(entry.second, id); });
  const Place to{json::getString(message, "next_location"), json::getInt(message, "next_index")};
  // Checked before places[to] below, which would create an entry even for an unknown location.
  if (from == places.end() || (to.first != "party" && to.first != "storage")) return;
  // An empty target is created as null, and the swap leaves that null at the old place. Inserting
  // into a std::map keeps `from` valid.
  std::swap(from->second, places[to]);
  party = Json::array();
  state.stored = Json::array();
  for (auto& [place, evo] : places) {
    if (evo.is_null()) continue;
    evo["store_location"] = place.first;
    // With three evos in the party, a stored one sent to party place 6 ends at 4; a stored evo
    // keeps its index, gaps included.
    evo["store_index"] = place.first == "party" ? static_cast<long long>(party.size()) + 1 : place.second;
    (place.first == "party" ? party : state.stored).push_back(std::move(evo));
  }
}

}  // namespace

void addStorageCases(World& world) {
  Json& catalog = world.table("catalogEvo");
  catalog["3"]["variations"] = {301, 302, 303};
  catalog["4"]["variations"] = {401, 402, 403};
  catalog["5"]["variations"] = {501};
}

// Places 2 and 5 lie in box 1, 20 in box 2, 163 and 180 in box 10, which fits 18 places a box.
Json storedEvos() {
  return Json::array({stored(501, 1, 2), stored(502, 3, 5, 303), stored(503, 4, 20, 403), stored(504, 2, 163),
                      stored(505, 3, 180, 302)});
}

// `party` is captured by reference and must outlive the handlers.
void installStorageServer(LinkServer& game, Json& party, std::shared_ptr<StorageState> state) {
  game.on("getUserStorage", [&party, state](Peer& peer, const Json&) {
    peer.send({{"action", "getUserStorage"}, {"result", storageList(party, *state)}});
  });
  game.on("getUserEvo", [&party, state](Peer& peer, const Json& message) {
    const Json id = json::find(message, "unique_id") != nullptr ? message["unique_id"] : Json();
    for (const Json& evo : storageList(party, *state))
      if (sameId(evo, id))
        return peer.send({{"action", "getUserEvo"}, {"result", evo}, {"store_index", evo["store_index"]}});
  });
  // The answer is sent even when the move was refused and nothing changed.
  game.on("userUpdateEvoIndex", [&party, state](Peer& peer, const Json& message) {
    move(party, *state, message);
    peer.send({{"action", "userUpdateEvoIndex"}, {"result", party}});
    if (state->pushAfterMove)
      peer.send({{"action", "getUserStorage"}, {"result", storageList(party, *state)}});
  });
  // The id comes as "uniqueId" here, not "unique_id", and the removal is not answered.
  game.on("userRemoveEvo", [&party, state](Peer&, const Json& message) {
    const Json id = json::find(message, "uniqueId") != nullptr ? message["uniqueId"] : Json();
    for (Json* list : {&party, &state->stored})
      list->erase(
          std::remove_if(list->begin(), list->end(), [&](const Json& evo) { return sameId(evo, id); }),
          list->end());
  });
}

void addStorageScript(ScriptServer& scripts) {
  scripts.add(storageKeeper,
              {.nodes = {{.step = {{"action", "specialNpc"}, {"actionType", "Storage"}}, .waits = true}}});
}

void pushStoredEvolution(LinkServer& game, StorageState& state, long long uniqueId, int evoId, Json variant) {
  for (Json& evo : state.stored) {
    if (json::getInt(evo, "unique_id") != uniqueId) continue;
    evo["evo_id"] = evoId;
    // A null variant leaves the one the evo already wears.
    if (!variant.is_null()) evo["variant"] = variant;
    evo["lvl"] = json::getInt(evo, "lvl") + 1;
    game.pushAll({{"action", "evolutionReady"}, {"result", evo}});
  }
}

}  // namespace support
