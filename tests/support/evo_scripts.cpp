/*
 * Builds the evo screen scripts as lists of nodes and registers them with the script server. Each
 * node carries a "specialNpc" step and may map branch names to the index of the node that follows;
 * the choices here point past the list and so finish the script. The helpers nest: evo data goes
 * into a step, the step into a script, and addEvoScripts files it under its actor id.
 */
#include "support/evo_scripts.h"

#include <string>

namespace support {
namespace {

constexpr std::size_t end = 99;  // past the last node: the script ends

Json special(const std::string& type, const Json& fields) {
  Json step = {{"action", "specialNpc"}, {"actionType", type}};
  step.update(fields);
  return step;
}

// An evo the player does not own yet.
Json offeredEvo(int uniqueId, int evoId, int level) {
  // At level 5 the evo has 25 HP, none of it lost, and a `next_lvl` of 50; unique id 202 gives
  // public id 8202.
  return {
      {"unique_id", uniqueId},           {"evo_id", evoId},  {"lvl", level},          {"xp", 0},
      {"next_lvl", 10 * level},          {"hp", 20 + level}, {"hp_left", 20 + level}, {"attack_pool", {1, 2}},
      {"st_public_id", 8000 + uniqueId}, {"fertility", 5}};
}

FixtureScript oneStep(const Json& step, const std::map<std::string, std::size_t>& branches) {
  return {.nodes = {{.step = step, .waits = true, .branches = branches}}};
}

// The unique id is 200 + evoId, so offers of different evos never share one.
FixtureScript offer(const std::string& currency, int price, int evoId) {
  return oneStep(special("Show Duv Detail", {{"evoData", offeredEvo(200 + evoId, evoId, 5)},
                                             {"currency", currency},
                                             {"price", price},
                                             {"onSelectBranch", "take"}}),
                 {{"take", end}});
}

}  // namespace

void addEvoScripts(ScriptServer& scripts) {
  scripts.add(
      EvoScriptIds::chooseFirstEvo,
      oneStep(
          special("ChooseFirstEvo",
                  {{"starterEvoData", {offeredEvo(101, 1, 5), offeredEvo(102, 2, 5), offeredEvo(103, 3, 5)}},
                   {"hanniBranch", "hanni"},
                   {"calorBranch", "calor"},
                   {"amfibioBranch", "amfibio"},
                   {"cancel", "back"}}),
          {{"hanni", end}, {"calor", end}, {"amfibio", end}, {"back", end}}));
  scripts.add(EvoScriptIds::freeOffer, offer("Free", 0, 2));
  scripts.add(EvoScriptIds::roduvOffer, offer("Roduv", 30, 3));
  scripts.add(EvoScriptIds::darozOffer, offer("D-Aroz", 100, 4));
  // Cancelling at node 0 follows "noEgg" to 99 and so skips node 1, which grants the egg.
  scripts.add(EvoScriptIds::breed,
              {.nodes = {{.step = special("BreedMenu", {{"onCancelBranch", "noEgg"}}),
                          .waits = true,
                          .branches = {{"noEgg", end}}},
                         {.step = special("BreedMenu", {{"onlyGrantEgg", true}}), .waits = true}}});
}

}  // namespace support
