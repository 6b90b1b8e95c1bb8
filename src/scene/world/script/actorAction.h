#pragma once
// The client's half of the server's scripts: the start request, the four
// pushes of a running script, the dispatch of each pushed step by its kind,
// the lead's answer and the player's release at the end.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "data/tileList.h"
#include "data/world_records.h"
#include "platform/json.h"

class actor;

namespace actorAction {

// The answer to one pushed step: sent by the lead only, and at most once,
// however many of the step's effects report their end.
class StepAnswer {
 public:
  using Sender = std::function<void(const Json& dialogData, const Json& toBranch)>;
  StepAnswer() = default;
  StepAnswer(Json lead, Json actionId);
  // An answer every client sends, through `sender` (still at most once).
  explicit StepAnswer(Sender sender);
  // Absent (null) values are left out of the message.
  void operator()(const Json& dialogData = nullptr, const Json& toBranch = nullptr) const;
  // Whether this client drives the script.
  bool lead() const;

 private:
  struct State {
    Json lead{};
    Json actionId{};
    Sender sender{};
    bool sent = false;
  };
  std::shared_ptr<State> state;
};

// One pushed step with what its push says about it.
struct ScriptStep {
  Json step = Json::object();  // the first entry of `actionList`
  Json push = Json::object();  // the "actorAction" push
  MapId mapId = 0;             // the owner's map
  StepAnswer answer{};
  bool lead() const { return answer.lead(); }
  bool globalStream() const { return json::getBool(push, "globalStream"); }
  // The answer without `dialogData` or `toBranch`, as a callback for a screen's close.
  std::function<void()> plainAnswer() const {
    return [reply = answer] { reply(); };
  }
};

// The step kinds that open screens, act in place, grant things, update jobs
// or search online duels; until their modules fill them a console line says
// so and the step is not answered.
struct ScriptSlots {
  std::function<void(const ScriptStep&)> runSpecialNpc;
  std::function<void(const ScriptStep&)> inventoryManager;
  std::function<void(const ScriptStep&)> giveZantroc;
  std::function<void(const ScriptStep&)> manageQuest;
  std::function<void(const ScriptStep&)> searchOnlineDuel;
};
ScriptSlots& scriptSlots();

struct StartOptions {
  std::optional<long long> triggerNpcStateId{};  // a character started again after a map change
  std::string interactionType{};                 // the head button that started it
  std::optional<long long> pageNum{};            // a ban arrival's page
};

// Starts the script of a character or trigger area: the player is stopped
// unless the owner's `doStop` is false, and "startAction" is sent.
void startAction(const TileReference& owner, const StartOptions& options = {});
// Installs the four script pushes on the current game link.
void initActorActionSocketFunctions();
// The end of a script: a saved character starts, surfing resumes, or the
// player is freed unless `doNotFreePlayer`. Nothing while the player is free.
void releasePlayer(bool doNotFreePlayer = false);
// Takes a character out of play (hidden) or a trigger area off the map;
// `forever` keeps it from coming back.
void withdrawScriptActor(const TileReference& target, bool forever);
// "down" 1, "left" 2, "up" 3, "right" 4; "remove", "removeForever" and
// "pixelPerfect" as they are; null for anything else.
Json directionFromName(const Json& name);
// A map change step saved a character to continue with.
void setTriggerAfterMapChange();
// The player stopped for a script: no input direction, the avatar held, the
// HUD faded out and the follower no longer following.
void stopPlayer();

// The player's current map.
std::optional<MapId> playerMap();
// An actor a step names: "player", "follower", "self" (the owner) or a
// character id on the map; nullptr when it is not there.
actor* namedActor(const Json& name, MapId map, const Json& owner);

// Fills the script slots of the checker, the head buttons, the jail and the
// start-up.
void install();

}  // namespace actorAction
