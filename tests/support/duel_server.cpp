#include "support/duel_server.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>
#include <initializer_list>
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

DuelScript& DuelScript::wait(int polls) {
  steps.push_back({.pause = polls});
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
  const DuelStep& step = steps[next];
  if (step.pause > 0 && ++waited >= step.pause) {
    ++next;
    waited = 0;
    return advance();
  }
  if (step.pause == 0 && ++waited > step.frameLimit)
    failed = "no \"" + step.expect + "\" within " + std::to_string(step.frameLimit) + " frames";
}

void DuelScript::advance() {
  while (next < steps.size() && steps[next].expect.empty() && steps[next].pause == 0)
    peer->send(steps[next++].push);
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
      if (!scripted) answer(peer, message);
      if (action == "continueAfterDuel") {
        whole.reset();
        peer.send({{"action", "duelEnd"}});
      }
      if (action == "spectatorLeave") peer.send({{"action", "spectatorLeave"}});
    });
  server.on("spectatorJoin", [this](Peer& peer, const Json& message) { spectate(peer, message); });
  server.on("updateEvoNickname", [](Peer&, const Json&) {});
}

World belowTheWildEvo() {
  World world = World::standard();
  world.player()["localization"]["x"] = 4;
  world.player()["localization"]["y"] = 4;
  return world;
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
      push["duelType"] = "npc";
      push["duelUser"] = {own,
                          participant(1, {{"name", "Ivo"}, {"type", "npc"}},
                                      Json::array({opponentEvo(902, 3, 5), opponentEvo(903, 5, 12)}), 0)};
      break;
    case DuelKind::human:
    case DuelKind::league:
      push["duelType"] = "human";
      push["duelLeague"] = kind == DuelKind::league;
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
  const Json start = duelStart(kind);
  peer.send(start);
  whole.reset();
  if (playSeed) whole = std::make_unique<DuelGame>(start, world->tableCopy("catalogAttack"), *playSeed);
  gamePeer = &peer;
  play(peer, entrance(kind));
}

void DuelHost::play(Peer& peer, DuelScript script) {
  current = std::move(script);
  current.start(peer);
}

void DuelHost::answer(Peer& peer, const Json& message) {
  if (whole) {
    for (const Json& push : whole->answer(message)) peer.send(push);
  } else if (reopens(message)) {
    peer.send({{"action", "duelReady"}});
  }
}

void DuelHost::poll() {
  current.poll();
  syncCheck();
  entryCheck();
}

// A sync a second (60 polls) while the host plays the duel itself.
void DuelHost::syncCheck() {
  constexpr int pollsPerSync = 60;
  if (!whole || current.running() || gamePeer == nullptr || !gamePeer->open()) return;
  if (++polls % pollsPerSync == 0) gamePeer->send(whole->sync());
}

void DuelHost::entryCheck() {
  if ((!onEntry && !watchEntry) || game == nullptr) return;
  const std::vector<Json>& messages = game->received();
  for (; seen < messages.size(); ++seen) {
    const std::string action = json::getString(messages[seen], "action");
    if (action == "uEnterMap" && json::getBool(messages[seen], "startup")) entered = true;
    if (action != "keepAlive" || !entered || game->lastPeer() == nullptr) continue;
    if (std::exchange(watchEntry, false)) return showWatchedDuel(*game->lastPeer());
    startDuel(*game->lastPeer(), *std::exchange(onEntry, std::nullopt));
    return;
  }
}

// ---- a watched duel ----
void DuelHost::showWatchedDuel(Peer& peer) const {
  const Json look = json::getObject(world->player(), "customization");
  for (const auto& [id, name, x] :
       {std::tuple{watchedUserId, "WatchWren", 6}, std::tuple{opponentUserId, "WatchOtto", 8}})
    peer.send({{"action", "userJoin"},
               {"user",
                {{"userId", std::stoll(id)},
                 {"x", x},
                 {"y", 7},
                 {"mapId", 1},
                 {"layer", 5},
                 {"direction", 1},
                 {"onlineName", name},
                 {"customization", look}}}});
  peer.send({{"action", "manageInDuelBox"},
             {"userIdList", {std::stoll(watchedUserId), std::stoll(opponentUserId)}},
             {"event", "show"}});
}

