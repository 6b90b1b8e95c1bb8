/*
 * Runs one character script at a time for the game server, as a small state machine driven by the
 * client's messages. "startAction" begins a run at its first node; steps then go out until one
 * waits, and the matching "actorAction" answer picks the next node and resumes. The run remembers
 * the id of the push it waits on, so an answer to another push leaves it alone. A watcher run is
 * separate: its steps are queued ahead and leave one per poll, though both kinds draw ids from one
 * counter and share one log.
 */
#include "support/script_server.h"

#include <utility>

#include "support/link_server.h"

namespace support {
namespace {

// The branch an answer names: the chosen answer's number, else `toBranch`.
std::string branchOf(const Json& answer) {
  const Json* dialog = json::find(answer, "dialogData");
  const Json* chosen = dialog != nullptr ? json::find(*dialog, "answer") : nullptr;
  if (chosen != nullptr) return json::asString(*chosen).value_or("");
  const Json* branch = json::find(answer, "toBranch");
  return branch != nullptr ? json::asString(*branch).value_or("") : "";
}

}  // namespace

void ScriptServer::install(LinkServer& game, Json leadId) {
  lead = std::move(leadId);
  game.on("startAction", [this](Peer& peer, const Json& message) {
    const auto id = json::asInteger(json::find(message, "actorId") ? message["actorId"] : Json());
    // The id is checked here because start looks the script up with at(), which throws for an
    // unknown one; such a request gets no reply.
    if (id && scripts.contains(*id)) start(peer, *id, lead);
  });
  game.on("actorAction", [this](Peer& peer, const Json& message) { onAnswer(peer, message); });
}

void ScriptServer::start(Peer& peer, long long actorId, const Json& leadId) {
  const FixtureScript& script = scripts.at(actorId);
  // A new start replaces a run still in progress, whose awaited answer then no longer matches.
  running = Run{.actorId = actorId, .lead = leadId};
  peer.send({{"action", "actorActionStart"},
             {"mapId", script.ownerMapId},
             {"actorId", actorId},
             {"stopMove", script.stopMove},
             {"lead", leadId}});
  advance(peer, *running);
}

Json ScriptServer::stepPush(const Run& run, const ScriptNode& node) {
  const FixtureScript& script = scripts.at(run.actorId);
  Json push = {{"action", "actorAction"},
               {"actorId", run.actorId},
               {"stateId", script.stateId},
               {"mapId", script.ownerMapId},
               {"lead", json::asString(run.lead).value_or("")},
               {"actionId", nextActionId++},
               {"globalStream", script.globalStream},
               {"globalDialog", script.globalDialog},
               {"actionList", Json::array({node.step})}};
  // Logged when built, so a watcher's steps count as pushed before poll sends them; start and end
  // messages are not logged.
  pushes.push_back(push);
  return push;
}

void ScriptServer::advance(Peer& peer, Run& run) {
  const FixtureScript& script = scripts.at(run.actorId);
  while (run.node < script.nodes.size()) {
    const ScriptNode& node = script.nodes[run.node];
    if (node.onReached) node.onReached();
    const Json push = stepPush(run, node);
    peer.send(push);
    if (node.waits) {
      // The node index stays on the waiting step, since onAnswer looks up the branches there.
      run.waitingFor = push["actionId"].get<long long>();
      return;
    }
    ++run.node;
  }
  peer.send(script.end);
  // The reset destroys the object `run` refers to, so nothing may use `run` after it.
  running.reset();
}

void ScriptServer::onAnswer(Peer& peer, const Json& message) {
  received.push_back(message);
  if (!running ||
      json::asInteger(json::find(message, "actionId") ? message["actionId"] : Json()) != running->waitingFor)
    return;  // a repeated or stray answer changes nothing
  const ScriptNode& node = scripts.at(running->actorId).nodes[running->node];
  const auto branch = node.branches.find(branchOf(message));
  // In questionScript "1" leads to index 4, past nodes 0 to 3, so advance sends the end; "2" has
  // no entry and goes on to node 1.
  running->node = branch != node.branches.end() ? branch->second : running->node + 1;
  running->waitingFor = -1;
  advance(peer, *running);
}

void ScriptServer::watch(Peer& peer, long long actorId, Json watcherLead) {
  const FixtureScript& script = scripts.at(actorId);
  const Run run{.actorId = actorId, .lead = std::move(watcherLead)};
  // The pointer is kept, so the peer must live until the queue has drained.
  watcher = &peer;
  // Only the messages are built: onReached is not called and no branch is taken.
  for (const ScriptNode& node : script.nodes) watcherQueue.push_back(stepPush(run, node));
  watcherQueue.push_back(script.end);
}

void ScriptServer::poll() {
  if (watcher == nullptr || watcherQueue.empty()) return;
  watcher->send(watcherQueue.front());
  watcherQueue.erase(watcherQueue.begin());
}

FixtureScript questionScript() {
  const Json question = {{"action", "dialog"},
                         {"index", 12},
                         {"direction", ""},
                         {"name", "Ivo"},
                         {"dialog", {{"EN-US", "Which way, <username></username>?"}, {"DE", "Welcher Weg?"}}},
                         {"answer", {"North", "South"}}};
  const Json walk = {{"action", "waypoints"},
                     {"waypoints",
                      {{"actions", Json::array({{{"npcNum", 12},
                                                 {"waypointNum", 1},
                                                 {"speed", 200},
                                                 {"wait", true},
                                                 {"finishDirection", "down"}}})}}}};
  return {.nodes = {{.step = question, .waits = true, .branches = {{"1", 4}}},
                    {.step = walk, .waits = true},
                    {.step = {{"action", "sceneManager"}, {"fade", "in"}}, .waits = true},
                    {.step = {{"action", "sceneManager"}, {"fade", "out"}}, .waits = true}}};
}

}  // namespace support
