/*
 * Runs a gateway, a game server, two asset servers, a file server and a probe port inside the
 * test's own process. A client gets the server list from the gateway, logs in and plays on the
 * game server, asks an asset server what it needs, and fetches that from the file server with the
 * token it was given. `start` opens the ports, then installs the handlers, and nothing is answered
 * until the owner calls `poll` repeatedly. The handlers share the fixture world and the working
 * copies of the party and the inventory, so one request's change shows in the next answer.
 */
#include "support/test_servers.h"

#include <algorithm>
#include <ctime>
#include <optional>
#include <utility>

#include "app/settings.h"
#include "support/contacts_server.h"
#include "support/evo_scripts.h"
#include "support/item_scripts.h"
#include "support/item_use_server.h"
#include "support/jobs_fixture.h"
#include "support/league_server.h"
#include "support/map_server.h"
#include "support/new_player_server.h"
#include "support/partner.h"
#include "support/pedia_server.h"
#include "support/settings_server.h"
#include "support/shop_fixture.h"
#include "support/storage_server.h"
#include "support/tablet_fixture.h"
#include "support/wardrobe_fixture.h"
#include "support/world_assets.h"

namespace support {
namespace {

// The flag name takes the first three characters of the id: "abc1" would give "flag_abc". Of the
// time, hours and minutes alone are passed on.
Json serverRecord(std::string_view id, std::string_view name, int port, int sortIndex, const Json& time) {
  return {{"serverId", id},
          {"host", "127.0.0.1"},
          {"port", port},
          {"serverName", name},
          {"serverFlag", "flag_" + std::string(id.substr(0, 3))},
          {"sortIndex", sortIndex},
          {"serverSize", 500},
          {"userCount", 12},
          {"status", "online"},
          {"currentTime", {{"hours", time["hours"]}, {"minutes", time["minutes"]}}}};
}

}  // namespace

// Six ports in a row: base 5000 puts the gateway on 5000, the game server on 5001 and the probe on
// 5005, so the five ports after the base must be free too.
ServerPorts ServerPorts::fromBase(int base) {
  return {.gateway = base,
          .game = base + 1,
          .assetLive = base + 2,
          .assetDev = base + 3,
          .file = base + 4,
          .probe = base + 5};
}

// Sets just the ports taken from the client's build settings; the others keep the defaults of
// ServerPorts. The game server's port needs no fixed value for the client, which is told it in the
// gateway's server list.
ServerPorts ServerPorts::clientDefaults() {
  const Settings defaults = Settings::fromBuild();
  return {.gateway = defaults.gatewayPort,
          .assetLive = defaults.assetPortLive,
          .assetDev = defaults.assetPortDev};
}

// Returns null when a port could not be opened. The object lives on the heap because the handlers
// capture its address and references to its members; it must not be moved afterwards.
std::unique_ptr<TestServers> TestServers::start(TestServerOptions options, World world) {
  std::unique_ptr<TestServers> servers(new TestServers(std::move(options), std::move(world)));
  // Has to come first: the install steps below use the server objects that it creates.
  if (!servers->listen()) return nullptr;
  servers->installGateway();
  // Also fills serverParty and serverInventory from the player's record, so it precedes the
  // installers below that are handed those lists.
  servers->installGame();
  servers->installScripts();
  servers->installDuels();
  // ---- pedia and ID cards ----
  installPediaServer(*servers->gameServer, servers->fixture);
  // ---- storage ----
  addStorageCases(servers->fixture);
  // The handlers share this state object, so its list can still be changed after they are
  // installed.
  servers->storageState->stored = storedEvos();
  installStorageServer(*servers->gameServer, servers->serverParty, servers->storageState);
  // ---- item uses and crafting ----
  installItemUseServer(*servers->gameServer, servers->serverParty, servers->serverInventory,
                       servers->fixture.table("catalogItem"), servers->fixture.player(),
                       [self = servers.get()] { return json::getNumber(self->currentTime(), "timestamp"); });
  // ---- the trade partner ----
  installTradePartner(*servers->gameServer, servers->fixture.player(), servers->serverParty);
  // ---- contacts, private chat and the surf ranking ----
  installContactsServer(*servers->gameServer, fixtureContacts([self = servers.get()] {
    return json::getInt(self->currentTime(), "timestamp");
  }));
  // ---- the world map's rescue ----
  installMapServer(*servers->gameServer, servers->serverParty);
  // ---- the daily jobs ----
  installJobsServer(*servers->gameServer, servers->fixture, servers->serverInventory);
  // ---- the league and the report of a player ----
  addLeagueRewards(servers->fixture);
  auto league = std::make_shared<LeagueState>();
  // The clock is passed as a function, not as a number, so a change of the server's time also
  // reaches the league.
  league->now = [self = servers.get()] { return json::getInt(self->currentTime(), "timestamp"); };
  installLeagueServer(*servers->gameServer, std::move(league));
  // ---- the settings window: links, the record, securing and redeem codes ----
  installSettingsServer(*servers->gameServer, servers->fixture);
  // Both asset servers get the same handler and answer from the same fixture.
  servers->installAssets(*servers->assetLiveServer);
  servers->installAssets(*servers->assetDevServer);
  servers->installFiles();
  return servers;
}

// Tries each port before judging the result, so one run logs all ports that are taken and not just
// the first.
bool TestServers::listen() {
  const auto& ports = options.ports;
  // The gateway and the game server are created with `greet` set, the asset servers without it.
  const auto link = [&](std::string name, int port, bool greet) {
    auto server =
        LinkServer::create({.name = std::move(name), .port = port, .greet = greet, .log = options.log});
    if (!server && options.log) options.log("cannot listen on port " + std::to_string(port));
    return server;
  };
  gatewayServer = link("gateway", ports.gateway, true);
  gameServer = link("game server", ports.game, true);
  assetLiveServer = link("asset server (live)", ports.assetLive, false);
  assetDevServer = link("asset server (development)", ports.assetDev, false);
  // This object exists even if its port could not be opened, so success is asked through
  // listening() and not by a null check as for the links.
  fileServer = std::make_unique<HttpServer>(HttpServerOptions{
      .scheme = options.fileScheme, .port = ports.file, .certificateFile = options.certificateFile});
  probe = platform::TcpListener::listen(ports.probe);
  if (!fileServer->listening() && options.log)
    options.log("cannot listen on port " + std::to_string(ports.file));
  if (!probe && options.log) options.log("cannot listen on port " + std::to_string(ports.probe));
  return gatewayServer && gameServer && assetLiveServer && assetDevServer && fileServer->listening() && probe;
}

// The clock behind the time-dependent answers here. With wallTime off it stays at timestamp_,
// which makes the time of day and the actors that depend on it repeatable.
Json TestServers::currentTime() const {
  return serverTime(wallTime ? static_cast<long long>(std::time(nullptr)) : timestamp_);
}

Json TestServers::serverData() const {
  const Json time = currentTime();
  // Asked from the running server, not from the options. Both entries of the list lead to this one
  // game server; they differ in id, name and sort index.
  const int port = gameServer->port();
  return {{liveServerId, serverRecord(liveServerId, "Vexa", port, 1, time)},
          {devServerId, serverRecord(devServerId, "DEV Vexa", port, 2, time)}};
}

// With the knownDevices option any device counts as known, even one that has no entry in
// `devices`.
bool TestServers::knowsDevice(const std::string& deviceId) const {
  return options.knownDevices || devices.contains(deviceId);
}

void TestServers::remember(const std::string& deviceId, std::string_view serverId) {
  devices[deviceId] = std::string(serverId);
}

void TestServers::installGateway() {
  auto& gateway = *gatewayServer;
  gateway.on("getServerData", [this](Peer& peer, const Json& message) {
    const std::string device = json::getString(message, "deviceId");
    // Three cases follow. A remembered device gets its stored server and no registration; a device
    // known through the option alone gets the live server; an unknown one gets an empty
    // lastServerId and startRegister true.
    const bool known = knowsDevice(device);
    const auto last = devices.find(device);
    peer.send(
        {{"action", "getServerData"},
         {"serverData", serverData()},
         {"lastServerId", known ? (last != devices.end() ? last->second : std::string(liveServerId)) : ""},
         {"startRegister", !known},
         {"preferedServerId", liveServerId}});
  });
  gateway.on("registerUser", [this](Peer& peer, const Json& message) {
    // Remembered before the answer goes out, so the loginUser that may follow finds the device
    // known.
    remember(json::getString(message, "deviceId"), liveServerId);
    peer.send({{"action", "registerUser"}});
  });
  gateway.on("loginDevice", [](Peer& peer, const Json&) { peer.send({{"action", "loginDevice"}}); });
  gateway.on("loginCompleteDevice", [this](Peer& peer, const Json& message) {
    const std::string token = json::getString(message, "token");
    // A wrong or expired code is answered with a result_msg and the device stays unknown. Success
    // is the answer without a result_msg.
    if (token != verificationCode) {
      const char* result = token == expiredCode ? "token_expired" : "token_wrong";
      peer.send({{"action", "loginCompleteDevice"}, {"result_msg", result}});
      return;
    }
    remember(json::getString(message, "deviceId"), liveServerId);
    peer.send({{"action", "loginCompleteDevice"}});
  });
}

void TestServers::installGame() {
  auto& game = *gameServer;
  game.on("loginUser", [this](Peer& peer, const Json& message) {
    const std::string device = json::getString(message, "deviceId");
    const bool known = knowsDevice(device);
    // The session is tied to the device just for a known one; an unknown device gets resultCode 0
    // and leaves the session as it was.
    if (known) peer.session["deviceId"] = device;
    peer.send({{"action", "login"}, {"resultCode", known ? 1 : 0}});
  });
  // The answer bears the action "login", not the name of the request.
  game.on("disconnectPlayer", [](Peer& peer, const Json&) {
    peer.send({{"action", "login"}, {"resultCode", 1}});
  });
  game.on("join", [this](Peer& peer, const Json& message) {
    peer.send(fixture.joinReply(json::getObject(message, "assetsVersions"), currentTime()));
  });
  game.on("getMoreGameData", [this](Peer& peer, const Json& message) {
    const Json* mapId = json::find(message, "mapId");
    // A request without a map id looks up the empty key.
    const std::string key = mapId != nullptr ? json::asString(*mapId).value_or("") : "";
    // Both tables are present in every answer, empty for a map the world lacks.
    const auto ofMap = [&](const char* table) {
      // `entry` points into this local copy, so the answer copies the entry before the lambda
      // returns. For a map 7 in the table the result is {"7": entry}, otherwise {}.
      const Json all = json::getObject(fixture.extras(), table);
      const Json* entry = json::find(all, key);
      return entry != nullptr ? Json{{key, *entry}} : Json::object();
    };
    peer.send({{"action", "getMoreGameData"},
               {"collisionMap", ofMap("collisionMap")},
               {"duelZones", ofMap("duelZones")}});
  });
  // The actors of map 1 at the server's time of day.
  game.on("dayNightChange", [this](Peer& peer, const Json&) {
    // Both lists are present though empty, in the same shape as the actor data.
    const Json none = {{"actorList", Json::object()}, {"eventList", Json::object()}};
    peer.send({{"action", "dayNightChange"},
               {"freshActorData", fixture.freshActorData(currentTime())},
               {"loadAlways", none}});
  });
  // Every other player offers the same three head buttons.
  game.on("getPossibleUserInteractions", [](Peer& peer, const Json&) {
    peer.send({{"action", "getPossibleUserInteractions"}, {"userInteractions", {"id", "vs", "trade"}}});
  });
  // The fixture's characters each offer a talk; any other actor offers nothing.
  game.on("getPossibleInteractions", [this](Peer& peer, const Json& message) {
    // Looks on map 1 alone and at the current time, so an actor absent at this hour offers
    // nothing.
    const Json events =
        json::getObject(json::getObject(fixture.freshActorData(currentTime()), "eventList"), "1");
    const Json* id = json::find(message, "actorId");
    const Json* event = id != nullptr ? json::find(events, json::asString(*id).value_or("")) : nullptr;
    const bool talks = event != nullptr && json::getString(*event, "actor_type") == "npc";
    peer.send({{"action", "getPossibleInteractions"},
               {"interactions", talks ? Json::array({"dialog"}) : Json::array()}});
  });
  // Every drop holds a potion.
  game.on("collectRandomDrop", [](Peer& peer, const Json&) {
    peer.send({{"action", "randomDropCollected"}, {"itemId", 1}});
  });
  // Leaving maps: nothing in the answer is read.
  game.on("leaveMap", [](Peer& peer, const Json&) { peer.send({{"action", "leaveMap"}}); });
  // Entering: the actors of the map entered and of the maps still to load
  // (at the start-up also another player and furniture); a full change or
  // the start-up (they ask `checkBan`) may be sent to jail.
  game.on("uEnterMap", [this](Peer& peer, const Json& message) {
    // The entered map joins the maps to load: [2, 3] with newMapId 1 asks for the actors of 2, 3
    // and 1.
    Json maps = json::getArray(message, "mapsToLoad");
    maps.push_back(json::find(message, "newMapId") != nullptr ? message["newMapId"] : Json());
    // The start-up reply comes whole from the fixture and does not use the list of maps.
    Json reply =
        json::getBool(message, "startup")
            ? fixture.startupEnterMap(currentTime())
            : Json{{"action", "uEnterMap"}, {"freshActorData", fixture.actorsOfMaps(maps, currentTime())}};
    // The ban is used up by the exchange, so one setting of nextBan jails once. It waits through
    // requests that do not ask `checkBan`.
    if (json::getBool(message, "checkBan") && !nextBan.is_null())
      reply["userBan"] = std::exchange(nextBan, {});
    peer.send(reply);
  });
  // The friends are named as 1003, 1002, while the records come as 1002, 1003, 1004. The two lists
  // therefore match by user id, not by position.
  game.on("uGetFriendHouses", [](Peer& peer, const Json&) {
    peer.send({{"action", "uGetFriendHouses"}, {"friends", {1003, 1002}}, {"contactsData", friendHouses()}});
  });
  // A follower out of the party's first evo; every time-out is over.
  game.on("uSpawnFollowerRequest", [](Peer& peer, const Json&) {
    peer.send(
        {{"action", "uSpawnFollowerRequest"}, {"spawnAction", "spawn"}, {"spriteId", 104}, {"evoId", 1}});
  });
  game.on("banFinished", [](Peer& peer, const Json&) {
    peer.send({{"action", "banFinished"}, {"success", true}});
  });
  game.on("keepAlive", [this](Peer& peer, const Json&) {
    peer.send({{"action", "keepAlive"}, {"currentTime", currentTime()}});
  });
  // This call and the next fill serverParty and serverInventory; the shop desk below is handed the
  // inventory, so keep them ahead of it.
  installParty();
  installInventory();
  shopDesk.install(game, fixture, serverInventory);  // purchases, exchanges and sales
  installWardrobeDesk(game, fixture);                // equips and unequips
  installGrowth();
  installAttackOrder();
}

// The party in its order; a reorder moves one evo, and the follower is named by its position.
void TestServers::installParty() {
  // A working copy: reorders, growth and evolutions change this list and leave the player's record
  // as it was.
  serverParty = json::getArray(fixture.player(), "partyRes");
  auto& game = *gameServer;
  game.on("getUserParty", [this](Peer& peer, const Json&) {
    peer.send({{"action", "getUserParty"}, {"result", serverParty}});
  });
  // The reorder is not answered; its effect shows when the party is next sent. An unknown id
  // changes nothing.
  game.on("userUpdateEvoIndexParty", [this](Peer&, const Json& message) {
    const Json* id = json::find(message, "unique_id");
    const auto found = std::find_if(serverParty.begin(), serverParty.end(), [&](const Json& evo) {
      return id != nullptr && json::find(evo, "unique_id") != nullptr && evo["unique_id"] == *id;
    });
    if (found == serverParty.end()) return;
    // Taken out before the erase, which invalidates `found`.
    Json moved = std::move(*found);
    serverParty.erase(found);
    // Counted after the erase, so it is the position behind the last remaining evo.
    const auto last = static_cast<long long>(serverParty.size());
    // next_index counts from 1 and defaults to the end. In a party of three two remain, so
    // next_index 3 gives position 2, the end; 9 is clamped to 2 and 0 to 0.
    const long long at = std::clamp<long long>(json::getInt(message, "next_index", last + 1) - 1, 0, last);
    serverParty.insert(serverParty.begin() + at, std::move(moved));
  });
  game.on("uUpdateFollowerId", [this](Peer& peer, const Json& message) {
    const long long index = json::getInt(message, "index");
    // The index counts from 1; outside the party the request goes unanswered.
    if (index < 1 || index > static_cast<long long>(serverParty.size())) return;
    Json reply = {{"action", "uUpdateFollowerId"},
                  {"uniqueId", serverParty[static_cast<size_t>(index) - 1]["unique_id"]}};
    if (followerWithParty) reply["partyRes"] = serverParty;
    peer.send(reply);
  });
}

// ---- the inventory and breeding ----
// The inventory as the player's record lists it; a breed takes the essence
// and adds the egg of the first parent's species.
void TestServers::installInventory() {
  // Also a working copy, which the shop, the item uses and the jobs are handed in place of the
  // player's record.
  serverInventory = json::getArray(fixture.player(), "inventory");
  auto& game = *gameServer;
  game.on("getUserInventory", [this](Peer& peer, const Json&) {
    // An unset delay withholds the answer for good, 0 answers at once, and a positive number puts
    // it off by that many polls.
    if (!inventoryDelay) return;
    // Keeps the peer's id and not the peer, since the link may close before the answer is due.
    if (*inventoryDelay > 0) return delayedInventory.push_back({peer.id(), *inventoryDelay});
    peer.send({{"action", "getUserInventory"}, {"result", serverInventory}});
  });
  // Just the first parent is read, and nothing is answered. If it is not in the party, neither the
  // essence nor the egg row changes.
  game.on("userCreateEgg", [this](Peer&, const Json& message) {
    const Json* first = json::find(message, "uniqueId1");
    const auto parent = std::find_if(serverParty.begin(), serverParty.end(), [&](const Json& evo) {
      return first != nullptr && json::asString(evo.value("unique_id", Json())) == json::asString(*first);
    });
    if (parent == serverParty.end()) return;
    const Json species = json::getObject(fixture.table("catalogEvo"), json::getString(*parent, "evo_id"));
    // Takes 10 of item 249; the row stays in the list even when its quantity reaches 0.
    for (Json& row : serverInventory)
      if (json::getInt(row, "item_id") == 249) row["quantity"] = json::getInt(row, "quantity") - 10;
    // An egg gets a row of its own and is not added to an existing one. Its id follows from the
    // row count before the insertion: 12 rows give 112.
    serverInventory.push_back({{"item_id", species.value("egg_id", Json())},
                               {"inventory_id", 100 + serverInventory.size()},
                               {"quantity", 1}});
  });
}

// Counts each waiting answer down once per call and sends it when the count reaches 0: a delay of
// 3 is passed over twice and sent on the third call. The inventory sent is the one of that moment,
// not of the request.
void TestServers::answerDelayedInventory() {
  for (auto reply = delayedInventory.begin(); reply != delayedInventory.end();) {
    if (--reply->pollsLeft > 0) {
      ++reply;
      continue;
    }
    // If the link has gone, no peer matches and the entry is simply dropped.
    for (const auto& peer : gameServer->peers())
      if (peer->id() == reply->peerId)
        peer->send({{"action", "getUserInventory"}, {"result", serverInventory}});
    // erase returns the next entry, which is why the loop header does not advance.
    reply = delayedInventory.erase(reply);
  }
}

// ---- growth view ----
// Learning sets the node's column at its level, unlearning clears it for a
// fertility point; each answers the whole record. A candy fills its slot,
// and the last one evolves the evo: the next form at level 6 (or 10) is pushed.
namespace {

// Compares the JSON values themselves, so a number does not match the same id sent as a string.
// The pointer leads into the party and is good until an evo is inserted or erased there.
Json* partyEvo(Json& party, const Json& message) {
  const Json* id = json::find(message, "uniqueId");
  for (Json& evo : party)
    if (id != nullptr && json::find(evo, "unique_id") != nullptr && evo["unique_id"] == *id) return &evo;
  return nullptr;
}

// The evo's form after the next evolution, or nothing for a last form.
std::optional<Json> evolved(const Json& evo, const Json& catalog) {
  // With forms [3, 4, 5] and evo_at 6, an evo of species 3 becomes species 4 at level 6 with 0 xp
  // and 60 to the next level. Its other fields are carried over.
  const Json species = json::getObject(catalog, std::to_string(json::getInt(evo, "evo_id")));
  const Json forms = json::getArray(species, "evo_forms");
  const auto at = std::find(forms.begin(), forms.end(), evo["evo_id"]);
  // The order of the tests matters: `at + 1` may be formed only once `at` is known not to be the
  // end.
  if (!json::has(species, "evo_at") || at == forms.end() || at + 1 == forms.end()) return std::nullopt;
  Json next = evo;
  next["evo_id"] = *(at + 1);
  next["lvl"] = species["evo_at"];
  next["xp"] = 0;
  next["next_lvl"] = 10 * json::getInt(species, "evo_at");
  // The new form starts without filled slots, so its own candies are counted from none.
  next.erase("evo_slots");
  return next;
}

}  // namespace

// An attack of a party evo moves to another place of its list, the ones between shifting.
void TestServers::installAttackOrder() {
  gameServer->on("updateEvoMoveIndex", [this](Peer&, const Json& message) {
    Json* evo = partyEvo(serverParty, message);
    // Asks `contains` first because operator[] would add the key to the evo.
    Json* pool = evo != nullptr && evo->contains("attack_pool") ? &(*evo)["attack_pool"] : nullptr;
    if (pool == nullptr || !pool->is_array()) return;
    const long long from = json::getInt(message, "index_1");
    const long long to = json::getInt(message, "index_2");
    const auto count = static_cast<long long>(pool->size());
    // Both places count from 1; a place outside the list leaves it unchanged.
    if (from < 1 || from > count || to < 1 || to > count) return;
    const auto first = pool->begin() + (from - 1);
    const auto target = pool->begin() + (to - 1);
    // For [a, b, c, d], moving 1 to 3 gives [b, c, a, d] and moving 3 to 1 gives [c, a, b, d].
    // Equal places take the second branch, which then rotates nothing.
    if (from < to)
      std::rotate(first, first + 1, target + 1);
    else
      std::rotate(target, first, first + 1);
  });
}

void TestServers::installGrowth() {
  auto& game = *gameServer;
  // Makes the handler for learning or unlearning, which differ in one step. The action is kept as
  // a pointer, so pass a string literal.
  const auto answer = [this](const char* action, bool learns) {
    return [this, action, learns](Peer& peer, const Json& message) {
      Json* evo = partyEvo(serverParty, message);
      // With growthAnswered off the request is dropped whole: the record does not change either.
      if (evo == nullptr || !growthAnswered) return;
      const long long level = json::getInt(message, "skillLevel");
      Json& growth = (*evo)["growth"];
      // growth holds one entry per level, null where nothing is learned. It is padded up to the
      // level asked for, so level 3 on an empty list gives three nulls and the writes below stay
      // inside the array.
      if (!growth.is_array()) growth = Json::array();
      while (growth.size() < static_cast<size_t>(std::max(0LL, level))) growth.push_back(nullptr);
      if (level < 1) return;
      const Json tree = json::getArray(*evo, "skilltree");
      // A level beyond the tree gives null here, which makes `known` false below.
      const Json nodes =
          static_cast<size_t>(level) <= tree.size() ? tree[static_cast<size_t>(level) - 1] : Json();
      const long long index = json::getInt(message, "skillIndex");
      // A node the tree does not have is not learned, yet the record is still answered, unchanged
      // but for the padding.
      const bool known = nodes.is_array() && index >= 1 && static_cast<size_t>(index) <= nodes.size();
      if (learns && known)
        growth[static_cast<size_t>(level) - 1] = nodes[static_cast<size_t>(index) - 1]["boxPosition"];
      // Unlearning needs no valid node index, as the whole level is cleared. A record without
      // fertility counts as 5 and so ends at 4.
      if (!learns) {
        growth[static_cast<size_t>(level) - 1] = nullptr;
        (*evo)["fertility"] = json::getInt(*evo, "fertility", 5) - 1;
      }
      peer.send({{"action", action}, {"evoData", *evo}});
    };
  };
  game.on("userUpdateEvoGrowth", answer("userUpdateEvoGrowth", true));
  game.on("userRemoveSkill", answer("userRemoveSkill", false));
  game.on("userInsertDivOrov", [this](Peer& peer, const Json& message) {
    Json* evo = partyEvo(serverParty, message);
    const long long slot = json::getInt(message, "slotIndex");
    // Slots count from 1 to 6; others are ignored without an answer.
    if (evo == nullptr || slot < 1 || slot > 6) return;
    Json& slots = (*evo)["evo_slots"];
    if (!slots.is_array()) slots = Json::array();
    while (slots.size() < static_cast<size_t>(slot)) slots.push_back(nullptr);
    slots[static_cast<size_t>(slot) - 1] = message["cubeId"];
    const Json& catalog = fixture.table("catalogEvo");
    const Json wanted =
        json::getArray(json::getObject(catalog, std::to_string(json::getInt(*evo, "evo_id"))), "evo_slots");
    // Stops at the first slot that is unfilled or holds another candy, so the order counts. Until
    // all wanted slots match, the client gets no reply to its candy; slots beyond the wanted ones
    // do not matter.
    for (size_t i = 0; i < wanted.size(); ++i)
      if (i >= slots.size() || slots[i] != wanted[i]) return;
    // A last form gives nothing here, so its filled slots stay as they are. Otherwise the new
    // record replaces the old one in the party before it is sent, and later requests find the
    // evolved evo.
    if (const std::optional<Json> next = evolved(*evo, catalog)) {
      *evo = *next;
      peer.send({{"action", "evolutionReady"}, {"result", *next}});
    }
  });
}

void TestServers::installScripts() {
  // The script server learns the player's user id here, taken from the record's localization.
  scriptServer.install(*gameServer, json::getObject(fixture.player(), "localization")["user_id"]);
  scriptServer.add(40, questionScript());
  addEvoScripts(scriptServer);
  addItemScripts(scriptServer);                      // the grant characters
  addShopScripts(scriptServer);                      // the shop keepers
  addItemUseScripts(scriptServer, serverInventory);  // the crafting bench and the Roduv offer
  addWardrobeScripts(scriptServer);                  // the clothing shop keepers
  addStorageScript(scriptServer);
  addTabletScripts(scriptServer);   // the tablet guide
  addSurfRankScript(scriptServer);  // the surf ranking's keeper
}

void TestServers::installDuels() {
  duelHost.install(*gameServer, fixture);
  installNewPlayer(*gameServer, fixture);  // the new player's name, look, language and the solarium
}

// The friends' contact records carry their avatars: a grown-up, a child and
// a senior, who stand at different heights in the house chooser's frames.
Json TestServers::friendHouses() {
  // The three contacts differ in id, name, gender, body type and skin colour. The remaining looks
  // are the same for all, so differences between their avatars come from these arguments.
  const auto contact = [](int userId, const char* name, const char* gender, int bodyType, int skin) {
    return Json{{"user_id", userId},     {"user_name", name},    {"gender", gender},
                {"body_type", bodyType}, {"skin_color", skin},   {"mimic", 2},
                {"eye_color_left", 3},   {"eye_color_right", 3}, {"hair", 301},
                {"hair_color", "brown"}, {"clothes", 302},       {"accessoires", Json::array()}};
  };
  return Json::array({contact(1002, "Bo", "female", 1, 3), contact(1003, "Cy", "male", 5, 2),
                      contact(1004, "Dee", "female", 6, 5)});
}

// The token sent here is the one the file server asks for, which ties a download to an earlier
// answer of an asset server.
void TestServers::installAssets(LinkServer& server) {
  server.on("requestAssets", [this](Peer& peer, const Json& message) {
    peer.send({{"action", "requestAssetsResponse"},
               {"uniqueToken", downloadToken},
               {"neededAssets", neededAssets(fixture, message)}});
  });
}

void TestServers::installFiles() {
  fileServer->on("/data", [this](const HttpServerRequest& request) {
    // The file is named by a header, not by the path, which is /data for each download.
    const std::string name = request.header("file-name");
    // Logged before the token is checked, so refused requests appear in the log as well.
    if (options.log) options.log("file server: GET /data file-name=" + name);
    if (request.header("unique-token") != downloadToken) return HttpServerResponse{.status = 403};
    // An entry in `downloads` takes precedence over the fixture's own body, so a test can replace
    // the content of one file by name. A name found in neither gives 404.
    const auto found = downloads.find(name);
    if (found != downloads.end()) return HttpServerResponse{.status = 200, .body = found->second};
    const auto body = downloadBody(fixture, request);
    return body ? HttpServerResponse{.status = 200, .body = *body} : HttpServerResponse{.status = 404};
  });
}

// Drives all servers one step without a thread of their own. The game server goes before the
// scripts, the duels and the delayed answers, so a request handled in this pass already counts
// this poll towards its delay.
void TestServers::poll() {
  gatewayServer->poll();
  gameServer->poll();
  assetLiveServer->poll();
  assetDevServer->poll();
  fileServer->poll();
  scriptServer.poll();
  duelHost.poll();
  answerDelayedInventory();
  // Takes all waiting connections, not just one; each accepted link is a temporary that ends with
  // the loop's test.
  while (probe->accept()) {
    // The probe only needs the connect to succeed; the link closes at once.
  }
}

}  // namespace support
