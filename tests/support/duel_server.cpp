#include "support/duel_server.h"

#include <utility>

#include "support/link_server.h"
#include "support/world.h"

namespace support {
namespace {

// The requests a duel sends, with the world's duel starts.
constexpr const char* duelActions[] = {"startDuel", "rageDuel",          "actionDuel",     "resumeDuel",
                                       "onBotSwap", "continueAfterDuel", "spectatorLeave", "spectatorEmote"};

// A party entry as a duel carries it: the record with its battle fields.
Json inBattle(Json evo) {
  evo["enLeft"] = 100;
  evo["effect"] = Json::object();
  evo["boost"] = Json::object();
  evo["affinity"] = Json::object();
  if (!evo.contains("hp_left")) evo["hp_left"] = evo.value("hp", 1);
  return evo;
}

Json participant(int index, Json fields, const Json& party, int active) {
  Json user = {{"index", index},
               {"party", Json::array()},
               {"activeMonIndex", active},
               {"inventory", Json::object()},
               {"field", Json::object()},
               {"itemsUsed", 0},
               {"prestige", 0}};
  for (const Json& evo : json::asList(party)) user["party"].push_back(inBattle(evo));
  user.update(fields);
  return user;
}

Json opponentEvo(int uniqueId, int evoId, int level) {
  return {{"unique_id", uniqueId},
          {"evo_id", evoId},
          {"lvl", level},
          {"hp", 18 + level},
          {"xp", 0},
          {"next_lvl", 10 * level},
          {"attack_pool", {1, 4, 5, 6}},
          {"nickname", ""},
          {"st_public_id", 9000 + uniqueId}};
}

// ---- the command menu's items ----
// The own duel inventory: both catch items, the "hp" and "en" health items
// and item 303, a health item the Bag does not offer.
Json duelInventory() {
  const auto entry = [](int id, int quantity, const char* category) {
    return Json{{"item_id", id}, {"quantity", quantity}, {"category", category}};
  };
  return {{"15", entry(15, 3, "catch")},
          {"260", entry(260, 1, "catch")},
          {"40", entry(40, 2, "health")},
          {"41", entry(41, 1, "health")},
          {"303", entry(303, 1, "health")}};
}

// A command or a first pick: answered with "duelReady" when no script
// runs, so that a person can tap through a duel of the test server.
bool reopens(const Json& request) {
  const std::string action = json::getString(request, "action");
  const Json data = json::getObject(request, "actionData");
  return action == "actionDuel" || (action == "resumeDuel" && json::getInt(data, "initIndex") > 0);
}

bool picksFirst(const Json& request) {
  return json::has(json::getObject(request, "actionData"), "initIndex");
}

bool bare(const Json& request) {
  return !json::has(request, "actionData");
}

}  // namespace

DuelScript& DuelScript::push(Json message) {
  steps.push_back({.push = std::move(message)});
  return *this;
}

DuelScript& DuelScript::expect(std::string action, std::function<bool(const Json&)> matches, int frameLimit) {
  steps.push_back({.expect = std::move(action), .matches = std::move(matches), .frameLimit = frameLimit});
  return *this;
}

DuelScript& DuelScript::reply(std::function<Json(const Json&)> answer) {
  if (!steps.empty()) steps.back().reply = std::move(answer);
  return *this;
}

void DuelScript::start(Peer& link) {
  peer = &link;
  next = 0;
  waited = 0;
  failed.reset();
  advance();
}

void DuelScript::observe(const Json& request) {
  log.push_back(request);
  if (!running()) return;
  const DuelStep& step = steps[next];
  if (step.expect.empty() || json::getString(request, "action") != step.expect) return;
  if (step.matches && !step.matches(request)) return;
  if (step.reply) peer->send(step.reply(request));
  ++next;
  waited = 0;
  advance();
}

void DuelScript::poll() {
  if (!running()) return;
  if (!peer->open()) {
    failed = "the link closed while waiting for \"" + steps[next].expect + "\"";
    return;
  }
  if (++waited > steps[next].frameLimit)
    failed = "no \"" + steps[next].expect + "\" within " + std::to_string(steps[next].frameLimit) + " frames";
}

void DuelScript::advance() {
  while (next < steps.size() && steps[next].expect.empty()) peer->send(steps[next++].push);
}

void DuelHost::install(LinkServer& server, const World& fixture) {
  game = &server;
  world = &fixture;
  for (const char* action : duelActions)
    server.on(action, [this](Peer& peer, const Json& message) {
      log.push_back(message);
      const std::string action = json::getString(message, "action");
      if (action == "startDuel" && !current.running()) return startDuel(peer, DuelKind::wild);
      const bool scripted = current.running();
      current.observe(message);
      if (!scripted && reopens(message)) peer.send({{"action", "duelReady"}});
      if (action == "continueAfterDuel") peer.send({{"action", "duelEnd"}});
    });
}

Json attackAction(int source, int target, const std::string& animation, const Json& extra) {
  Json result = {{"action", "attack"},         {"source", source}, {"target", target},
                 {"animation", animation},     {"dmg", 10},        {"hits", 1},
                 {"monDefeat", Json::object()}};
  result.update(extra);
  return {{"action", "duelAction"}, {"resultTable", std::move(result)}};
}

Json DuelHost::duelStart(DuelKind kind) const {
  const Json& player = world->player();
  const Json own = participant(0,
                               {{"userId", json::getObject(player, "misc")["user_id"]},
                                {"name", "<username></username>"},
                                {"type", "human"},
                                {"inventory", duelInventory()}},
                               player["partyRes"], 0);
  Json push = {{"action", "duelStart"}, {"duelLeague", false},   {"backgroundEnvironment", "arena"},
               {"runRetryTime", 5000},  {"swapRetryTime", 5000}, {"caughtStatus", 0},
               {"noItems", false},      {"classicChance", 40},   {"proChance", 70},
               {"isShiny", false}};
  switch (kind) {
    case DuelKind::wild:
      push["duelType"] = "wild";
      push["duelUser"] = {own, participant(1, {{"name", "Pyrox"}, {"type", "evo"}},
                                           Json::array({opponentEvo(901, 4, 4)}), 1)};
      break;
    case DuelKind::npc:
      push["duelType"] = "human";
      push["duelUser"] = {own,
                          participant(1, {{"name", "Ivo"}, {"type", "npc"}},
                                      Json::array({opponentEvo(902, 3, 5), opponentEvo(903, 5, 12)}), 0)};
      break;
    case DuelKind::human:
      push["duelType"] = "human";
      push["music"] = "boss";
      push["duelUser"] = {own, participant(1, {{"userId", "44"}, {"name", "Rival"}, {"type", "human"}},
                                           Json::array({opponentEvo(904, 2, 6), opponentEvo(905, 1, 5)}), 0)};
      break;
  }
  return push;
}

DuelScript DuelHost::entrance(DuelKind kind) {
  DuelScript script;
  script.push({{"action", "swapTimer"}, {"max", 10}, {"current", 10}});
  if (kind != DuelKind::wild) script.push({{"action", "firstEvoReady"}});
  script.push({{"action", "hideSwap"}}).expect("resumeDuel", picksFirst);
  script.push({{"action", "initDuel"}, {"initEvos", {1, 1}}, {"bothKo", false}});
  script.expect("resumeDuel", bare).push({{"action", "duelReady"}});
  return script;
}

void DuelHost::startDuel(Peer& peer, DuelKind kind) {
  peer.send(duelStart(kind));
  current = entrance(kind);
  current.start(peer);
}

void DuelHost::poll() {
  current.poll();
  entryCheck();
}

void DuelHost::entryCheck() {
  if (!onEntry || game == nullptr) return;
  const std::vector<Json>& messages = game->received();
  for (; seen < messages.size(); ++seen) {
    const std::string action = json::getString(messages[seen], "action");
    if (action == "uEnterMap" && json::getBool(messages[seen], "startup")) entered = true;
    if (action != "keepAlive" || !entered || game->lastPeer() == nullptr) continue;
    startDuel(*game->lastPeer(), *std::exchange(onEntry, std::nullopt));
    return;
  }
}

}  // namespace support
