#pragma once
// The game server's half of character scripts for the fixture world: on
// "startAction" it pushes the owner's steps one at a time, waits for the
// lead's "actorAction" where a step waits, and branches on its `answer` or
// `toBranch`; a watcher run pushes the same steps naming another lead.
#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/json.h"

namespace support {

class LinkServer;
class Peer;

// One pushed step of a fixture script.
struct ScriptNode {
  Json step = Json::object();  // one actionStepRecord
  bool waits = false;          // the server goes on only after the lead's answer
  // The answer (or branch) as text to the index of the node that follows;
  // an answer the table lacks goes on with the next node, an index past
  // the last ends the script.
  std::map<std::string, std::size_t> branches{};
  // What the server itself changes as it pushes the step (a payment).
  std::function<void()> onReached{};
};

struct FixtureScript {
  Json ownerMapId = 1;
  Json stateId = 1;
  std::vector<ScriptNode> nodes{};
  Json end = {{"action", "actorActionEnd"}};
  bool globalStream = true;
  bool globalDialog = false;
  bool stopMove = true;
};

class ScriptServer {
 public:
  // Handles "startAction" and "actorAction" on the game server; `leadId`
  // is the user the scripts' starter plays as.
  void install(LinkServer& game, Json leadId);
  void add(long long actorId, FixtureScript script) { scripts[actorId] = std::move(script); }
  // Pushes a script's steps to the peer as another user (`watcherLead`)
  // drives it: every step in order, none waited for, one per poll.
  void watch(Peer& peer, long long actorId, Json watcherLead);
  // Writes the next queued step of a watcher run.
  void poll();

  // The steps pushed so far, in order.
  const std::vector<Json>& pushed() const { return pushes; }
  // The lead's answers received, in order.
  const std::vector<Json>& answers() const { return received; }

 private:
  struct Run {
    long long actorId = 0;
    std::size_t node = 0;
    long long waitingFor = -1;  // the actionId the server waits to hear
    Json lead;
  };
  void start(Peer& peer, long long actorId, const Json& lead);
  // Pushes from the run's node on until a step waits or the script ends.
  void advance(Peer& peer, Run& run);
  Json stepPush(const Run& run, const ScriptNode& node);
  void onAnswer(Peer& peer, const Json& message);

  std::map<long long, FixtureScript> scripts;
  Json lead;
  std::optional<Run> running;
  long long nextActionId = 100;
  Peer* watcher = nullptr;
  std::vector<Json> watcherQueue;
  std::vector<Json> pushes;
  std::vector<Json> received;
};

// The fixture's script of the trigger area 40 of map 1: character 12 asks
// a question with two answers; "2" walks it along route 1 (waiting), puts
// the cover on and off and ends; "1" ends at once.
FixtureScript questionScript();

}  // namespace support
