/*
 * Serves the pedia, research and title requests from a private copy of the player's records taken
 * at install, and the ID cards from the world itself. The handlers share that copy through one
 * shared pointer, which lives as long as they do. A claim looks its task up in the catalog,
 * compares it with the progress and marks it in the copy, so a repeated claim gets no answer while
 * the world's player stays unchanged.
 */
#include "support/pedia_server.h"

#include <algorithm>
#include <memory>

#include "support/link_server.h"
#include "support/world.h"

namespace support {
namespace {

struct PediaState {
  Json pedia;
  Json progress;
  Json completed;
  Json titles;
};

// The catalog is keyed by the evo id as text, and task ids are compared as text too. An unknown
// species or task gives null, which the claim handler takes as a refusal.
Json taskOf(const Json& catalog, const Json& evoId, const Json& taskId) {
  const Json* species = json::find(catalog, json::asString(evoId).value_or(""));
  for (const Json& task : json::getArray(species ? *species : Json(), "taskList"))
    if (json::asString(json::find(task, "task_id") ? task["task_id"] : Json()) == json::asString(taskId))
      return task;
  return Json();
}

}  // namespace

void installPediaServer(LinkServer& game, World& world) {
  const Json misc = json::getObject(world.player(), "misc");
  auto state =
      std::make_shared<PediaState>(PediaState{.pedia = json::getObject(world.player(), "pedia"),
                                              .progress = json::getObject(misc, "pedia_research_progress"),
                                              .completed = json::getObject(misc, "pedia_research_completed"),
                                              .titles = json::getArray(misc, "user_titles")});
  const Json catalog = world.table("catalogEvo");
  game.on("getUserPedia", [state](Peer& peer, const Json&) {
    peer.send({{"action", "getUserPedia"}, {"result", state->pedia}});
  });
  game.on("getPediaProgressData", [state](Peer& peer, const Json&) {
    peer.send({{"action", "getPediaProgressData"}, {"pediaProgressData", state->progress}});
  });
  // A claim of a task whose goal is reached and not yet claimed: it is marked
  // done and the progress comes with the reward; any other claim is ignored.
  game.on("claimPediaReward", [state, catalog](Peer& peer, const Json& message) {
    const Json evoId = json::find(message, "evoId") ? message["evoId"] : Json();
    const Json taskId = json::find(message, "taskId") ? message["taskId"] : Json();
    const Json task = taskOf(catalog, evoId, taskId);
    const std::string species = json::asString(evoId).value_or("");
    // Progress is counted per action and species in one flat key: an action named "catch" and evo
    // 3 give "catch3".
    const std::string key = json::getString(task, "needed_action") + species;
    // A reference into the shared state, so that the mark set below is still there for the next
    // claim.
    Json& done = state->completed[species];
    // Reaching the goal exactly is enough: with 5 needed, a progress of 5 passes and 4 is ignored.
    if (task.is_null() || json::getBool(done, json::asString(taskId).value_or("")) ||
        json::getInt(state->progress, key) < json::getInt(task, "needed_amount"))
      return;
    done[*json::asString(taskId)] = true;
    peer.send({{"action", "getPediaProgressData"},
               {"pediaProgressData", state->progress},
               {"rewardId", 17},
               {"rewardQuantity", 50},
               {"evoId", evoId},
               {"taskId", taskId}});
  });
  game.on("getIdData", [&world](Peer& peer, const Json& message) {
    // The card is asked from the world at each request, so later changes there show up, unlike in
    // the copied records.
    peer.send({{"action", "getIdData"},
               {"result", world.idData(json::find(message, "userId") ? message["userId"] : Json())}});
  });
  // An owned title is taken; any other is refused.
  game.on("updateUserTitle", [state](Peer& peer, const Json& message) {
    const Json titleId = json::find(message, "titleId") ? message["titleId"] : Json();
    const bool owned = std::any_of(state->titles.begin(), state->titles.end(), [&](const Json& title) {
      return json::asString(title) == json::asString(titleId);
    });
    // The answer is all that happens: the chosen title is not stored.
    peer.send(owned ? Json{{"action", "updateUserTitle"}, {"titleId", titleId}}
                    : Json{{"action", "updateUserTitle"}, {"fail", true}});
  });
}

}  // namespace support
