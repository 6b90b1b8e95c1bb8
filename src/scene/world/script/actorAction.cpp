// The script runner: the start request, the four pushes of a running script
// on the game link, the dispatch of a step by its kind, the lead's one
// answer per step and the player's release at the end.
#include "scene/world/script/actorAction.h"

#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "data/data.h"
#include "module/hooks.h"
#include "module/net/client.h"
#include "module/net/client_pushes.h"
#include "module/net/socket_manager.h"
#include "platform/console.h"
#include "platform/timer.h"
#include "scene/world/actor/actor.h"
#include "scene/world/actor/actor_follow.h"
#include "scene/world/actor/actor_registry.h"
#include "scene/world/actor/actor_wander.h"
#include "scene/world/actor/interactionBubbles.h"
#include "scene/world/hud/hud.h"
#include "scene/world/jail.h"
#include "scene/world/map/checker.h"
#include "scene/world/script/dialog_step.h"
#include "scene/world/script/scene_steps.h"
#include "scene/world/script/script_fields.h"
#include "scene/world/script/waypoint_step.h"
#include "scene/world/surf_game.h"

namespace actorAction {
namespace {

using script_fields::fieldOf;

namespace console = platform::console;

// The delay is one millisecond, so the answer to an unknown step leaves from a timer callback and
// not from inside the push handler.
constexpr double unknownStepAnswerMs = 1;

// Set by a map change step and used up by the next release of a held player, which then starts the
// saved character instead of freeing the player.
bool triggerAfterMapChange = false;

// Always text, and empty when the player's data has no id. `StepAnswer::lead` compares it as text,
// `onActorActionStart` as a number.
std::string ownUserId() {
  return json::asString(fieldOf(json::getObject(data().playerData, "localization"), "user_id")).value_or("");
}

// An id as the server names it: a number when it reads as one.
Json idValue(const Json& id) {
  if (const auto number = json::asInteger(id)) return *number;
  return id;
}

// What `startAction` reads of a character or of a trigger area's record.
struct Owner {
  // A null in any of these fields means "not given", and `putPresent` then leaves the matching key
  // out of the request.
  Json npcNum;
  Json stateId;
  Json doStop;
  Json lastCheckDirection;
};

// Characters are tried before trigger areas. A reference to neither gives an owner of nulls, for
// which `startAction` still stops the player and sends a request without an actor id.
Owner ownerOf(const TileReference& reference) {
  if (auto* figure = dynamic_cast<actor*>(reference.actor())) {
    return {.npcNum = idValue(figure->npcNum),
            .stateId = figure->stateId ? Json(*figure->stateId) : Json(),
            .doStop = figure->doStop,
            .lastCheckDirection = figure->lastCheckDirection ? Json(*figure->lastCheckDirection) : Json()};
  }
  if (TileTrigger* trigger = reference.trigger()) {
    const Json& record = trigger->record;
    return {.npcNum = idValue(fieldOf(record, "npcNum")),
            .stateId = fieldOf(record, "stateId"),
            .doStop = fieldOf(record, "doStop"),
            .lastCheckDirection = fieldOf(record, "lastCheckDirection")};
  }
  return {};
}

void closePlayerBubble() {
  actor* player = actor_registry::player();
  textboxClass* bubble = player != nullptr && player->overhead ? player->overhead->textbox.get() : nullptr;
  // The bubble is hidden only while it can be seen. The player, its overhead and the bubble's
  // group may each be missing, and then nothing happens.
  const platform::Group* shown = bubble != nullptr ? bubble->group.get() : nullptr;
  if (shown != nullptr && shown->alpha > 0) bubble->hideBox({}, true);
}

// Without a game link the message is dropped silently; nothing queues it for later.
void send(Json message) {
  if (const auto& link = client::socket()) link->send(message);
}

// Fields with a value only.
void putPresent(Json& message, std::string_view key, const Json& value) {
  if (!value.is_null()) message[std::string(key)] = value;
}

// ---- the pushes ----

void onActorActionStart(Json& push) {
  const auto map = mapIdOf(fieldOf(push, "mapId"));
  const auto id = json::asInteger(fieldOf(push, "actorId"));
  // Both the map and the actor id must read as numbers and lead to a character. Otherwise the
  // whole push is ignored, including its `stopMove`.
  auto* figure = map && id ? dynamic_cast<actor*>(data().actors.character(*map, *id)) : nullptr;
  if (figure == nullptr) return;
  if (platform::Sprite* marker = figure->overhead ? figure->overhead->actionSprite.get() : nullptr;
      marker != nullptr && marker->isVisible)
    marker->isVisible = false;
  const auto facing = json::asInteger(fieldOf(push, "actorTurnToDirection"));
  // Directions run from 1 to 4, and other values are ignored. A character already facing that way,
  // or one without a display group, is not turned.
  if (facing && *facing >= 1 && *facing <= 4 && figure->group() != nullptr && figure->direction != *facing) {
    figure->turn(static_cast<int>(*facing));
    figure->stopMove();
  }
  // The two ids are compared as numbers, and both must read as one. Only the client that leads the
  // script stops its player; the watchers' players walk on.
  const auto lead = json::asNumber(fieldOf(push, "lead"));
  const auto own = json::asNumber(Json(ownUserId()));
  if (json::getBool(push, "stopMove") && lead && own && *lead == *own) stopPlayer();
}

// The timer holds a copy of the answer, but copies share one state, so a reply sent through
// another copy in the meantime makes this one do nothing.
void answerLater(const StepAnswer& answer) {
  platform::timer::performWithDelay(unknownStepAnswerMs, [answer](const platform::TimerEvent&) { answer(); });
}

// A kind another module runs; until it does, the step waits unanswered.
void viaSlot(const std::function<void(const ScriptStep&)>& slot, const ScriptStep& step) {
  if (slot) return slot(step);
  console::print("Not available yet: the script step \"" + json::getString(step.step, "action") + "\"");
}

// Without a true `stop` the step goes through `releasePlayer` and its checks, so a player who is
// not held is left as is.
void freePlayerStep(const ScriptStep& step) {
  if (!json::getBool(step.step, "stop")) return releasePlayer();
  stopPlayer();
}

using StepRunner = void (*)(const ScriptStep&);

// The table is built once, on the first call. The slot entries look up `scriptSlots()` each time
// they run, so a slot filled after the table was built is still used.
const std::map<std::string, StepRunner, std::less<>>& stepKinds() {
  static const std::map<std::string, StepRunner, std::less<>> kinds = {
      {"dialog", dialog_step::run},
      {"waypoints", waypoint_step::run},
      {"inventoryManager", [](const ScriptStep& s) { viaSlot(scriptSlots().inventoryManager, s); }},
      {"giveZantroc", [](const ScriptStep& s) { viaSlot(scriptSlots().giveZantroc, s); }},
      {"specialNpc", [](const ScriptStep& s) { viaSlot(scriptSlots().runSpecialNpc, s); }},
      {"manageQuest", [](const ScriptStep& s) { viaSlot(scriptSlots().manageQuest, s); }},
      {"searchOnlineDuel", [](const ScriptStep& s) { viaSlot(scriptSlots().searchOnlineDuel, s); }},
      {"manageEvent", scene_steps::manageEvent},
      {"manageOnline", scene_steps::manageOnline},
      {"floorChange", scene_steps::floorChange},
      {"removeNpc", scene_steps::removeNpc},
      {"sceneManager", scene_steps::sceneManager},
      {"moveCamOn", scene_steps::moveCamOn},
      {"startAnimation", scene_steps::startAnimation},
      {"showHideActor", scene_steps::showHideActor},
      {"followUnfollowPlayer", scene_steps::followUnfollowPlayer},
      {"manageAudio", scene_steps::manageAudio},
      {"freePlayer", freePlayerStep},
      {"freeOrStopPlayer", [](const ScriptStep&) { releasePlayer(); }},
  };
  return kinds;
}

// Only the first entry of `actionList` is run. An empty list gives an empty step, whose kind
// matches nothing in the table, so it ends in the delayed answer below.
void onActorAction(Json& push) {
  const std::vector<Json> steps = json::asList(fieldOf(push, "actionList"));
  data().startActionTriggered = false;
  // The step carries a copy of its push, so handlers can still read fields such as `actorId` or
  // `globalDialog`. A push without a readable map id gives map 0.
  ScriptStep step{.step = steps.empty() ? Json::object() : steps.front(),
                  .push = push,
                  .mapId = mapIdOf(fieldOf(push, "mapId")).value_or(0),
                  .answer = StepAnswer(fieldOf(push, "lead"), fieldOf(push, "actionId"))};
  const std::string kind = json::getString(step.step, "action");
  const auto& kinds = stepKinds();
  if (const auto found = kinds.find(kind); found != kinds.end()) return found->second(step);
  // An unknown kind is answered so that the script does not wait on this client. A known kind
  // whose slot is empty differs: `viaSlot` prints a line and sends no answer.
  console::print("Script step of an unknown kind \"" + kind + "\": answered");
  answerLater(step.answer);
}

void onActorActionEnd(Json& push) {
  Data& d = data();
  // The recharge count is taken only when it is a number; otherwise the stored one stays and the
  // display is not redrawn.
  if (const Json* recharges = json::find(push, "recharges"); recharges != nullptr && recharges->is_number()) {
    Json& misc = d.playerData["misc"];
    // `misc` is made an object before a key is written into it, as the player's data may lack it
    // or hold another kind of value there.
    if (!misc.is_object()) misc = Json::object();
    misc["recharges"] = *recharges;
    if (d.headUpDisplay) d.headUpDisplay->updateRechargeDisplay();
  }
  // `doNotFreePlayer` blocks only the plain release. A saved character or a surf game is checked
  // first and goes ahead even when it is true.
  releasePlayer(json::getBool(push, "doNotFreePlayer"));
}

// Either sign is enough: the avatar's stop flag or a HUD at alpha exactly 0. A half-faded HUD
// alone does not count, and the HUD decides by itself while there is no avatar.
bool playerHeld() {
  const actor* player = actor_registry::player();
  if (player != nullptr && player->stop) return true;
  const auto* shown = dynamic_cast<const hud*>(data().headUpDisplay.get());
  const platform::Group* group = shown != nullptr ? shown->group.get() : nullptr;
  return group != nullptr && group->alpha == 0;
}

// The character (or trigger area) saved by a map change step, on the
// player's map; false when it is not there.
bool startSavedCharacter() {
  Json& misc = data().playerData["misc"];
  if (!misc.is_object()) misc = Json::object();
  // The saved id is copied before the field is overwritten with "none". The field is reset before
  // the search, so a character that is not found is not tried again at a later release.
  const Json saved = fieldOf(misc, "trigger_npc");
  misc["trigger_npc"] = "none";
  const auto map = playerMap();
  const auto owner = map ? jail::findCharacterOrTrigger(*map, saved) : std::nullopt;
  if (!owner) return false;
  // The state id goes out twice, as the owner's own `stateId` and as `triggerNpcStateId`, which
  // marks the start as a continuation after a map change.
  const Json stateId = ownerOf(*owner).stateId;
  startAction(*owner, {.triggerNpcStateId = json::asInteger(stateId)});
  return true;
}

}  // namespace

// ---- the answer ----

StepAnswer::StepAnswer(Json lead, Json actionId)
    : state(std::make_shared<State>(State{.lead = std::move(lead), .actionId = std::move(actionId)})) {}

// With a sender set, `lead()` is true on every client and the reply goes to the sender instead of
// the game link.
StepAnswer::StepAnswer(Sender sender) : state(std::make_shared<State>(State{.sender = std::move(sender)})) {}

// A default-built answer has no state and is never the lead, so calling it does nothing.
bool StepAnswer::lead() const {
  return state && (state->sender || json::asString(state->lead).value_or("") == ownUserId());
}

// This can be const because the `sent` flag lives in the shared state, which all copies see. A
// client that is not the lead returns before the flag is set.
void StepAnswer::operator()(const Json& dialogData, const Json& toBranch) const {
  if (!state || state->sent || !lead()) return;
  // Marked before anything is sent, so a sender that calls the answer again from within finds it
  // used.
  state->sent = true;
  if (state->sender) return state->sender(dialogData, toBranch);
  // A plain answer to action 7 holds only `action`, `space` and `actionId` 7. An empty object as
  // `dialogData` is not null and is therefore sent.
  Json message = {{"action", "actorAction"}, {"space", "actor"}};
  putPresent(message, "actionId", state->actionId);
  putPresent(message, "dialogData", dialogData);
  putPresent(message, "toBranch", toBranch);
  send(std::move(message));
}

// One set of slots for the whole program, built on first use, so modules can fill it in any order.
ScriptSlots& scriptSlots() {
  static ScriptSlots slots;
  return slots;
}

// ---- starting ----

void startAction(const TileReference& reference, const StartOptions& options) {
  const Owner owner = ownerOf(reference);
  closePlayerBubble();
  // Only a literal false lets the player keep walking. A missing `doStop` is null, which differs
  // from false, so the player is stopped.
  if (owner.doStop != Json(false)) {
    if (data().headUpDisplay) data().headUpDisplay->manageRun("walk");
    stopPlayer();
  }
  Json message = {{"action", "startAction"}, {"space", "actor"}};
  putPresent(message, "actorId", owner.npcNum);
  putPresent(message, "stateId", owner.stateId);
  putPresent(message, "direction", owner.lastCheckDirection);
  putPresent(message, "triggerNpcStateId",
             options.triggerNpcStateId ? Json(*options.triggerNpcStateId) : Json());
  // Null values drop out of the message. For character 12 on map 3 with nothing else known, it
  // carries `action`, `space`, `actorId` 12 and `mapId` 3.
  putPresent(message, "mapId", playerMap() ? Json(*playerMap()) : Json());
  putPresent(message, "interactionType",
             options.interactionType.empty() ? Json() : Json(options.interactionType));
  putPresent(message, "pageNum", options.pageNum ? Json(*options.pageNum) : Json());
  send(std::move(message));
}

// The avatar's flag makes `playerHeld` true at once, whatever the HUD's alpha, so a later release
// is not skipped. HUD, avatar and follower are each optional.
void stopPlayer() {
  Data& d = data();
  if (d.headUpDisplay) d.headUpDisplay->fade("out");
  d.movement = Data::movementStop;
  if (actor* player = actor_registry::player()) player->stop = true;
  if (actor* follower = actor_registry::of(d.actors.follower)) {
    follower->stopMove();
    actor_follow::follow(*follower, "stop");
  }
}

void initActorActionSocketFunctions() {
  // A script saved for after a map change ended with the link it ran on.
  triggerAfterMapChange = false;
  // The handlers are set on the current link's function list, so this has to run again for each
  // new link. The flag above is cleared even when there is no link.
  const auto& link = client::socket();
  if (!link) return;
  link->functionList().set("actorAction", onActorAction);
  link->functionList().set("textBoxRemove", dialog_step::textBoxRemove);
  link->functionList().set("actorActionStart", onActorActionStart);
  link->functionList().set("actorActionEnd", onActorActionEnd);
}

// ---- the end ----

void setTriggerAfterMapChange() {
  // Only the flag is kept here. Which character to start is read from `misc.trigger_npc` at the
  // release.
  triggerAfterMapChange = true;
}

// The order of the checks decides the outcome: a saved character comes first, then a running surf
// game, and only then the plain release.
void releasePlayer(bool doNotFreePlayer) {
  // A player who is not held returns before the flag is touched, so a pending saved character
  // waits for the next release.
  if (!playerHeld()) return;
  if (triggerAfterMapChange) {
    // Cleared before the start, because the new script ends in a release of its own, which must
    // not look for a saved character again.
    triggerAfterMapChange = false;
    // When the saved character is not on the map, no script will follow to free the player, so it
    // is freed here regardless of `doNotFreePlayer`.
    if (!startSavedCharacter()) client_pushes::releasePlayer();
    return;
  }
  if (actor* player = actor_registry::player(); player != nullptr && player->surfMiniGame)
    return surf_game::surfMove(*player, "start");
  if (!doNotFreePlayer) client_pushes::releasePlayer();
}

// A character is only hidden and stays in its registry, while an event trigger is taken off its
// tiles and destroyed. Other kinds of trigger are left alone.
void withdrawScriptActor(const TileReference& target, bool forever) {
  if (auto* figure = dynamic_cast<actor*>(target.actor())) {
    if (forever) figure->available = false;
    return figure->hide();
  }
  auto* trigger = dynamic_cast<EventTrigger*>(target.trigger());
  if (trigger == nullptr) return;
  if (forever) trigger->record["available"] = false;
  Data& d = data();
  // The tile list is cleared while the trigger still exists, since `target` refers to it and its
  // own cell list says where it lies.
  for (const TileCell& cell : trigger->currentTile) d.tileList.remove(cell, target);
  trigger->currentTile.clear();
  const auto map = mapIdOf(fieldOf(trigger->record, "mapId"));
  const auto id = json::asInteger(fieldOf(trigger->record, "npcNum"));
  const auto onMap = map ? d.trigger.find(*map) : d.trigger.end();
  if (onMap == d.trigger.end() || !id) return;
  // Taken out of the table before it goes, so that nothing reads it half removed.
  const auto found = onMap->second.find(*id);
  // The entry is erased only if it holds this very trigger; another one registered under the same
  // number stays.
  if (found == onMap->second.end() || found->second.get() != trigger) return;
  // `gone` keeps the trigger alive until the function returns, after its entry has been erased.
  const std::unique_ptr<EventTrigger> gone = std::move(found->second);
  onMap->second.erase(found);
}

// Names must match exactly, including case: "left" gives 2, "Left" gives null.
Json directionFromName(const Json& name) {
  static const std::map<std::string, Json, std::less<>> names = {{"down", 1},
                                                                 {"left", 2},
                                                                 {"up", 3},
                                                                 {"right", 4},
                                                                 {"remove", "remove"},
                                                                 {"removeForever", "removeForever"},
                                                                 {"pixelPerfect", "pixelPerfect"}};
  const std::string text = json::asString(name).value_or("");
  const auto found = names.find(text);
  return found != names.end() ? found->second : Json();
}

std::optional<MapId> playerMap() {
  // The avatar's own map wins over the one in the player's data, which serves while there is no
  // avatar or it has no map yet.
  if (const actor* player = actor_registry::player(); player != nullptr && player->mapId)
    return player->mapId;
  return mapIdOf(fieldOf(json::getObject(data().playerData, "localization"), "map_id"));
}

// "player" and "follower" ignore the map. "self" is looked up by the owner's id, so a null owner
// finds nobody, and a trigger area is never returned.
actor* namedActor(const Json& name, MapId map, const Json& owner) {
  Data& d = data();
  const std::string text = json::asString(name).value_or("");
  if (text == "player") return actor_registry::player();
  if (text == "follower") return actor_registry::of(d.actors.follower);
  const auto id = json::asInteger(text == "self" ? owner : name);
  return id ? dynamic_cast<actor*>(d.actors.character(map, *id)) : nullptr;
}

// Small lambdas adapt each caller's arguments to `StartOptions`. The checker passes none, the head
// buttons a type, and the jail a state id and a page.
void install() {
  checker::checkerSlots().startAction = [](const TileReference& occupant) { startAction(occupant); };
  interactionBubbles::interactionSlots().startAction = [](actor& target, const std::string& type) {
    startAction(&target, {.interactionType = type});
  };
  jail::jailSlots().startAction = [](const TileReference& owner, std::optional<long long> stateId,
                                     std::optional<long long> page) {
    startAction(owner, {.triggerNpcStateId = stateId, .pageNum = page});
  };
  hooks::slots().world.initActorActionSocketFunctions = initActorActionSocketFunctions;
}

}  // namespace actorAction
