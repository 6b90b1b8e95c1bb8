#include "support/world.h"

#include <algorithm>
#include <ctime>
#include <vector>

#include "support/shop_fixture.h"
#include "support/wardrobe_fixture.h"
#include "support/world_assets.h"

namespace support {
namespace {

std::string key(int id) {
  return std::to_string(id);
}

Json localized(const std::string& text) {
  return {{"EN-US", text}, {"DE", text}, {"ES", text}, {"FR", text}, {"RU", text}};
}

// ---- evo records ----
// Attack types by attack id and species id: an electric, a water and a fire line.
const char* typeOf(int id) {
  static const char* const types[] = {"fire", "electric", "water"};
  return types[id % 3];
}

Json partyEvo(int uniqueId, int evoId, int level, std::vector<int> attackPool) {
  return {{"unique_id", uniqueId},
          {"evo_id", evoId},
          {"lvl", level},
          {"xp", 0},
          {"next_lvl", 10 * level},
          {"hp", 20 + level},
          {"hp_left", 20 + level},
          {"attack_pool", std::move(attackPool)},
          {"nickname", ""},
          {"st_public_id", 7000 + uniqueId},
          {"fertility", 3},
          {"xp_boost", 0},
          {"store_location", "party"},
          {"store_index", uniqueId},
          {"caught_by", "Tester"},
          {"caught_date", "2026-01-01 08:00:00"},
          {"caught_location", 1}};
}

// ---- EVO screen ----
// What the EVO screen shows of the party: the follower's XP boost started
// 30 s before the servers' clock (2026-01-01 08:00 UTC) begins, a knocked-out
// evo, one without `hp_left` and `xp`, a long nickname with markup that is
// drawn as typed, and one at 8 HP (a red bar).
void addEvoScreenCases(Json& party) {
  party[0]["xp_boost"] = 1767254400 - 30;
  party[1]["hp_left"] = 0;
  party[2].erase("hp_left");
  party[2].erase("xp");
  party[3]["nickname"] = "Sir Reginald <span color={1,0,0}>the Bold";
  party[4]["hp_left"] = 8;
}

// Readiness of a party evo and of one in storage (unique id 90).
Json readinessNotifications() {
  const auto ready = [](int id, int target) {
    return Json{{"notification_id", id}, {"notification_type", "skillReady"}, {"target_id", target}};
  };
  return Json::array({ready(501, 1), ready(502, 90)});
}

// ---- EVO screen modes, the starter choice and the offers ----
// Breeding's cases: species 4 lays another egg (91) than the rest (90), each
// egg names the species it hatches, evo 3 carries evo 2's DNA as text, evo 5
// has no fertility left, and the bag holds 12 essence (item 249).
void addBreedingCases(World& world) {
  world.addItem(91, "Ember Egg", "egg");
  world.table("catalogItem")["90"]["custom_data"] = {{"evoId", 1}};
  world.table("catalogItem")["91"]["custom_data"] = {{"evoId", 4}};
  world.table("catalogEvo")["4"]["egg_id"] = 91;
  Json& party = world.player()["partyRes"];
  party[2]["st_public_id"] = "7002";
  party[4]["fertility"] = 0;
  world.player()["inventory"].push_back({{"item_id", 249}, {"inventory_id", 5}, {"quantity", 12}});
}

// ---- growth view ----
// One skill tree for every evo, 12 levels long: attack and ability rows,
// centre-line nodes and every link pairing (level 5's centre node hangs
// from a side node, a pairing with no link).
Json skillNode(const char* type, int id, int column, int connection = 0, bool centerLine = false) {
  Json node = {{"type", type}, {"id", id}, {"boxPosition", column}};
  if (connection > 0) node["connection"] = connection;
  if (centerLine) node["centerLine"] = true;
  return node;
}

Json growthTree() {
  return Json::array({
      Json::array({skillNode("attack", 1, 2)}),
      Json::array({skillNode("attack", 2, 1, 1), skillNode("attack", 3, 2, 1), skillNode("attack", 4, 3, 1)}),
      Json::array({skillNode("ability", 1, 1, 1), skillNode("ability", 2, 3, 3)}),
      Json::array({skillNode("attack", 5, 1, 1, true), skillNode("attack", 6, 3, 2, true)}),
      Json::array({skillNode("attack", 1, 2, 1), skillNode("ability", 3, 3, 2)}),
      Json::array({skillNode("attack", 2, 2, 1)}),
      Json::array({skillNode("attack", 3, 1, 1), skillNode("attack", 4, 3, 1)}),
      Json::array({skillNode("ability", 1, 1, 1), skillNode("ability", 2, 2, 1)}),
      Json::array({skillNode("attack", 5, 2, 2, true), skillNode("attack", 6, 3, 2)}),
      Json::array({skillNode("attack", 6, 2, 1)}),
      Json::array({skillNode("ability", 3, 1, 1), skillNode("attack", 1, 3, 1)}),
      Json::array({skillNode("attack", 2, 2, 1)}),
  });
}

// The candies: 601 to 604 evolve the first forms, 601 to 606 the middle one.
constexpr int firstCandy = 601;

// The party's trees and what each has learned; the first evo stands ready
// (level 5 full, candies 601 and 602 in, its unlock pending), the middle
// form at level 7 has no fertility left. The player owns one each of the
// two candies still missing, and two levels' skills are new (the EVO
// screen's 501 and 504).
void addGrowthCases(World& world) {
  Json& catalog = world.table("catalogEvo");
  catalog["1"]["evo_slots"] = {firstCandy, firstCandy + 1, firstCandy + 2, firstCandy + 3};
  catalog["3"]["evo_slots"] = {firstCandy, firstCandy + 1, firstCandy + 2, firstCandy + 3};
  catalog["4"]["evo_slots"] = {firstCandy,     firstCandy + 1, firstCandy + 2,
                               firstCandy + 3, firstCandy + 4, firstCandy + 5};
  for (int id = firstCandy; id < firstCandy + 6; ++id)
    world.addItem(id, "Ravuzedu " + std::to_string(id - firstCandy + 1), "ravuzedu");
  const Json learned[] = {
      {2, 1, nullptr, 1}, {2}, {2, 3}, {2, 2, 3, 3, 2, 2}, {2, 1, 1, 1, 2, 2, 1, 1, 2, 2}};
  Json& party = world.player()["partyRes"];
  for (size_t i = 0; i < party.size() && i < std::size(learned); ++i) {
    party[i]["skilltree"] = growthTree();
    party[i]["growth"] = learned[i];
  }
  party[0]["xp"] = party[0]["next_lvl"];
  party[0]["evo_slots"] = {firstCandy, firstCandy + 1};
  party[3]["fertility"] = 0;
  Json& notifications = world.player()["notification"];
  notifications.push_back(
      {{"notification_id", 503}, {"notification_type", "evolutionReady"}, {"target_id", 1}});
  notifications.push_back({{"notification_id", 504}, {"notification_type", "skillReady"}, {"target_id", 4}});
  for (const int slot : {3, 4})
    world.player()["inventory"].push_back(
        {{"item_id", firstCandy + slot - 1}, {"inventory_id", slot + 4}, {"quantity", 1}});
}

// Five evos with four attacks each; the first is the follower.
Json standardParty() {
  Json party = Json::array({partyEvo(1, 1, 5, {1, 2, 3, 4}), partyEvo(2, 2, 3, {1, 3, 5, 6}),
                            partyEvo(3, 3, 4, {1, 4, 5, 6}), partyEvo(4, 4, 7, {2, 3, 4, 5}),
                            partyEvo(5, 5, 11, {6, 5, 4, 1})});
  addEvoScreenCases(party);
  return party;
}

// The boxes of each of a sprite's 16 frames, in tiles of the frame counted up
// from its feet: it collides and is talked to on its top row and covers its
// whole frame.
Json spriteBoxes(int width, int height) {
  const int columns = std::max(1, width / 16);
  const int rows = std::max(1, height / 16);
  const Json bottom = {{"x1", 1}, {"x2", columns}, {"y1", rows}, {"y2", rows}};
  const Json frame = {{"c", bottom},
                      {"a", bottom},
                      {"s", {{"x1", 1}, {"x2", columns}, {"y1", 1}, {"y2", rows}}},
                      {"p", {{"x1", 0}, {"x2", 0}, {"y1", 0}, {"y2", 0}}},
                      {"isGround", false}};
  return Json(std::vector<Json>(16, frame));
}

// A 4 x 4 sheet whose rows face down, left, up and right: walking, running
// and jumping per facing, and standing (frame d faces d). Frames come as text
// and as lists, as the server sends both.
Json spriteSequences() {
  Json sequences = Json::array();
  for (int d = 1; d <= 4; ++d) {
    const int first = 4 * d - 3;
    const std::string row = std::to_string(first) + "," + std::to_string(first + 1) + "," +
                            std::to_string(first + 2) + "," + std::to_string(first + 3);
    sequences.push_back({{"name", std::to_string(d)}, {"frames", row}, {"time", 600}});
    sequences.push_back({{"name", std::to_string(d) + "_run"}, {"frames", row}, {"time", 400}});
    sequences.push_back(
        {{"name", "jump-" + std::to_string(d)}, {"frames", {first, first + 1, first}}, {"time", 200}});
  }
  sequences.push_back({{"name", "5"}, {"frames", {1, 5, 9, 13}}, {"time", 0}});
  return sequences;
}

Json standardPlayer() {
  return {
      {"customization",
       {{"gender", "male"},
        {"body_type", 1},
        {"skin_color", 1},
        {"mimic", 1},
        {"eye_color_left", 1},
        {"eye_color_right", 1},
        {"hair", 301},
        {"hair_color", "brown"},
        {"clothes", 302},
        {"hat", 303},
        {"facialhair", 0},
        {"makeup", 0},
        {"accessoires", Json::array()}}},
      {"preferences",
       {{"user_language", "EN-US"},
        {"music_on", true},
        {"music_volume", 0.5},
        {"sound_volume", 0.5},
        {"keyboard_language", "EN-US"},
        {"email", ""}}},
      {"localization",
       {{"map_id", 1},
        {"x", 10},
        {"y", 8},
        {"direction", 1},
        {"layer", 1},
        {"user_id", 1001},
        {"in_house", 0},
        {"in_house_user_id", 0},
        {"last_outside_map", 1},
        {"last_outside_transition", 0}}},
      {"jobs", Json::array({{{"quest_id", 1}, {"state_id", 1}, {"done", false}}})},
      {"misc",
       {{"user_name", "Tester"},
        {"user_id", "1001"},
        {"follower_id", 1},
        {"follower_spawned", false},
        {"trigger_npc", "none"},
        {"recharges", 3},
        {"online_off", false},
        {"player_hidden", false},
        {"shop_limits", Json::object()},
        {"user_titles", Json::array({1})},
        {"other_data", ""},
        {"terms_accepted", true}}},
      {"notification", readinessNotifications()},
      {"accountSecured", false},
      {"duelDoneList", Json::array()},
      {"partyRes", standardParty()},
      {"dailyJobs", Json::array()},
      {"nextDailyJobTime", 0},
      {"inventory",
       Json::array(
           {{{"item_id", 16}, {"inventory_id", 1}, {"quantity", 500}},
            {{"item_id", 17}, {"inventory_id", 2}, {"quantity", 20}},
            {{"item_id", 1}, {"inventory_id", 3}, {"quantity", 5}},
            {{"item_id", 90}, {"inventory_id", 4}, {"quantity", 1}, {"custom_data", {{"hatchTime", 0}}}}})},
  };
}

Json standardExtras() {
  return {{"collisionMap", Json::object()},
          {"duelZones", Json::object()},
          {"catalogUserTitle", {{"1", {{"title_id", 1}, {"title_name", localized("Newcomer")}}}}},
          {"catalogDailyJobs", Json::object()},
          {"nextMondayTimestamp", 0},
          {"rankRewards", Json::object()},
          {"runSpeed", 100},
          {"runDuration", 5},
          {"runRechargeSpeed", 1},
          {"runStartFromMinimum", 1},
          {"wildMonSpeed", 400},
          {"solariumPrice", 500},
          {"nameChangePrice", 1000},
          {"totalEvoAmount", 0},
          {"afkTime", 60},
          {"logoutTime", 300},
          {"maxDailyJobsAmount", 3},
          {"actorDuelistSpeed", 200},
          {"questIconVersion", 1}};
}

// ---- battle command menu ----
// What the battle's panel and command menu show: an "hp" and an "en" health
// item, item 303 (a health item the Bag does not offer) and the two catch
// items; an attack of every `effect_data` kind the damage preview reads; and
// species 5 with hidden energy (ability 12).
void addBattleMenuCases(World& world) {
  world.addItem(15, "Catcher", "catch").addItem(260, "Pro Catcher", "catch");
  world.addItem(40, "Tonic", "health").addItem(41, "Spark Drink", "health").addItem(303, "Elixir", "health");
  world.table("catalogItem")["40"]["custom_data"] = {{"type", "hp"}};
  world.table("catalogItem")["41"]["custom_data"] = {{"type", "en"}};
  world.table("catalogItem")["303"]["custom_data"] = {{"type", "hp"}};
  const std::pair<const char*, Json> kinds[] = {
      {"Hoard", {{"multihit", "hoard"}}},
      {"Stash", {{"reserves", 3}}},
      {"Surge", {{"enToDmg", true}}},
      {"Scorch", {{"heat", {{"cost", 10}}}}},
      {"Ambush", {{"sneak", 15}}},
      {"Snare", {{"trappedbonus", 10}}},
      {"Rally", {{"raise", true}}},
      {"Cube", {{"cubic", 12}}},
      {"Zap", {{"electrified", {{"power", 4}}}}},
  };
  int id = 7;
  for (const auto& [name, effect] : kinds) {
    world.addAttack(id, name, id == 9 ? 0 : 30);
    world.table("catalogAttack")[key(id++)]["effect_data"] = effect;
  }
  world.table("catalogEvo")["5"]["ability"] = 12;
  world.table("catalogAbility")["12"] = {{"ability_id", 12},
                                         {"ability_name", localized("Veil")},
                                         {"description", localized("Hides its energy.")}};
}

// ---- attack choreographies ----
// The fixture attacks' animations: one of every choreography group (approach,
// impact, nudge, charged, multi-hit, own motion, status from the attacker, from
// the target and of its own logic), and attack 16 with a name outside them.
void addAttackAnimations(World& world) {
  const std::pair<int, const char*> animations[] = {
      {1, "dash"},   {2, "spark"},       {3, "watershuriken"},    {4, "firesneeze"},
      {5, "bite"},   {6, "horndrill"},   {7, "pecking"},          {8, "reserves"},
      {9, "growth"}, {10, "inferno"},    {11, "sneakattack"},     {12, "wrap"},
      {13, "howl"},  {14, "cubicsmash"}, {15, "lightningstrike"}, {16, "tacticalwithdrawal"}};
  world.addAttack(16, "Withdraw", 0);
  for (const auto& [id, animation] : animations)
    world.table("catalogAttack")[key(id)]["animation"] = animation;
}

// ---- attack preview ----
// The preview's mock foe, species 18 with its own pictures; an attack of
// three hits and one that hoards.
void addAttackPreviewCases(World& world) {
  world.addEvo(18, "Sproutle", {1});
  world.addAttack(900, "Flurry", 20).addAttack(901, "Stockpile", 25);
  Json& attacks = world.table("catalogAttack");
  attacks["900"]["effect_data"] = {{"multihit", 3}};
  attacks["900"]["animation"] = "pecking";
  attacks["901"]["effect_data"] = {{"hoard", 1}};
  attacks["901"]["animation"] = "devour";
}

}  // namespace

World& World::withSixAttacks() {
  userData["partyRes"][0]["attack_pool"] = {1, 900, 7, 901, 16, 2};
  return *this;
}

const std::vector<std::string>& World::storedTables() {
  static const std::vector<std::string> names = {
      "mapList",       "transitions",    "encounterMap",        "mapParts",     "catalogAudio",
      "catalogSprite", "catalogItem",    "catalogQuest",        "catalogState", "catalogEvo",
      "catalogAttack", "catalogAbility", "catalogCustomization"};
  return names;
}

World World::standard() {
  World world;
  for (const auto& name : storedTables()) world.tables[name] = Json::object();
  world.gameExtras = standardExtras();
  world.userData = standardPlayer();
  world.addAttack(1, "Tackle", 40).addAttack(2, "Spark", 50).addAttack(3, "Splash", 45);
  world.addAttack(4, "Ember", 45).addAttack(5, "Bite", 55).addAttack(6, "Dash", 35);
  world.addEvo(1, "Voltik", {1, 2}).addEvo(2, "Aquor", {1, 3}).addEvo(3, "Pyrel", {1});
  // Species 4, the fixture's wild evo on map 1, wears the wild evo's sprite 104.
  world.addEvo(4, "Pyrox", {1, 4}).addEvo(5, "Pyrador", {4, 5});
  world.addEvoLine({1, 2}).addEvoLine({3, 4, 5});
  world.table("catalogEvo")["1"]["variations"] = {201};
  world.addItem(1, "Potion", "heal")
      .addItem(16, "D-Aroz", "currency")
      .addItem(17, "Roduv", "currency")
      .addItem(407, "D-Ivuz", "currency")
      .addItem(90, "Egg", "egg")
      .addItem(249, "Essence", "material");
  world.addCustomizationPart(301, "hair")
      .addCustomizationPart(302, "clothes")
      .addCustomizationPart(303, "hat");
  world.addAudio(1, "town").addAudio(2, "route").addAudio(3, "battle").addAudio(4, "steam", "sound", "world");
  useGeneratedAudio(world);
  world.addSprite(101, 32, 32).addSprite(102, 32, 32).addSprite(103, 32, 32);
  world.addMirrorSprite(150, 32, 48);
  // The surf boards of colours 1 to 4.
  world.addSprite(572, 48, 48).addSprite(949, 48, 48).addSprite(950, 48, 48).addSprite(951, 48, 48);
  addActorSprites(world);
  // The XP boost lasts an hour; species 2 and 3 have abilities of their own.
  world.addItem(287, "XP Boost", "boost");
  world.table("catalogItem")["287"]["custom_data"] = {{"time", 3600}};
  world.table("catalogAbility")["2"] = {{"ability_id", 2},
                                        {"ability_name", localized("Torrent")},
                                        {"description", localized("Its attacks flow on when it is hurt, and "
                                                                  "the water it calls keeps rising for as "
                                                                  "long as the duel lasts.")}};
  world.table("catalogAbility")["3"] = {
      {"ability_id", 3}, {"ability_name", localized("Blaze")}, {"description", localized("Burns brighter.")}};
  world.table("catalogEvo")["2"]["ability"] = 2;
  world.table("catalogEvo")["3"]["ability"] = 3;
  world.table("catalogState")["1"] = {{"state_id", 1}, {"state_name", localized("Poisoned")}};
  world.table("catalogAbility")["1"] = {{"ability_id", 1},
                                        {"ability_name", localized("Static")},
                                        {"description", localized("Sparks on contact.")}};
  world.table("catalogQuest")["1"] = {
      {"quest_id", 1}, {"quest_name", localized("First steps")}, {"states", {1}}};
  addBattleMenuCases(world);
  addAttackAnimations(world);
  addAttackPreviewCases(world);
  addStandardMaps(world);
  addBreedingCases(world);
  addGrowthCases(world);
  addItemRecords(world);
  addItemUseRecords(world);  // the recipes and the tiles without item uses (world_item_uses.cpp)
  addPediaAndCards(world);
  addNewPlayerParts(world);
  addShopRecords(world);      // the shops and the exchange (support/shop_fixture.h)
  addWardrobeRecords(world);  // the wearables and clothing shops (support/wardrobe_fixture.h)
  return world;
}

World& World::addEvo(int id, const std::string& name, std::vector<int> attacks) {
  table("catalogEvo")[key(id)] = {{"evo_id", id},
                                  {"evo_name", name},
                                  {"sprite_id", 100 + id},
                                  {"evo_type", {typeOf(id)}},
                                  {"short", name.substr(0, 3)},
                                  {"ability", 1},
                                  {"evo_forms", {id}},
                                  {"evo_slots", Json::array()},
                                  {"evo_index", id},
                                  {"egg_id", 90},
                                  {"description", localized(name + " lives in the fixture world.")},
                                  {"height", 0.5},
                                  {"weight", 8},
                                  {"base_hp", 40},
                                  {"attacks", std::move(attacks)}};
  gameExtras["totalEvoAmount"] = table("catalogEvo").size();
  return *this;
}

World& World::addEvoLine(const std::vector<int>& forms) {
  for (size_t i = 0; i < forms.size(); ++i) {
    Json& entry = table("catalogEvo")[key(forms[i])];
    entry["evo_forms"] = forms;
    if (i + 1 < forms.size()) entry["evo_at"] = i == 0 ? 6 : 10;
  }
  return *this;
}

World& World::addAttack(int id, const std::string& name, int damage) {
  table("catalogAttack")[key(id)] = {{"attack_id", id},
                                     {"attack_name", localized(name)},
                                     {"description", localized(name + " strikes.")},
                                     {"atk_type", typeOf(id)},
                                     {"dmg", damage},
                                     {"en_cost", 10 + 5 * (id % 3)},
                                     {"animation", "bite"},
                                     {"effect_data", Json::object()}};
  return *this;
}

World& World::addItem(int id, const std::string& name, const std::string& category) {
  table("catalogItem")[key(id)] = {{"item_id", id},
                                   {"item_name", name},
                                   {"category", category},
                                   {"price", 100},
                                   {"custom_data", Json::object()}};
  return *this;
}

World& World::addCustomizationPart(int id, const std::string& type) {
  table("catalogCustomization")[key(id)] = {
      {"part_id", id}, {"customization_id", id}, {"type", type},  {"category", type},
      {"ver", 1},      {"top", false},           {"back", false}, {"cutoffhair", false}};
  return *this;
}

World& World::addAudio(int id, const std::string& name, const std::string& type,
                       const std::string& category) {
  table("catalogAudio")[key(id)] = {
      {"audio_id", id}, {"audio_name", name}, {"audio_type", type}, {"sub_category", category}, {"ver", 1}};
  return *this;
}

World& World::addSprite(int id, int width, int height) {
  table("catalogSprite")[key(id)] = {{"sprite_id", id},
                                     {"ver", 1},
                                     {"sprite_width", width},
                                     {"sprite_height", height},
                                     {"box_coordinates", spriteBoxes(width, height)},
                                     {"animation_sequence", spriteSequences()}};
  return *this;
}

World& World::addSequence(int spriteId, const std::string& name, const std::vector<int>& frames, int time,
                          int loopCount) {
  Json sequence = {{"name", name}, {"frames", frames}, {"time", time}};
  if (loopCount > 0) sequence["loopCount"] = loopCount;
  table("catalogSprite")[key(spriteId)]["animation_sequence"].push_back(std::move(sequence));
  return *this;
}

World& World::addMirrorSprite(int id, int width, int height) {
  addSprite(id, width, height);
  Json& entry = table("catalogSprite")[key(id)];
  entry["actor_type"] = "object";
  entry["glass"] = true;  // the fixture's own mark: its sheet is drawn as glass
  return *this;
}

Json& World::table(std::string_view name) {
  return tables[std::string(name)];
}

Json World::tableCopy(std::string_view name) const {
  const Json* found = json::find(tables, name);
  return found != nullptr ? *found : Json::object();
}

Json World::joinReply(const Json& heldVersions, const Json& currentTime) const {
  Json gameData = gameExtras;
  gameData["assetVersions"] = Json::object();
  for (const auto& name : storedTables()) {
    if (json::getInt(heldVersions, name, 0) >= tableVersion) continue;
    gameData[name] = tables.value(name, Json::object());
    gameData["assetVersions"][name] = tableVersion;
  }
  return {{"action", "join"},
          {"currentTime", currentTime},
          {"userData", userData},
          {"gameData", std::move(gameData)}};
}

Json serverTime(long long timestamp) {
  const std::time_t seconds = static_cast<std::time_t>(timestamp);
  std::tm parts{};
  gmtime_r(&seconds, &parts);
  const auto twoDigits = [](int n) { return (n < 10 ? "0" : "") + std::to_string(n); };
  return {{"h", parts.tm_hour},
          {"hours", twoDigits(parts.tm_hour)},
          {"minutes", twoDigits(parts.tm_min)},
          {"timestamp", timestamp}};
}

}  // namespace support