Json DuelHost::spectatorJoin(bool firstPick, double watchedHp) const {
  Json wrenEvo = opponentEvo(650, 1, 7);
  wrenEvo["hp_left"] = watchedHp;
  const Json wren = participant(0, {{"userId", watchedUserId}, {"name", "WatchWren"}, {"type", "human"}},
                                Json::array({wrenEvo, opponentEvo(651, 2, 6)}), firstPick ? 0 : 1);
  const Json otto = participant(
      1, {{"userId", opponentUserId}, {"name", "WatchOtto"}, {"type", firstPick ? "npc" : "human"}},
      Json::array({opponentEvo(652, 3, 7)}), firstPick ? 0 : 1);
  const Json ownId = json::getObject(world->player(), "misc")["user_id"];
  return {{"action", "spectatorJoin"}, {"duelUser", {wren, otto}},
          {"duelType", "human"},       {"hostId", hostId},
          {"init", firstPick},         {"spectators", {{json::asString(ownId).value_or("0"), true}}},
          {"fullDuelTime", 12000},     {"backgroundEnvironment", "arena"},
          {"toWatchIndex", 0}};
}

// A join for the watched player opens the duel and streams it; any other is refused.
void DuelHost::spectate(Peer& peer, const Json& request) {
  const Json* userId = json::find(request, "userId");
  if (userId == nullptr || json::asString(*userId) != std::string(watchedUserId))
    return peer.send({{"action", "spectatorJoinFail"}});
  peer.send(spectatorJoin());
  if (watchScript) return play(peer, *watchScript);
  DuelScript script;
  script.push({{"action", "spectatorJoined"}, {"spectators", {{"1", true}, {"2", true}}}})
      .push({{"action", "spectatorEmote"},
             {"emojiNum", 3},
             {"userName", "WatchWren"},
             {"userId", std::stoll(watchedUserId)}})
      .push(attackAction(2, 1, "bite"))
      .push(attackAction(1, 2, "bite"));
  play(peer, std::move(script));
}

