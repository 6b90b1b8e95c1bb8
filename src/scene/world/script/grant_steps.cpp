// The grant, job and online-duel search steps.
#include "scene/world/script/grant_steps.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "data/data.h"
#include "module/net/client.h"
#include "module/net/socket_manager.h"
#include "module/popups/questPopup.h"
#include "scene/world/actor_factories.h"
#include "scene/world/screen_slots.h"
#include "scene/world/script/actor_reload.h"
#include "scene/world/script/script_fields.h"

namespace grant_steps {
namespace {

using actorAction::ScriptStep;
using actorAction::StepAnswer;
using script_fields::fieldOf;
using script_fields::isSet;
using script_fields::textOf;

constexpr long long mostShown = 1'000'000'000;  // a quantity beyond it shows as it

// ---- the job list ----

bool listed(const std::vector<Json>& jobs, const Json& questId) {
  return std::any_of(jobs.begin(), jobs.end(),
                     [&](const Json& job) { return fieldOf(job, "quest_id") == questId; });
}

// The finished jobs the step does not name stay, in their order; then every job of the step.
void mergeJobs(const std::vector<Json>& stepJobs) {
  Json& jobs = data().playerData["jobs"];
  Json merged = Json::array();
  for (const Json& job : json::asList(jobs))
    if (isSet(fieldOf(job, "done")) && !listed(stepJobs, fieldOf(job, "quest_id"))) merged.push_back(job);
  for (const Json& job : stepJobs) merged.push_back(job);
  jobs = std::move(merged);
}

// The cards a job step shows: the new job's (not for a hidden one), then
// each job's now in the new state.
std::vector<QuestPopupOptions> jobCards(const Json& step, const std::vector<Json>& jobs) {
  std::vector<QuestPopupOptions> cards;
  const std::string started = textOf(fieldOf(step, "startQuest"));
  if (!started.empty() && isSet(fieldOf(step, "showPopupNewQuest")))
    for (const Json& job : jobs)
      if (textOf(fieldOf(job, "quest_id")) == started && !isSet(fieldOf(job, "hidden")))
        cards.push_back({.theQuest = started, .startQuest = true});
  const std::string state = textOf(fieldOf(step, "changeStateTo"));
  const bool update = isSet(fieldOf(step, "showPopupStateUpdate"));
  if (!state.empty() && (update || isSet(fieldOf(step, "showPopupNewState"))))
    for (const Json& job : jobs)
      if (textOf(fieldOf(job, "state_id")) == state)
        cards.push_back({.theQuest = textOf(fieldOf(job, "quest_id")),
                         .changeStateTo = true,
                         .theState = state,
                         .updatedState = update});
  return cards;
}

// The game link a chain of cards belongs to; a chain whose link is lost
// (its cards closed by the reset) stops, so none opens over the next session.
bool onLink(const std::weak_ptr<socket_manager>& link) {
  const std::shared_ptr<socket_manager> current = link.lock();
  return current && !current->closed() && current == client::socket();
}

struct CardChain {
  std::vector<QuestPopupOptions> cards;
  StepAnswer answer;
  std::weak_ptr<socket_manager> link = client::socket();
};

// Opens the cards one at a time, each after the one before has closed; the
// step is answered after the last.
void showCards(const std::shared_ptr<CardChain>& chain, size_t next) {
  if (!onLink(chain->link)) return;
  if (next >= chain->cards.size()) return chain->answer();
  QuestPopupOptions card = chain->cards[next];
  card.onClose = [chain, next] { showCards(chain, next + 1); };
  questPopup::create(std::move(card));
}

// ---- the online duel ----

// The step's own `actionId` replaces the push's in the answer.
StepAnswer answerOf(const ScriptStep& step) {
  const Json& own = fieldOf(step.step, "actionId");
  return own.is_null() ? step.answer : StepAnswer(fieldOf(step.push, "lead"), own);
}

}  // namespace

void inventoryManager(const ScriptStep& step) {
  const long long quantity = std::clamp(json::getInt(step.step, "itemQuantity"), -mostShown, mostShown);
  screen_slots::grantPopup({.itemId = fieldOf(step.step, "item"),
                            .quantity = static_cast<int>(quantity),
                            .text = quantity > 0 ? "get" : "lose",
                            .onClose = step.plainAnswer()});
}

void giveZantroc(const ScriptStep& step) {
  const Json& evo = fieldOf(step.step, "evo");
  const Json& evoId = fieldOf(evo, "evo_id");
  const Json& variant = fieldOf(evo, "variant");
  const Json sprite =
      !variant.is_null() ? variant : fieldOf(fieldOf(data().evoCatalog, textOf(evoId)), "sprite_id");
  screen_slots::grantPopup({.theType = "mon",
                            .text = textOf(fieldOf(step.step, "actionType")) == "Remove" ? "lose" : "get",
                            .onClose = step.plainAnswer(),
                            .spriteId = sprite,
                            .evoId = evoId});
}

void manageQuest(const ScriptStep& step) {
  const Json& s = step.step;
  const std::vector<Json> jobs = json::asList(fieldOf(s, "jobs"));
  mergeJobs(jobs);
  if (const Json& fresh = fieldOf(s, "freshActorData"); fresh.is_object())
    actor_reload::reload(fresh, fieldOf(s, "loadAlways"), actor_reload::Variant::manageQuest);
  if (isSet(fieldOf(s, "blockPopup"))) return step.answer();
  showCards(std::make_shared<CardChain>(CardChain{.cards = jobCards(s, jobs), .answer = step.answer}), 0);
}

void searchOnlineDuel(const ScriptStep& step) {
  Data& d = data();
  const std::string type = textOf(fieldOf(step.step, "theType"));
  if (type == "stopSearch") {
    d.waitDuelActorId.reset();
    return step.answer();
  }
  if (type != "startSearch") return;
  const Json& opponent = fieldOf(step.step, "opponent");
  if (!opponent.is_object()) {
    d.waitDuelActorId = json::asInteger(fieldOf(step.step, "waitDuelActorId"));
    return step.answer();
  }
  actor_factories::callArenaOpponent(opponent);
  d.waitDuelActorId.reset();
  answerOf(step)();
}

void install() {
  actorAction::ScriptSlots& slots = actorAction::scriptSlots();
  slots.inventoryManager = inventoryManager;
  slots.giveZantroc = giveZantroc;
  slots.manageQuest = manageQuest;
  slots.searchOnlineDuel = searchOnlineDuel;
}

}  // namespace grant_steps
