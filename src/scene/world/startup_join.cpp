// The "join" reply: the player, the 13 stored tables (from the reply or their
// encrypted local copies), the reply-only tables and tunables, and what is
// stored for the next start.
#include <array>
#include <string_view>
#include <vector>

#include "module/assets/loadsave.h"
#include "module/hooks.h"
#include "module/net/client.h"
#include "module/net/socket_manager.h"
#include "platform/console.h"
#include "scene/world/startup.h"

namespace startup {
namespace {

namespace console = platform::console;

// The tables kept under "world/" in the documents folder, by reply field.
constexpr std::array<std::string_view, 13> storedTables{
    "mapList",       "transitions",    "encounterMap",         "mapParts",     "catalogAudio",
    "catalogSprite", "catalogItem",    "catalogQuest",         "catalogState", "catalogEvo",
    "catalogAttack", "catalogAbility", "catalogCustomization",
};

// A join reply that could not be used logs in once more before it gives up.
bool retriedJoin = false;

Json objectField(const Json& record, std::string_view key) {
  const Json* value = json::find(record, key);
  return value != nullptr && value->is_object() ? *value : Json::object();
}

std::string localCopyName(std::string_view table) {
  return "world/" + std::string(table);
}

void fillPlayer(const Json& userData) {
  Json& player = data().playerData;
  if (!player.is_object()) player = Json::object();
  for (const char* part :
       {"customization", "preferences", "localization", "jobs", "misc", "accountSecured"}) {
    if (const Json* value = json::find(userData, part))
      player[part] = *value;
    else
      player.erase(part);
  }
  Json notifications = Json::object();
  for (const Json& entry : json::asList(json::getObject(userData, "notification"))) {
    const std::string id = json::getString(entry, "notification_id");
    if (!id.empty()) notifications[id] = entry;
  }
  player["notification"] = std::move(notifications);
  player["rageCharge"] = 0;
}

// The map catalog keyed by the map id's number, whatever text the server keyed it by.
Json mapListByNumber(const Json& mapList) {
  Json byNumber = Json::object();
  for (const auto& [key, entry] : mapList.items()) {
    if (const auto id = json::asInteger(Json(key)))
      byNumber[std::to_string(*id)] = entry;
    else
      console::print("Map list: skipped the entry " + key);
  }
  return byNumber;
}

Json byAudioName(const Json& audioCatalog) {
  Json byName = Json::object();
  for (const auto& [key, entry] : audioCatalog.items()) {
    const std::string name = json::getString(entry, "audio_name");
    if (!name.empty()) byName[name] = entry;
  }
  return byName;
}

void putTable(std::string_view name, const Json& table) {
  Data& d = data();
  if (name == "mapList") d.mapList = mapListByNumber(table);
  if (name == "transitions") d.transitions = table;
  if (name == "encounterMap") d.encounterMap = table;
  if (name == "mapParts") d.mapParts = table;
  if (name == "catalogAudio") {
    d.audioCatalog = table;
    d.audioCatalogName = byAudioName(table);
  }
  if (name == "catalogSprite") d.spriteCatalog = table;
  if (name == "catalogItem") d.itemCatalog = table;
  if (name == "catalogQuest") d.questCatalog = table;
  if (name == "catalogState") d.stateCatalog = table;
  if (name == "catalogEvo") d.evoCatalog = table;
  if (name == "catalogAttack") d.attackCatalog = table;
  if (name == "catalogAbility") d.abilityCatalog = table;
  if (name == "catalogCustomization") d.customizationCatalog = table;
}

struct TableSources {
  int sent = 0;
  int stored = 0;
  std::vector<std::string_view> missing;  // in neither
};

// Each table from the reply, or else from its local copy.
TableSources fillStoredTables(const Json& gameData) {
  TableSources sources;
  for (std::string_view name : storedTables) {
    const Json* sent = json::find(gameData, name);
    if (sent != nullptr && sent->is_structured()) {
      putTable(name, *sent);
      ++sources.sent;
      continue;
    }
    const auto copy =
        loadsave::loadTable(localCopyName(name), platform::Folder::documents, loadsave::Form::encrypted);
    if (copy && copy->is_structured()) {
      putTable(name, *copy);
      ++sources.stored;
    } else {
      sources.missing.push_back(name);
    }
  }
  return sources;
}

void fillReplyOnly(const Json& gameData) {
  Data& d = data();
  d.collisionMap = objectField(gameData, "collisionMap");
  d.collisionStore.clear();
  d.collisionStore.refresh(d.collisionMap);
  d.duelZones.clear();
  d.duelZones.merge(objectField(gameData, "duelZones"));
  d.catalogUserTitle = objectField(gameData, "catalogUserTitle");
  d.catalogDailyJobs = objectField(gameData, "catalogDailyJobs");
  d.rankRewards = json::getObject(gameData, "rankRewards");  // a list, or a table keyed "1", "2", ...
  d.nextMondayTimestamp = json::getNumber(gameData, "nextMondayTimestamp");
  d.runSpeed = json::getNumber(gameData, "runSpeed");
  d.runDuration = json::getNumber(gameData, "runDuration");
  d.runRechargeSpeed = json::getNumber(gameData, "runRechargeSpeed");
  d.runStartFromMinimum = json::getNumber(gameData, "runStartFromMinimum");
  d.runTime = d.runDuration;
  d.wildMonSpeed = json::getNumber(gameData, "wildMonSpeed");
  d.solariumPrice = json::getNumber(gameData, "solariumPrice");
  d.nameChangePrice = json::getNumber(gameData, "nameChangePrice");
  d.totalEvoAmount = json::getNumber(gameData, "totalEvoAmount");
  d.afkTime = json::getNumber(gameData, "afkTime", 60);
  d.logoutTime = json::getNumber(gameData, "logoutTime", 300);
  d.maxDailyJobsAmount = json::getNumber(gameData, "maxDailyJobsAmount");
  d.actorDuelistSpeed = json::getNumber(gameData, "actorDuelistSpeed");
  d.questIconVersion = json::getNumber(gameData, "questIconVersion");
}

void fillParty(const Json& userData) {
  Data& d = data();
  d.duelDoneList = json::getArray(userData, "duelDoneList");
  d.playerParty = json::getArray(userData, "partyRes");
  d.dailyJobs = json::getArray(userData, "dailyJobs");
  d.nextDailyJobTime = json::getNumber(userData, "nextDailyJobTime");
  d.loadInventoryData(json::getObject(userData, "inventory"));
}

Json& heldVersions() {
  Json& versions = data().assetVersions;
  if (!versions.is_object()) versions = Json::object();
  if (!versions["gameData"].is_object()) versions["gameData"] = Json::object();
  return versions["gameData"];
}

// Saves each table that came in the reply and only then records its version;
// true when a version changed.
bool storeSentTables(const Json& gameData) {
  const Json sentVersions = objectField(gameData, "assetVersions");
  bool changed = false;
  for (std::string_view name : storedTables) {
    const Json* sent = json::find(gameData, name);
    if (sent == nullptr || !sent->is_structured()) continue;
    if (!loadsave::saveTable(*sent, localCopyName(name), platform::Folder::documents,
                             loadsave::Form::encrypted)) {
      console::print("Cannot store " + localCopyName(name));
      continue;
    }
    const Json* version = json::find(sentVersions, name);
    if (version == nullptr || !json::asNumber(*version)) continue;
    heldVersions()[std::string(name)] = *json::asNumber(*version);
    changed = true;
  }
  return changed;
}

// The next join asks for the missing tables again.
void forgetVersions(const std::vector<std::string_view>& missing) {
  for (std::string_view name : missing) {
    console::print("Missing table " + localCopyName(name));
    heldVersions()[std::string(name)] = 1;
  }
}

// A reply that cannot be used, or a table that is neither sent nor stored:
// logs in once more, which asks for it again; if it fails again, the entry
// ends on its box, and the link goes quietly so that its loss cannot start
// the same road again.
void onUnusableJoin() {
  const auto& link = client::socket();
  if (!std::exchange(retriedJoin, true)) {
    if (link) link->remove();
    return;
  }
  retriedJoin = false;
  if (link) link->closeWithoutNotice();
  hooks::showStatusBox({.text = "ERROR HANDLING FILES",
                        .textLower = "Please contact support.",
                        .textLower3 = data().deviceName()});
}

}  // namespace

void onJoin(Json& message) {
  Data& d = data();
  for (const char* part : {"userData", "gameData"}) {
    const Json* value = json::find(message, part);
    if (value == nullptr || value->is_object()) continue;
    console::print(std::string("Join reply without a usable ") + part);
    return onUnusableJoin();
  }
  const Json userData = objectField(message, "userData");
  const Json gameData = objectField(message, "gameData");
  if (const Json* time = json::find(message, "currentTime"); time != nullptr && time->is_object())
    d.currentTime = *time;
  fillPlayer(userData);
  const TableSources sources = fillStoredTables(gameData);
  fillReplyOnly(gameData);
  fillParty(userData);
  const bool stored = storeSentTables(gameData);
  forgetVersions(sources.missing);
  if (stored || !sources.missing.empty()) loadsave::saveTable(d.assetVersions, "assetVersions.json");
  if (!sources.missing.empty()) return onUnusableJoin();
  retriedJoin = false;
  checkTransitionPairs();
  buildEncounterGrids(d.collisionMap);
  console::print("Join: " + std::to_string(sources.sent) + " tables received, " +
                 std::to_string(sources.stored) + " read from local copies");
  hooks::call(hooks::slots().world.roadChoice, "the world entry");
}

void reset() {
  retriedJoin = false;
}

}  // namespace startup
