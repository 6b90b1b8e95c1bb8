// The duelist runner: the three pushes, the dispatch of a step by its kind
// with every client answering, the duelist's own dialog text and the
// conditions of "ifManager".
#include "scene/world/script/duelistAction.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "module/net/client.h"
#include "module/net/client_pushes.h"
#include "module/net/socket_manager.h"
#include "module/sound/music.h"
#include "module/textbox/textboxManager.h"
#include "module/textbox/textbox_slots.h"
#include "platform/console.h"
#include "platform/timer.h"
#include "scene/world/actor/actor.h"
#include "scene/world/actor/actor_registry.h"
#include "scene/world/script/actorAction.h"
#include "scene/world/script/scene_steps.h"
#include "scene/world/script/script_fields.h"

namespace duelistAction {
namespace {

using actorAction::ScriptStep;
using actorAction::StepAnswer;
using script_fields::fieldOf;
using script_fields::nonEmpty;
using script_fields::textOf;

// Delay before the answer of a step that has nothing to play, so the reply leaves from a timer and
// not from inside the push handler.
constexpr double idleAnswerMs = 1;
// The "timer" field counts in units of this many milliseconds: a value of 50 waits 500 ms.
constexpr double timerUnitMs = 10;
// Last slot searched for a species, counting from 1. A slot asked for by `partyIndex` is limited
// by the party's size instead.
constexpr long long partySlots = 5;

// A step together with the duelist its push names. `duelist` is null when the registry has no such
// actor, so a runner must check it before use.
struct DuelistStep {
  ScriptStep script;
  actor* duelist = nullptr;
};

// Gives null for an unknown map, an id that is no integer, a missing duelist or an entry that is
// not an `actor`. The pointer is borrowed from the registry.
actor* duelistOf(const Json& mapId, const Json& duelistId) {
  auto& registry = duelists();
  const auto onMap = registry.find(textOf(mapId));
  const auto id = json::asInteger(duelistId);
  if (onMap == registry.end() || !id) return nullptr;
  const auto found = onMap->second.find(*id);
  return found != onMap->second.end() ? dynamic_cast<actor*>(found->second.get()) : nullptr;
}

// Gives null as soon as one link is absent: the speaker, its overhead or the overhead's text box.
textboxClass* bubbleOf(actor* speaker) {
  return speaker != nullptr && speaker->overhead ? speaker->overhead->textbox.get() : nullptr;
}

// The closure keeps its own copies of both ids because it may run from a timer or a closing box,
// long after the push is gone. Null arguments are left out, so a plain answer carries just the
// four fixed fields.
StepAnswer answerFor(const Json& mapId, const Json& duelistId) {
  return StepAnswer([mapId, duelistId](const Json& dialogData, const Json& toBranch) {
    Json message = {
        {"action", "duelistAction"}, {"space", "duelist"}, {"mapId", mapId}, {"duelistId", duelistId}};
    if (!dialogData.is_null()) message["dialogData"] = dialogData;
    if (!toBranch.is_null()) message["toBranch"] = toBranch;
    client::send(message);
  });
}

// Sends an answer without dialog data after `ms`. The timer owns copies of the answer and the
// branch, as the caller's step no longer exists when it fires.
void answerLater(const StepAnswer& answer, double ms, Json toBranch = nullptr) {
  platform::timer::performWithDelay(ms, [answer, toBranch = std::move(toBranch)](
                                            const platform::TimerEvent&) { answer(nullptr, toBranch); });
}

// ---- dialog text ----

// A text, or the entry of the player's language of a record by language code.
std::string inLanguage(const Json& text) {
  if (text.is_object()) return json::getString(text, data().playerLanguage());
  return textOf(text);
}

// The search goes on behind the inserted text, so a replacement that contains its own tag is not
// expanded again. `tag` must not be empty.
void replaceAll(std::string& text, std::string_view tag, std::string_view by) {
  for (size_t at = text.find(tag); at != std::string::npos; at = text.find(tag, at + by.size()))
    text.replace(at, tag.size(), by);
}

// The first "<map/ID>" becomes that map's display name.
void replaceMapTag(std::string& text) {
  constexpr std::string_view open = "<map/";
  const size_t at = text.find(open);
  // Without the opening part or a ">" after it, the text stays as it is.
  const size_t close = at != std::string::npos ? text.find('>', at) : std::string::npos;
  if (close == std::string::npos) return;
  // For "<map/12>" at position 0, `close` is 7 and the id is the 2 characters from position 5,
  // "12"; the replacement below then takes out all 8 characters.
  const std::string id = text.substr(at + open.size(), close - at - open.size());
  const Json& map = fieldOf(data().mapList, id);
  text.replace(at, close + 1 - at, json::getString(map, "display_name"));
}

// The language is chosen first, then line breaks, the user name, the fixed names and the map tag
// are filled in. Each fixed tag includes its brackets, so "<phone>" cannot match inside "<phones>"
// and their order is free.
std::string duelistText(const Json& dialog) {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 8> names = {{
      {"<cup1>", "Welcoming Tournament"},
      {"<elitecup>", "Elite Cup"},
      {"<phones>", "Vezuzeras"},
      {"<phone>", "Vezuzera"},
      {"<island1>", "Dryden Island"},
      {"<hyperloop>", "Hyperloop"},
      {"<orgX>", "Organization X"},
      {"<planet>", "Daviz"},
  }};
  std::string text = inLanguage(dialog);
  // Carriage returns go before the line feeds are rewritten, so a "\r\n" pair ends up as a single
  // "/n".
  std::erase(text, '\r');
  replaceAll(text, "\n", "/n");
  replaceAll(text, "<username>", json::getString(json::getObject(data().playerData, "misc"), "user_name"));
  for (const auto& [tag, by] : names) replaceAll(text, tag, by);
  replaceMapTag(text);
  return text;
}

// Keeps the step's order, which matters: `dialog` reports choice number 1 as "a" and anything else
// as "b".
std::vector<std::string> answersOf(const Json& step) {
  std::vector<std::string> answers;
  for (const Json* entry : json::listed(fieldOf(step, "answer")))
    answers.push_back(inLanguage(fieldOf(*entry, "answer")));
  return answers;
}

// ---- the steps ----

void dialog(const DuelistStep& step) {
  const Json& line = step.script.step;
  const std::string fixBox = json::getString(line, "fixBox");
  // This form shows no line: it takes the box away and answers at once.
  if (fixBox == "REMOVE") {
    textboxManager::remove();
    return step.script.answer();
  }
  DialogOptions options{.text = duelistText(fieldOf(line, "dialog")),
                        .tapStop = fixBox == "SET",
                        .fixBox = fixBox == "SET",
                        .answers = answersOf(line)};
  // The button appears only on a line without answers; otherwise the player closes the box by
  // choosing.
  options.hasButton = options.answers.empty();
  // Captured by value, since the box closes after this function has returned and both `step` and
  // `options` are gone.
  options.callback = [answer = step.script.answer,
                      choosing = !options.answers.empty()](const DialogAnswer& chosen) {
    if (!choosing) return answer();
    // `number` is null when the box closed with something other than a number; that is reported as
    // "b", like every number but 1.
    const int* number = std::get_if<int>(&chosen);
    answer(Json{{"answer", number != nullptr && *number == 1 ? "a" : "b"}});
  };
  // The line goes to the first place available: the duelist's own bubble, then the world text box,
  // then the text box manager.
  if (step.duelist != nullptr && bubbleOf(step.duelist) != nullptr) return step.duelist->talk(options);
  textboxClass* world = textbox_slots::worldTextbox();
  if (world == nullptr) return textboxManager::loadText(options);
  // The world box may have been hidden, so its group is made visible before the text is loaded.
  if (world->group) world->group->isVisible = true;
  world->loadText(options);
}

// Hands the step to the runner another module put in the slot, which then also owns the answer.
// With an empty slot the step's name is printed and no answer is sent from here.
void viaSlot(const std::function<void(const ScriptStep&)>& slot, const ScriptStep& step) {
  if (slot) return slot(step);
  platform::console::print("Not available yet: the duelist step \"" + json::getString(step.step, "action") +
                           "\"");
}

// Plays the sound, then opens the card. A quantity above 0 counts as received; 0 and negative ones
// count as lost, the same split the grant card makes. The slot's runner answers when the card
// closes.
void inventoryManager(const DuelistStep& step) {
  const bool received = json::getNumber(step.script.step, "itemQuantity") > 0;
  music::playSound(received ? "collectItem" : "loseItem", {});
  viaSlot(actorAction::scriptSlots().inventoryManager, step.script);
}

// Plays no sound here; the slot's runner shows the card and answers on its closing.
void giveZantroc(const DuelistStep& step) {
  viaSlot(actorAction::scriptSlots().giveZantroc, step.script);
}

// Passes on just these two action types; another one ends here without an answer.
void specialNpc(const DuelistStep& step) {
  const std::string type = json::getString(step.script.step, "actionType");
  if (type == "Jump" || type == "HeadAnimation")
    viaSlot(actorAction::scriptSlots().runSpecialNpc, step.script);
}

// Shares the script runner's camera step, which answers through this step's own `answer`, and only
// with `wait`, on arrival.
void moveCamOn(const DuelistStep& step) {
  scene_steps::moveCamOn(step.script);
}

void startAnimation(const DuelistStep& step) {
  const Json& line = step.script.step;
  if (step.duelist == nullptr) return;
  // Without `setFrame` a named sequence plays, answered at its end and only if `wait` is JSON
  // true. An empty `ended` means no answer.
  if (!nonEmpty(line, "setFrame")) {
    std::function<void()> ended;
    if (fieldOf(line, "wait") == Json(true)) ended = [answer = step.script.answer] { answer(); };
    return step.duelist->setSequence(json::getString(line, "sequenceName"), std::move(ended));
  }
  // The layered sequence is selected before the frame, because the frame number counts within it.
  step.duelist->setLayeredSequence("allFrames");
  step.duelist->setLayeredFrame(static_cast<int>(json::getInt(line, "setFrame")));
}

// A missing or non-numeric value counts as 0 and a negative one is raised to 0: 150 waits 1500 ms,
// -3 answers without delay.
void timer(const DuelistStep& step) {
  const double ticks = json::asNumber(fieldOf(step.script.step, "timer")).value_or(0);
  answerLater(step.script.answer, std::max(ticks, 0.0) * timerUnitMs);
}

// Answers in both cases. The branch travels along only when the condition holds; otherwise it is
// null and the message has no `toBranch`.
void ifManager(const DuelistStep& step) {
  const Json& line = step.script.step;
  answerLater(step.script.answer, idleAnswerMs, conditionHolds(line) ? fieldOf(line, "toBranch") : Json());
}

// The three requests are independent and run in this order, so a step with both music fields
// starts the track and then pauses it. An answer comes only from a sound with `wait`, when it
// ends.
void manageAudio(const DuelistStep& step) {
  const Json& line = step.script.step;
  if (nonEmpty(line, "playMusic")) music::play(json::getString(line, "playMusic"));
  if (nonEmpty(line, "stopMusic")) music::pauseMusic();
  if (!nonEmpty(line, "playSound")) return;
  music::SoundOptions options;
  if (nonEmpty(line, "npc"))
    options.actor = actorAction::namedActor(fieldOf(line, "npc"), step.script.mapId, Json());
  if (json::getBool(line, "wait")) options.onComplete = [answer = step.script.answer] { answer(); };
  music::playSound(json::getString(line, "playSound"), std::move(options));
}

using StepRunner = void (*)(const DuelistStep&);

// Built on the first call. A kind absent from this table is no error: `onDuelistAction` answers it
// after the idle delay.
const std::map<std::string, StepRunner, std::less<>>& stepKinds() {
  static const std::map<std::string, StepRunner, std::less<>> kinds = {
      {"dialog", dialog},
      {"inventoryManager", inventoryManager},
      {"specialNpc", specialNpc},
      {"giveZantroc", giveZantroc},
      {"moveCamOn", moveCamOn},
      {"startAnimation", startAnimation},
      {"timer", timer},
      {"ifManager", ifManager},
      {"manageAudio", manageAudio},
  };
  return kinds;
}

// ---- conditions ----

const Json* partySlot(long long slot) {
  // Slots count from 1, so slot 1 is element 0. The result points into the live party and must not
  // be kept across a change to it.
  const Json& party = data().playerParty;
  if (!party.is_array() || slot < 1 || slot > static_cast<long long>(party.size())) return nullptr;
  return &party[static_cast<size_t>(slot - 1)];
}

// Gives 0 for a slot the party does not have, which lets callers test for an occupied slot with ">
// 0".
long long speciesIn(long long slot) {
  const Json* evo = partySlot(slot);
  return evo != nullptr ? json::getInt(*evo, "evo_id") : 0;
}

// `partyIndex` takes precedence and asks only whether that slot is occupied; `monId` is then not
// looked at.
bool partyHolds(const Json& step) {
  if (const auto slot = json::asInteger(fieldOf(step, "partyIndex"))) return speciesIn(*slot) > 0;
  const auto species = json::asInteger(fieldOf(step, "monId"));
  // The test of `species` in the loop condition keeps a step without `monId` from matching.
  for (long long slot = 1; species && slot <= partySlots; ++slot)
    if (speciesIn(slot) == *species) return true;
  return false;
}

// A wanted quantity of 0 or less turns the question round: it holds when the player has none.
// Otherwise the item must be owned and `RemainingUses`, if present, must reach the wanted number:
// 2 uses fail a wanted 3.
bool itemHolds(const Json& step) {
  const Json& row = fieldOf(data().userInventory, textOf(fieldOf(step, "item")));
  const bool owned = json::getNumber(row, "quantity") > 0;
  const double wanted = json::getNumber(step, "quantity");
  if (wanted <= 0) return !owned;
  const Json& uses = fieldOf(row, "RemainingUses");
  return owned && (uses.is_null() || json::asNumber(uses).value_or(0) >= wanted);
}

// A time of day written as the hour followed by two-digit minutes.
long long clockOf(const Json& record, std::string_view hour, std::string_view minute) {
  // 7:05 becomes 705 and 22:30 becomes 2230, so plain comparison orders the times within a day.
  return json::getInt(record, hour) * 100 + json::getInt(record, minute);
}

// Both ends are included. A start not before the end means a span over midnight: from 2200 to 600,
// both 2330 and 500 hold while 1200 does not. Equal ends hold all day.
bool timeHolds(const Json& step) {
  const long long now = clockOf(data().currentTime, "h", "minutes");
  const long long from = clockOf(step, "fromHour", "fromMinute");
  const long long to = clockOf(step, "toHour", "toMinute");
  if (from < to) return from <= now && now <= to;
  return now >= from || now <= to;
}

// ---- the pushes ----

void stopPlayerOnce() {
  // Several steps may arrive before the end push, so a player already standing stopped is not
  // stopped again.
  const actor* player = actor_registry::player();
  if (player == nullptr || !player->stop) actorAction::stopPlayer();
}

// Runs the first entry of `actionList` only. An empty list becomes an empty object, which matches
// no kind and still gets the idle answer.
void onDuelistAction(Json& push) {
  const std::vector<Json> steps = json::asList(fieldOf(push, "actionList"));
  const Json& mapId = fieldOf(push, "mapId");
  const Json& duelistId = fieldOf(push, "duelistId");
  const DuelistStep step{.script = {.step = steps.empty() ? Json::object() : steps.front(),
                                    .push = push,
                                    .mapId = mapIdOf(mapId).value_or(0),
                                    .answer = answerFor(mapId, duelistId)},
                         .duelist = duelistOf(mapId, duelistId)};
  // The player is halted before the step starts and stays so until "duelistActionEnd" releases
  // him.
  stopPlayerOnce();
  const std::string kind = json::getString(step.script.step, "action");
  const auto& kinds = stepKinds();
  if (const auto found = kinds.find(kind); found != kinds.end()) return found->second(step);
  answerLater(step.script.answer, idleAnswerMs);
}

// The ids lie under "result" here, not at the top of the push as in "duelistAction".
void onDuelistTextBoxRemove(Json& push) {
  const Json& result = fieldOf(push, "result");
  const textboxClass* bubble = bubbleOf(duelistOf(fieldOf(result, "mapId"), fieldOf(result, "duelistId")));
  // Only a fully opaque bubble is hidden; one in the middle of a fade keeps its alpha.
  if (platform::Group* shown = bubble != nullptr ? bubble->group.get() : nullptr; shown && shown->alpha == 1)
    shown->alpha = 0;
}

void onDuelistActionEnd(Json& push) {
  Data& d = data();
  if (const Json& recharges = fieldOf(fieldOf(push, "result"), "recharges"); !recharges.is_null()) {
    Json& misc = d.playerData["misc"];
    // `misc` may be absent or of another type, and a field can be set only on an object.
    if (!misc.is_object()) misc = Json::object();
    misc["recharges"] = recharges;
    if (d.headUpDisplay) d.headUpDisplay->updateRechargeDisplay();
  }
  // The counterpart of `stopPlayerOnce`: a player who is not stopped needs no release.
  if (const actor* player = actor_registry::player(); player != nullptr && player->stop)
    client_pushes::releasePlayer();
}

}  // namespace

// Created on first use and kept for the whole run, so the returned reference stays valid.
std::map<std::string, std::map<long long, ActorPtr>>& duelists() {
  static std::map<std::string, std::map<long long, ActorPtr>> registry;
  return registry;
}

// An unknown type does not hold, so "ifManager" then answers without a branch.
bool conditionHolds(const Json& step) {
  const std::string type = json::getString(step, "ifType");
  if (type == "Party") return partyHolds(step);
  if (type == "Item") return itemHolds(step);
  if (type == "Time") return timeHolds(step);
  // "Duv" never holds; no event variables exist, so "Variable" and "Date" cannot.
  return false;
}

// The handlers belong to the link that exists now; without one nothing is set, and a later link
// needs another call.
void install() {
  const auto& link = client::socket();
  if (!link) return;
  link->functionList().set("duelistAction", onDuelistAction);
  link->functionList().set("duelistTextBoxRemove", onDuelistTextBoxRemove);
  link->functionList().set("duelistActionEnd", onDuelistActionEnd);
}

}  // namespace duelistAction