// ---- named scenarios ----
namespace scenarios {
namespace {

Json marks(std::initializer_list<int> positions) {
  Json marked = Json::object();
  for (const int position : positions) marked[std::to_string(position)] = true;
  return marked;
}

// The own evo's growth of a decided duel: 30 XP at level 5.
Json leveled() {
  return {{"1", {{"1", {{"expGained", 30}, {"lvl", 5}, {"xp", 40}}}}}};
}

// An attack from `source` after which the `fallen` stand at 0 HP and the
// `defeated` are out of evos (then with the own growth).
Json felling(int source, std::initializer_list<int> fallen, std::initializer_list<int> defeated) {
  const Json down = marks(fallen);
  Json users = Json::object();
  for (const char* position : {"1", "2"})
    users[position] = {{"hp_left", down.contains(position) ? 0 : 10}, {"enLeft", 80}};
  Json extra = {{"monDefeat", down}, {"user", users}};
  if (defeated.size() > 0) {
    extra["playerDefeat"] = marks(defeated);
    extra["leveling"] = leveled();
  }
  return attackAction(source, 3 - source, "bite", extra);
}

bool pickedNext(const Json& request) {
  return json::getInt(json::getObject(request, "actionData"), "nextIndex") > 0;
}

bool forcedSwap(const Json& request) {
  const Json data = json::getObject(request, "actionData");
  return json::getString(data, "action") == "swap" && json::getBool(data, "onDefeat");
}

// The own swap's result for the slot the request names.
Json swapResult(const Json& request) {
  const long long slot = json::getInt(json::getObject(request, "actionData"), "index");
  return {{"action", "duelAction"},
          {"resultTable",
           {{"action", "swap"}, {"source", 1}, {"index", slot}, {"1", {{"hp_left", 20}, {"enLeft", 100}}}}}};
}

// Both sides' next evos after both fell: the own pick's and the foe's second.
Json bothNext(const Json& request) {
  const long long own = json::getInt(json::getObject(request, "actionData"), "nextIndex");
  return {{"action", "initDuel"}, {"initEvos", {own, 2}}, {"bothKo", true}};
}

// A step, then the forced pick's swap, its result, the entry's resume and "duelReady".
DuelScript pickAnswered(Json step) {
  DuelScript script;
  script.push(std::move(step)).expect("actionDuel", forcedSwap, 1200).reply(swapResult);
  script.expect("resumeDuel", bare).push({{"action", "duelReady"}});
  return script;
}

// The step alone: the client owes no answer.
DuelScript only(Json step) {
  DuelScript script;
  script.push(std::move(step));
  return script;
}

Json catchSync(int remaining) {
  return {
      {"action", "duelSync"}, {"data", Json::object()}, {"inAction", false}, {"catchCoolDown", remaining}};
}

}  // namespace

DuelScript acknowledged(Json resultTable) {
  DuelScript script = pushed(std::move(resultTable));
  script.expect("resumeDuel", bare, 1200).push({{"action", "duelReady"}});
  return script;
}

DuelScript pushed(Json resultTable) {
  return only({{"action", "duelAction"}, {"resultTable", std::move(resultTable)}});
}

DuelScript win() {
  return only(felling(1, {2}, {2}));
}

DuelScript loss() {
  return only(felling(2, {1}, {1}));
}

DuelScript draw() {
  return only(felling(1, {1, 2}, {1, 2}));
}

DuelScript bothFallen() {
  DuelScript script;
  script.push(felling(1, {1, 2}, {}))
      .expect("onBotSwap")
      .expect("resumeDuel", pickedNext, 1200)
      .reply(bothNext);
  script.expect("resumeDuel", bare, 1200).push({{"action", "duelReady"}});
  return script;
}

DuelScript ownFallen() {
  return pickAnswered(felling(2, {1}, {}));
}

DuelScript withdraw() {
  return pickAnswered(
      attackAction(2, 1, "bite", {{"withdrawSuccess", true}, {"withdrawActorId", 1}, {"withdraw", 2}}));
}

DuelScript koInLoop() {
  return pushed({{"action", "koInLoop"},
                 {"koReason", {{"2", {{"reason", "poison"}, {"dmg", 12}}}}},
                 {"monDefeat", marks({2})},
                 {"playerDefeat", marks({2})},
                 {"leveling", leveled()}});
}

DuelScript opponentLeft() {
  return only({{"action", "inDuelLeft"},
               {"name", "Rival"},
               {"resultTable",
                {{"action", "giveup"},
                 {"source", 2},
                 {"playerDefeat", marks({2})},
                 {"leveling", leveled()},
                 {"duelMoney", DuelGame::leagueMoney}}}});
}

DuelScript catchCooldown() {
  DuelScript script;
  script.push({{"action", "setCatchCooldown"}, {"catchCoolDown", 4}});
  for (int remaining = 4; remaining >= 1; --remaining) script.wait(60).push(catchSync(remaining));
  return script;
}

DuelScript catchChance() {
  return only({{"action", "updateCatchChance"}, {"classicChance", 130}, {"proChance", 130}});
}

DuelScript backToBack() {
  DuelScript script;
  script.push(attackAction(1, 2, "bite")).push(attackAction(2, 1, "bite"));
  script.expect("resumeDuel", bare, 1200).expect("resumeDuel", bare, 1200).push({{"action", "duelReady"}});
  return script;
}

}  // namespace scenarios

