// The fixture world's pedia and ID cards: species numbered 9 and 1000 beside
// 1, 2 and 5, a title sent as JSON text, research chains with progress, the
// player's titles, and the card records of the player and of others.
#include "support/world.h"

namespace support {
namespace {

Json task(int taskId, int level, const char* action, int goal, int rewardId, const char* title) {
  return {
      {"task_id", taskId},
      {"lvl", level},
      {"title", {{"EN-US", title}}},
      {"description", {{"EN-US", std::string(title) + ": keep at it with this species to earn the reward."}}},
      {"reward_id", rewardId},
      {"reward_quantity", 50},
      {"needed_action", action},
      {"needed_amount", goal}};
}

// Chain A of three levels (the first done, the second reached) and chain B of one.
Json researchChains() {
  return Json::array({task(91, 1, "catch", 1, 16, "First catch"),
                      task(92, 2, "defeat", 10, 17, "Ten duels won"),
                      task(93, 3, "defeat", 25, 17, "A seasoned duelist with a very long title"),
                      task(94, 1, "walk", 3, 16, "Three walks")});
}

Json titleEntry(int id, const char* text) {
  return {{"title_id", id}, {"title_text", text}};
}

// The avatar of the second player, flat as a card record carries it.
Json aliceLook() {
  return {{"gender", "female"},
          {"body_type", 1},
          {"skin_color", 3},
          {"mimic", 2},
          {"eye_color_left", 2},
          {"eye_color_right", 2},
          {"hair", 301},
          {"hair_color", "red"},
          {"clothes", 302},
          {"hat", 0},
          {"facialhair", 0},
          {"makeup", 0},
          {"accessoires", Json::array()}};
}

}  // namespace

void addPediaAndCards(World& world) {
  world.addEvo(9, "Glimmer", {1, 2}).addEvo(1000, "Omegon", {4, 5});
  Json& glimmer = world.table("catalogEvo")["9"];
  glimmer["sprite_id"] = 102;
  glimmer["evo_type"] = {"electric", "water"};
  glimmer["evo_title"] = R"({"EN-US": "Spark of the tide", "DE": "Funke der Flut"})";
  glimmer["taskList"] = researchChains();
  Json& omegon = world.table("catalogEvo")["1000"];
  omegon["sprite_id"] = 105;
  omegon["evo_title"] = {{"EN-US", "The last one"}};
  world.table("catalogEvo")["1"]["evo_title"] = {{"EN-US", "Spark pup"}};
  world.extras()["totalEvoAmount"] = 151;
  // The badge on the cards of players who own one.
  world.addItem(363, "League badge", "badge");
  Json& titles = world.extras()["catalogUserTitle"];
  titles["1"] = titleEntry(1, "Newcomer");
  titles["2"] = titleEntry(2, "Trailblazer");
  titles["3"] = titleEntry(3, "Pedia Scholar");
  Json& player = world.player();
  player["pedia"] = {{"1", 1}, {"2", 1}, {"5", 1}, {"9", 2}, {"1000", 1}};
  player["misc"]["user_titles"] = {1, 2, 3};
  player["misc"]["pedia_research_progress"] = {{"defeat9", 12}, {"walk9", 1}};
  player["misc"]["pedia_research_completed"] = {{"9", {{"91", true}}}};
  player["customization"]["user_title_id"] = 1;
}

Json World::idData(const Json& userId) const {
  const std::string who = json::asString(userId).value_or("");
  const Json place = {
      {"map_id", 1}, {"user_x", 9}, {"user_y", 11}, {"last_outside_map", 1}, {"last_outside_transition", 0}};
  Json record;
  if (who == json::getString(json::getObject(userData, "misc"), "user_id")) {
    record = {{"user_id", 1001},       {"user_name", "Tester"},        {"favorite_id", 1},  {"prestige", 120},
              {"language", "EN-US"},   {"lastSeen", "Online"},         {"evo_caught", 12},  {"duels_won", 3},
              {"has_item_363", false}, {"showAddFriendButton", false}, {"user_title_id", 1}};
  } else if (who == "45") {
    record = aliceLook();
    record.update({{"user_id", 45},
                   {"user_name", "Alice"},
                   {"favorite_id", 2},
                   {"favorite_sprite_id", 102},
                   {"prestige", 2400},
                   {"server_id", "LIV01"},
                   {"language", "DE"},
                   {"lastSeen", "2 hours ago"},
                   {"evo_caught", 48},
                   {"duels_won", 97},
                   {"has_item_363", true},
                   {"showAddFriendButton", true},
                   {"user_title_id", 2}});
  } else {
    // A record with as little as a server may send: no name, title, language or server.
    record = {{"user_id", userId}, {"evo_caught", 0}, {"duels_won", 0}, {"lastSeen", "?"}};
  }
  record.update(place);
  return record;
}

}  // namespace support
