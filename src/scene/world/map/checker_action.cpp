// The action key: the two probes ahead of the player, the choice of the
// addressed actor on a tile, the side it can be addressed from, and the
// requests for what it offers.
#include "scene/world/map/checker_action.h"

#include <array>

#include "data/data.h"
#include "module/net/client.h"
#include "module/net/socket_manager.h"
#include "platform/console.h"
#include "scene/world/actor/actor.h"
#include "scene/world/actor/actor_registry.h"
#include "scene/world/actor/interactionBubbles.h"

namespace checker {
namespace {

constexpr std::array<int, 5> reverse = {0, 3, 4, 1, 2};
constexpr double hopSpeed = 100;

// The one pending "getPossibleInteractions" reply; the latest request's handler wins.
HandlerToken interactionsReply;

MapId playerMap() {
  const Json localization = json::getObject(data().playerData, "localization");
  const Json* map = json::find(localization, "map_id");
  return map != nullptr ? mapIdOf(*map).value_or(0) : 0;
}

// Characters and objects: not another player, its follower, a wild evo or a hidden actor.
bool eligible(const actor& a) {
  return a.actorType != "human" && a.actorType != "wildMon" && a.callCondition != "hidden" &&
         a.npcNum != "onlineFollower";
}

// A later actor on the tile takes the place of one with a top only while
// the player stands lower than that top.
bool yieldsTo(const actor& chosen, const actor& player) {
  if (!chosen.placeCoordinates.present() || chosen.placeCoordinates.y2 == 0) return true;
  const int top = chosen.placeCoordinates.y2 - chosen.collisionCoordinates.y2;
  return player.elevatedHeight && *player.elevatedHeight < top;
}

actor* addressed(const std::vector<tileEntryRecord>& entries, const actor& player) {
  actor* chosen = nullptr;
  for (const tileEntryRecord& entry : entries) {
    if (entry.type != TileEntryType::action) continue;
    auto* candidate = dynamic_cast<actor*>(entry.reference.actor());
    if (candidate == nullptr) continue;
    if (chosen == nullptr || (eligible(*candidate) && yieldsTo(*chosen, player))) chosen = candidate;
  }
  return chosen;
}

void send(Json message) {
  if (const auto& link = client::socket()) link->send(std::move(message));
}

void onInteractions(Json& reply, const platform::Handle<actor>& owner,
                    const platform::Handle<actor>& reference) {
  data().getPossibleInteractionsSent = false;
  const Json* list = json::find(reply, "interactions");
  const Json interactions = list != nullptr && list->is_array() ? *list : Json::array();
  interactionsReply.reset();  // from here on only copies are used
  actor* carrier = owner.get();
  if (interactions.empty() || carrier == nullptr) return;
  interactionBubbles::callInteractionBubbles(*carrier, interactions, reference.get());
  carrier->interactionShown = true;
  data().activeInteraction = carrier;
}

// The actor an object names to carry its bubbles, on the player's map.
actor* namedBy(const actor& object) {
  const auto id = json::asInteger(object.refActorId);
  if (!id) return nullptr;
  return dynamic_cast<actor*>(data().actors.character(playerMap(), *id));
}

void askInteractions(actor& target, int facing, int distance) {
  Data& d = data();
  const auto& link = client::socket();
  target.lastCheckDirection = facing;
  if (target.interactionShown || d.getPossibleInteractionsSent || !link) return;
  const auto id = json::asInteger(Json(target.npcNum));
  if (!id)
    return platform::console::print("getPossibleInteractions: the actor " + target.npcNum + " has no number");
  Json message = {{"action", "getPossibleInteractions"},
                  {"space", "actor"},
                  {"actorId", *id},
                  {"stateId", target.stateId.value_or(0)}};
  actor* owner = &target;
  if (distance == 1) {
    if (!target.refActorId.is_null()) message["refActorId"] = target.refActorId;
    if (actor* named = namedBy(target)) owner = named;
  }
  d.getPossibleInteractionsSent = true;
  const platform::Handle<actor> carrier(owner);
  const platform::Handle<actor> reference(distance == 1 ? &target : nullptr);
  interactionsReply = link->functionList().bind("getPossibleInteractions", [carrier, reference](Json& reply) {
    onInteractions(reply, carrier, reference);
  });
  link->send(message);
}

void hop(actor& follower, int facing) {
  follower.inJump = true;
  follower.jump({.direction = reverse[static_cast<size_t>(facing)], .speed = hopSpeed, .sound = true});
}

// A character, an object, a drop or the own follower, addressed from its side.
void addressEligible(actor& target, const actor& player, int facing, int distance) {
  if (target.activate != "talkTo" || !sideAllows(target.activateDir, facing)) return;
  if (target.actorType == "randomDrop") return send({{"action", "collectRandomDrop"}, {"space", "user"}});
  if (target.npcNum == "follower") {
    if (!target.inJump) hop(target, facing);
    return;
  }
  if (player.stop || !target.available) return;
  const bool reachable = distance == 2 ? target.counter : target.body.get() != nullptr;
  if (reachable) askInteractions(target, facing, distance);
}

// The bubbles are up, whether the key or a tap on the actor raised them.
bool bubblesShown(const actor& a) {
  return a.interactionShown || (a.overhead && a.overhead->interactionShown);
}

bool showsDuelRequest(const actor& a) {
  return a.overhead && a.overhead->textbox && a.overhead->textbox->inDuelRequest;
}

// Another player: the key shows its head buttons, or takes them away again.
void addressHuman(actor& other, const actor& player) {
  if (other.inDuel || showsDuelRequest(other) || showsDuelRequest(player)) return;
  if (bubblesShown(other)) return interactionBubbles::removeInteractionBubbles(other);
  if (auto* active = dynamic_cast<actor*>(data().activeInteraction.get()); active && bubblesShown(*active))
    interactionBubbles::removeInteractionBubbles(*active);
  if (other.overhead) other.overhead->askInteractions();
}

bool probe(const actor& player, int x, int y, int facing, int distance) {
  const int dx = facing == 2 ? -distance : facing == 4 ? distance : 0;
  const int dy = facing == 1 ? distance : facing == 3 ? -distance : 0;
  const TileCell cell{
      .map = playerMap(), .level = levelOfLayer(player.layer), .row = y + dy, .column = x + dx};
  const std::vector<tileEntryRecord>* entries = data().tileList.entries(cell);
  if (entries == nullptr) return false;
  actor* target = addressed(*entries, player);
  if (target == nullptr || target->isMoving) return false;
  if (eligible(*target))
    addressEligible(*target, player, facing, distance);
  else if (target->actorType == "human" && target->npcNum != "onlineFollower")
    addressHuman(*target, player);
  return true;
}

}  // namespace

bool sideAllows(std::string_view activateDir, int facing) {
  if (activateDir == "all") return true;
  if (activateDir == "down" || activateDir == "upDown") return facing == 3;
  if (activateDir == "top" || activateDir == "topDown") return facing == 1;
  if (activateDir == "left") return facing == 4;
  if (activateDir == "right") return facing == 2;
  if (activateDir == "leftRight") return facing == 2 || facing == 4;
  return false;
}

bool checkAction(int x, int y, int direction) {
  const actor* player = actor_registry::player();
  if (player == nullptr || player->tempFur.get() != nullptr || direction < 1 || direction > 4) return false;
  return probe(*player, x, y, direction, 1) || probe(*player, x, y, direction, 2);
}

}  // namespace checker