// ---- the whole duel ----
DuelGame::DuelGame(const Json& duelStart, const Json& attackCatalog, unsigned seed)
    : users(duelStart["duelUser"]),
      league(json::getBool(duelStart, "duelLeague")),
      attacks(attackCatalog),
      draw(seed) {
  for (Json& user : users)
    if (json::getInt(user, "activeMonIndex") == 0) user["activeMonIndex"] = 1;
}

Json& DuelGame::active(int position) {
  Json& user = this->user(position);
  return user["party"][static_cast<size_t>(json::getInt(user, "activeMonIndex") - 1)];
}

// The first party slot after the active one with HP left, or 0.
int DuelGame::nextAlive(int position) {
  const Json& party = user(position)["party"];
  for (size_t slot = 0; slot < party.size(); ++slot)
    if (json::getNumber(party[slot], "hp_left") > 0) return static_cast<int>(slot) + 1;
  return 0;
}

std::vector<Json> DuelGame::answer(const Json& request) {
  const std::string action = json::getString(request, "action");
  const Json data = json::getObject(request, "actionData");
  if (action == "actionDuel") return command(data);
  if (action == "onBotSwap") return step(swap(2, nextAlive(2)), true);
  if (action != "resumeDuel") return {};
  if (json::getInt(data, "nextIndex") > 0) {
    user(1)["activeMonIndex"] = json::getInt(data, "nextIndex");
    user(2)["activeMonIndex"] = nextAlive(2);
    afterResume.push_back({{"action", "duelReady"}});
    return {{{"action", "initDuel"},
             {"initEvos", {user(1)["activeMonIndex"], user(2)["activeMonIndex"]}},
             {"bothKo", true}}};
  }
  if (json::getInt(data, "initIndex") > 0) return {{{"action", "duelReady"}}};
  if (json::has(request, "actionData") || afterResume.empty()) return {};
  Json next = std::move(afterResume.front());
  afterResume.pop_front();
  return {next};
}

std::vector<Json> DuelGame::command(const Json& data) {
  const std::string kind = json::getString(data, "action");
  const int index = static_cast<int>(json::getInt(data, "index"));
  if (kind == "attack") {
    Json own = attack(1, index);
    const bool goesOn = own["monDefeat"].empty();
    if (goesOn) {
      Json foe = attack(2, 1);
      afterResume.push_back({{"action", "duelAction"}, {"resultTable", foe}});
      if (foe["monDefeat"].empty()) afterResume.push_back({{"action", "duelReady"}});
    }
    return {{{"action", "duelAction"}, {"resultTable", own}}};
  }
  if (kind == "swap") return step(swap(1, index), true);
  if (kind == "capture") {
    const long long itemId = json::getInt(data, "itemId");
    const bool caught = std::uniform_int_distribution<int>(0, 99)(draw) < (itemId == 260 ? 70 : 40);
    Json& inventory = user(1)["inventory"];
    const std::string key = std::to_string(itemId);
    if (inventory.contains(key))
      inventory[key]["quantity"] = std::max<long long>(0, json::getInt(inventory[key], "quantity") - 1);
    return step({{"action", "capture"},
                 {"source", 1},
                 {"target", 2},
                 {"success", caught},
                 {"portalTime", 1},
                 {"newId", 5001},
                 {"itemId", itemId},
                 {"inventory", inventory}},
                !caught);
  }
  if (kind == "run") {
    const bool granted = std::uniform_int_distribution<int>(0, 1)(draw) == 1;
    return step(
        {{"action", "run"}, {"source", 1}, {"runSuccess", granted}, {"init", json::getBool(data, "init")}},
        !granted);
  }
  if (kind == "giveup") return step({{"action", "giveup"}, {"source", 1}, {"runSuccess", true}}, false);
  if (kind == "item")
    return step({{"action", "item"},
                 {"source", 1},
                 {"itemId", json::getInt(data, "itemId")},
                 {"restore", 10},
                 {"itemsUsed", json::getInt(user(1), "itemsUsed") + 1}},
                true);
  return {};
}

