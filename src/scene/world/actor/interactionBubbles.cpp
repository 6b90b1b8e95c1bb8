// The interaction bubbles: their layout, the presses, the 4000 ms removal
// for other players, and taking them away.
#include "scene/world/actor/interactionBubbles.h"

#include <cstdlib>

#include "data/data.h"
#include "module/net/client.h"
#include "module/net/socket_manager.h"
#include "scene/world/actor/actor.h"
#include "scene/world/actor/actor_registry.h"

namespace interactionBubbles {
namespace {

constexpr double otherPlayerShowMs = 4000;
// Counted on each axis apart, ends included: a player 5 tiles across and 5 down is still near, one
// 6 across and 0 down is not.
constexpr int reachTiles = 5;

bool isScriptPress(const std::string& type) {
  return type == "dialog" || type == "inspect" || type == "interact" || type == "id";
}

bool isHuman(const actor& a) {
  return a.actorType == "human";
}

std::string ownUserId() {
  const Json localization = json::getObject(data().playerData, "localization");
  const Json* id = json::find(localization, "user_id");
  return id != nullptr ? json::asString(*id).value_or("") : "";
}

// Without a socket the message is dropped silently; the press still takes the bubbles away.
void send(Json message) {
  message["space"] = "user";
  if (const auto& link = client::socket()) link->send(message);
}

// Another player further than five tiles or on another map gets only its ID card.
Json listFor(const actor& carrier, const Json& interactions) {
  if (!isHuman(carrier)) return interactions;
  const actor* player = actor_registry::player();
  const bool near = player != nullptr && player->mapId == carrier.mapId &&
                    std::abs(player->x - carrier.x) <= reachTiles &&
                    std::abs(player->y - carrier.y) <= reachTiles;
  // The shortened list also changes the layout: with one entry, bubblePlace centres the ID bubble.
  return near ? interactions : Json::array({"id"});
}

void startScript(actor& target, const std::string& type) {
  const actor* player = actor_registry::player();
  // While the player's `stop` is set no script starts, yet the press still removes the bubbles
  // afterwards.
  if (player != nullptr && player->stop) return;
  if (const auto& start = interactionSlots().startAction) start(target, type);
}

void pressAbility(actor& carrier) {
  // Every ability needs a follower actor, the push included; without one the press does nothing
  // but close the bubbles.
  if (actor_registry::of(data().actors.follower) == nullptr) return;
  const InteractionSlots& slots = interactionSlots();
  const std::string& ability = carrier.abilityObject;
  if (ability == "stonebreak1" || ability == "stonebreak2" || ability == "shovel") {
    if (slots.stonebreak) slots.stonebreak(carrier);
  } else if (ability == "electro") {
    if (slots.electro) slots.electro(carrier);
  } else if (ability == "push" && !(slots.carriesActors && slots.carriesActors(carrier))) {
    // A push goes through the script runner, so the player's `stop` blocks it too; stonebreak and
    // electro go straight to their slots. An empty carriesActors slot counts as nobody standing on
    // the object.
    startScript(carrier, "onAbility");
  }
}

void pressHuman(actor& carrier, const std::string& type) {
  const std::string opponent = json::asString(carrier.userId).value_or(carrier.npcNum);
  if (isScriptPress(type)) {
    if (const auto& open = interactionSlots().openIdMenu) open(carrier);
  } else if (type == "vs") {
    send({{"action", "requestDuel"}, {"opponentUserId", opponent}, {"hostUserId", ownUserId()}});
  } else if (type == "trade") {
    send({{"action", "requestTrade"}, {"opponentUserId", opponent}});
  } else if (type == "onAbility") {
    pressAbility(carrier);
  }
}

void pressOther(actor& carrier, const std::string& type) {
  if (isScriptPress(type)) {
    // Read at press time: a reference actor removed since the bubbles appeared gives null, and the
    // carrier's own script starts instead.
    actor* reference = carrier.headButtonsRef.get();
    startScript(reference != nullptr ? *reference : carrier, type);
  } else if (type == "vs") {
    startScript(carrier, "vs");
  } else if (type == "trade") {
    send({{"action", "requestTrade"},
          {"opponentUserId", json::asString(carrier.userId).value_or(carrier.npcNum)}});
  } else if (type == "onAbility") {
    pressAbility(carrier);
  }
}

// The press acts, then the bubbles go; the carrier's handle guards against
// a press that removed the actor meanwhile.
void press(const platform::Handle<actor>& carrier, const std::string& type) {
  // `type` lives in the callback being run. headButtons::touch calls a copy of that callback, so
  // the reference stays good when the removal below destroys the button.
  if (actor* own = carrier.get()) isHuman(*own) ? pressHuman(*own, type) : pressOther(*own, type);
  if (actor* own = carrier.get()) removeInteractionBubbles(*own);
}

std::optional<long long> followerEvo() {
  const actor* follower = actor_registry::of(data().actors.follower);
  return follower != nullptr ? follower->evoId : std::nullopt;
}

// The name tag steps aside for the bubbles; a hidden actor's stays hidden.
void showNameTag(actor& carrier, bool shown) {
  if (!carrier.overhead) return;
  if (platform::Group* tag = carrier.overhead->onlineNameGroup.get())
    tag->isVisible = shown && !carrier.hidden;
}

}  // namespace

InteractionSlots& interactionSlots() {
  static InteractionSlots slots;
  return slots;
}

std::optional<platform::Point> bubblePlace(const std::string& type, size_t count, size_t made, double dX,
                                           double dY) {
  // `count` takes in entries that get no bubble, so ["foo", "dialog", "vs"] uses the layout for
  // three.
  const bool three = count == 3;
  const bool two = count == 2;
  if (isScriptPress(type)) {
    if (three) return platform::Point{-17 + dX, -23 + dY};
    // `made` tells two script bubbles apart: ["dialog", "inspect"] puts the first at x -10 with
    // none made and the second at 10 with one made, before dX is added.
    if (two) return platform::Point{(made == 1 ? 10 : -10) + dX, -25 + dY};
    return platform::Point{dX, -25 + dY};
  }
  // In a set of three this middle bubble is raised to -34, above its neighbours at -23. dX moves
  // script bubbles only; dY moves every type.
  if (type == "vs") return platform::Point{two ? 10.0 : 0.0, (three ? -34 : -25) + dY};
  if (type == "trade") return platform::Point{three ? 17.0 : 10.0, (three ? -23 : -25) + dY};
  if (type == "onAbility") return platform::Point{two ? 10.0 : 0.0, -25 + dY};
  return std::nullopt;
}

void callInteractionBubbles(actor& carrier, const Json& interactions, actor* reference) {
  // Done before anything is set below, since the removal shows the name tag again and clears
  // headButtonsRef, and the active actor may be the carrier itself.
  if (auto* active = dynamic_cast<actor*>(data().activeInteraction.get())) removeInteractionBubbles(*active);
  if (carrier.buttonGroup.get() != nullptr) removeInteractionBubbles(carrier);
  carrier.buttonGroup = platform::newGroup(carrier.overLayGroup2.get());
  carrier.headButtons.clear();
  carrier.headButtonsRef = reference;
  showNameTag(carrier, false);
  const std::vector<Json> list = json::asList(listFor(carrier, interactions));
  const platform::Handle<actor> self(&carrier);
  for (size_t at = 0; at < list.size(); ++at) {
    // An entry that is not text becomes "", a type without a place, and is skipped like an unknown
    // one.
    const std::string type = list[at].is_string() ? list[at].get<std::string>() : "";
    const auto place = bubblePlace(type, list.size(), carrier.headButtons.size(), carrier.dialogOffsetX,
                                   carrier.dialogOffsetY);
    if (!place) continue;
    // The index is the place in the list from 1, skipped entries included: in ["foo", "vs"] the vs
    // button has index 2 though it is first in headButtons.
    carrier.headButtons.push_back(
        ::headButtons::create({.type = type,
                               .x = place->x,
                               .y = place->y,
                               .index = static_cast<int>(at) + 1,
                               .evoId = type == "onAbility" ? followerEvo() : std::nullopt,
                               .onTouch = [self, type](const platform::TouchEvent&) { press(self, type); }},
                              carrier.buttonGroup.get()));
  }
  if (isHuman(carrier))
    carrier.interactionRemoveTimer = platform::timer::performWithDelay(otherPlayerShowMs,
                                                                       [self](const platform::TimerEvent&) {
                                                                         if (actor* own = self.get())
                                                                           removeInteractionBubbles(*own);
                                                                       },
                                                                       {.owner = carrier.buttonGroup.get()});
}

void removeInteractionBubbles(actor& carrier, bool keepShown) {
  showNameTag(carrier, true);
  // onHold is an index into headButtons, so it is dropped before they are. Each button's
  // destructor removes its own touch area, which lies on the stage and would not go with the
  // group.
  carrier.onHold.reset();
  while (!carrier.headButtons.empty()) carrier.headButtons.pop_back();
  carrier.interactionRemoveTimer.reset();
  if (platform::Group* group = carrier.buttonGroup.get()) group->removeSelf();
  if (!keepShown) {
    carrier.interactionShown = false;
    if (carrier.overhead) carrier.overhead->interactionShown = false;
  }
  carrier.headButtonsRef = nullptr;
  // An active interaction that belongs to another actor is left as it is.
  if (data().activeInteraction.get() == &carrier) data().activeInteraction = nullptr;
}

void install() {
  // Calls through this slot pass no reference actor, so script presses start the carrier's own
  // script.
  actorSlots().callInteractionBubbles = [](actor& carrier, const Json& list) {
    callInteractionBubbles(carrier, list);
  };
  actorSlots().removeInteractionBubbles = [](actor& carrier) { removeInteractionBubbles(carrier); };
}

}  // namespace interactionBubbles