// A step whose "duelReady" follows the client's resume when the duel goes on.
std::vector<Json> DuelGame::step(Json result, bool goesOn) {
  if (goesOn) afterResume.push_back({{"action", "duelReady"}});
  return {{{"action", "duelAction"}, {"resultTable", std::move(result)}}};
}

// The active evo at `source` strikes with its attack in that slot.
Json DuelGame::attack(int source, int slot) {
  const int target = 3 - source;
  Json& striker = active(source);
  const Json pool = json::getArray(striker, "attack_pool");
  const Json attackId =
      slot >= 1 && slot <= static_cast<int>(pool.size()) ? pool[static_cast<size_t>(slot - 1)] : Json(1);
  const Json entry = json::getObject(attacks, std::to_string(json::asInteger(attackId).value_or(1)));
  const double damage = json::getNumber(entry, "dmg", 10);
  Json& hit = active(target);
  hit["hp_left"] = std::max(0.0, json::getNumber(hit, "hp_left") - damage);
  striker["enLeft"] = std::max(0.0, json::getNumber(striker, "enLeft") - json::getNumber(entry, "en_cost"));
  Json result = {{"action", "attack"},
                 {"source", source},
                 {"target", target},
                 {"attackId", attackId},
                 {"animation", json::getString(entry, "animation", "bite")},
                 {"dmg", damage},
                 {"hits", 1},
                 {"monDefeat", Json::object()},
                 {"user",
                  {{"1", {{"hp_left", active(1)["hp_left"]}, {"enLeft", active(1)["enLeft"]}}},
                   {"2", {{"hp_left", active(2)["hp_left"]}, {"enLeft", active(2)["enLeft"]}}}}}};
  decide(result, target);
  return result;
}

// A target at 0 HP falls; with its party out the duel is decided.
void DuelGame::decide(Json& result, int target) {
  if (json::getNumber(active(target), "hp_left") > 0) return;
  result["monDefeat"] = {{std::to_string(target), true}};
  if (nextAlive(target) > 0) return;
  result["playerDefeat"] = {{std::to_string(target), true}};
  result["leveling"] = {{"1", leveling()}};
  if (league && target == 2) result["duelMoney"] = leagueMoney;
}

Json DuelGame::swap(int source, int slot) {
  user(source)["activeMonIndex"] = slot;
  const Json& incoming = active(source);
  return {{"action", "swap"},
          {"source", source},
          {"index", slot},
          {std::to_string(source), {{"hp_left", incoming["hp_left"]}, {"enLeft", incoming["enLeft"]}}}};
}

// The own active evo's growth: the gain, a level when it fills the bar.
Json DuelGame::leveling() {
  const Json& evo = active(1);
  const double need = json::getNumber(evo, "next_lvl", 100);
  double xp = json::getNumber(evo, "xp") + expGained;
  long long lvl = json::getInt(evo, "lvl", 1);
  if (need > 0 && xp >= need) {
    xp -= need;
    ++lvl;
  }
  return {{std::to_string(json::getInt(user(1), "activeMonIndex")),
           {{"expGained", expGained}, {"lvl", lvl}, {"xp", xp}}}};
}

Json DuelGame::sync() {
  Json data = Json::object();
  for (int position = 1; position <= static_cast<int>(users.size()); ++position) {
    Json& evo = active(position);
    evo["enLeft"] = std::min(100.0, json::getNumber(evo, "enLeft") + energyPerSync);
    data[std::to_string(position)] = {{"party",
                                       {{std::to_string(json::getInt(user(position), "activeMonIndex")),
                                         {{"hp_left", evo["hp_left"]}, {"enLeft", evo["enLeft"]}}}}}};
  }
  return {{"action", "duelSync"}, {"data", std::move(data)}, {"inAction", false}};
}

}  // namespace support
