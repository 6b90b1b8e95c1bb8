// The older action key: every entry of the probed tile acts in turn: pushes
// and field abilities, scripts started at once, another player's head
// buttons, a wild evo's duel and the furniture of the own house.
#include <vector>

#include "data/data.h"
#include "module/hooks.h"
#include "module/net/client.h"
#include "module/net/socket_manager.h"
#include "platform/console.h"
#include "scene/world/actor/actor.h"
#include "scene/world/actor/actor_registry.h"
#include "scene/world/actor/directions.h"
#include "scene/world/actor/interactionBubbles.h"
#include "scene/world/map/checker.h"
#include "scene/world/map/checkerOld.h"
#include "scene/world/map/checker_action.h"
#include "scene/world/map/checker_contact.h"

namespace checkerOld {
namespace {

// Time in milliseconds that wildDuelSent stays set after a request from this key, which holds back
// a second one; the contact path uses 2000.
constexpr double wildDuelFreshMs = 1000;
constexpr double hopSpeed = 100;

// ends skips the remaining entries of the tile, but probe still answers true.
enum class Probe { goOn, ends };

// The one pending "getPossibleUserInteractions" reply; the latest request's handler wins.
HandlerToken userInteractionsReply;

// Holds a handle, so an entry whose actor goes away while an earlier one acts reads as null and is
// skipped.
struct Entry {
  TileEntryType type;
  platform::Handle<actor> figure;
};

bool eligible(const actor& a) {
  return a.actorType != "human" && a.actorType != "wildMon" && a.callCondition != "hidden" &&
         a.npcNum != "onlineFollower";
}

void call(const std::function<void(actor&)>& hook, actor& object) {
  hooks::callSlot(hook, object);
}

// A pushable object or a field-ability object in front of the player.
bool special(actor& a) {
  const OldSlots& slots = oldSlots();
  const std::string& ability = a.abilityObject;
  // Pushing is tested first, so a pushable object with an ability is pushed. The kind of object
  // alone decides the answer: true keeps act from going on to talkTo.
  if (a.pushable) {
    call(slots.managePushAnimation, a);
  } else if (ability == "dig") {
    call(slots.manageDigAnimation, a);
  } else if (ability == "cut") {
    call(slots.manageCutAnimation, a);
  } else if (ability == "stonebreak1" || ability == "stonebreak2") {
    call(slots.manageStoneBreakAnimation, a);
  } else {
    return false;
  }
  return true;
}

void talkTo(actor& a, const actor& player, int facing, int distance) {
  if (a.activate != "talkTo" || !checker::sideAllows(a.activateDir, facing)) return;
  // Drops and the follower come before the stop and availability tests below, so they respond even
  // while the player is stopped.
  if (a.actorType == "randomDrop") return client::send({{"action", "collectRandomDrop"}, {"space", "user"}});
  if (a.npcNum == "follower") {
    if (a.inJump) return;
    a.inJump = true;
    return a.jump({.direction = directions::opposite(facing), .speed = hopSpeed});
  }
  if (player.stop || !a.available) return;
  // Across a gap of one tile only an actor marked as a counter answers; next to the player it
  // needs a body.
  const bool reachable = distance == 2 ? a.counter : a.body.get() != nullptr;
  if (!reachable) return;
  // Set before the slot runs, so whatever it starts can already read the side the actor was
  // addressed from.
  a.lastCheckDirection = facing;
  hooks::callSlot(checker::checkerSlots().startAction, TileReference(&a));
}

void onUserInteractions(Json& reply, const platform::Handle<actor>& other) {
  const Json list = json::getArray(json::getObject(reply, "result"), "userInteractions");
  userInteractionsReply.reset();  // from here on only copies are used
  actor* shown = other.get();
  if (shown == nullptr || list.empty()) return;
  interactionBubbles::callInteractionBubbles(*shown, list);
  shown->interactionShown = true;
  data().activeInteraction = shown;
}

void removeBubbles(actor& carrier) {
  interactionBubbles::removeInteractionBubbles(carrier);
  data().activeInteraction = nullptr;
}

bool showsDuelRequest(const actor& a) {
  return a.overhead && a.overhead->textbox && a.overhead->textbox->inDuelRequest;
}

// Another player's head buttons, on or off.
void toggleHuman(actor& other, const actor& player) {
  if (other.inDuel || showsDuelRequest(other) || showsDuelRequest(player)) return;
  if (other.interactionShown) return removeBubbles(other);
  // Another actor's bubbles come down first, so one set at most is up. This happens even if the
  // request below cannot be sent.
  if (auto* active = dynamic_cast<actor*>(data().activeInteraction.get());
      active != nullptr && active->interactionShown)
    removeBubbles(*active);
  const auto& link = client::socket();
  const auto target = json::asInteger(other.userId);
  if (!link || !target) return;
  // The handler is bound before the message goes out, and replacing the token drops the handler of
  // an earlier request.
  userInteractionsReply = link->functionList().bind(
      "getPossibleUserInteractions",
      [self = platform::Handle<actor>(&other)](Json& reply) { onUserInteractions(reply, self); });
  link->send({{"action", "getPossibleUserInteractions"}, {"space", "user"}, {"target_id", *target}});
}

bool inOwnHouse(const actor& player) {
  const Json localization = json::getObject(data().playerData, "localization");
  const long long house = json::getInt(localization, "in_house");
  const Json* owner = json::find(localization, "in_house_user_id");
  return house != 0 && owner != nullptr && json::asString(*owner) == json::asString(player.userId);
}

// No furniture bubbles are drawn by this client: the piece only becomes (or
// stops being) the active interaction.
void callFurnitureBubbles(actor& piece) {
  platform::console::print("callFurnitureBubbles: no furniture bubbles (back, edit) over " + piece.npcNum);
  Data& d = data();
  // A second press on the same piece clears the active interaction; a press on another piece
  // replaces it.
  d.activeInteraction = d.activeInteraction.get() == &piece ? nullptr : &piece;
}

// Players, wild evos and own furniture act whatever their entry type and end the loop, the evo
// even when a duel request is still pending. Everything else needs an action entry and lets the
// next entry act too.
Probe act(const Entry& entry, actor& a, const actor& player, int facing, int distance) {
  if (a.actorType == "human" && a.npcNum != "onlineFollower") {
    toggleHuman(a, player);
    return Probe::ends;
  }
  if (a.actorType == "wildMon") {
    if (!data().wildDuelSent) checker::askWildDuel(a, wildDuelFreshMs);
    return Probe::ends;
  }
  if (a.actorType == "furniture" && !a.hidden && inOwnHouse(player)) {
    callFurnitureBubbles(a);
    return Probe::ends;
  }
  if (entry.type != TileEntryType::action || !eligible(a)) return Probe::goOn;
  // Abilities work on the adjacent tile only; at distance 2 the same object goes straight to
  // talkTo.
  if (distance == 1 && special(a)) return Probe::goOn;
  talkTo(a, player, facing, distance);
  return Probe::goOn;
}

bool probe(const actor& player, int x, int y, int facing, int distance) {
  TilePos tile{x, y};
  for (int step = 0; step < distance; ++step) tile = directions::ahead(tile, facing);
  const auto* entries = data().tileList.entries(
      {.map = detail::playerMap(), .level = levelOfLayer(player.layer), .row = tile.y, .column = tile.x});
  // Only a tile without entries gives false and lets checkAction try distance 2. A tile holding
  // just a trigger lists no actor, yet still answers true and so hides the tile behind it.
  if (entries == nullptr || entries->empty()) return false;
  // What an entry does may change the tile's list: act on a copy.
  std::vector<Entry> listed;
  for (const tileEntryRecord& record : *entries)
    if (auto* figure = dynamic_cast<actor*>(record.reference.actor()))
      listed.push_back({record.type, figure});
  for (const Entry& entry : listed) {
    actor* a = entry.figure.get();
    if (a != nullptr && act(entry, *a, player, facing, distance) == Probe::ends) break;
  }
  return true;
}

}  // namespace

bool checkAction(int x, int y, int direction) {
  const actor* player = actor_registry::player();
  // Rejects a direction outside 1 to 4 before it reaches directions::ahead.
  if (player == nullptr || player->tempFur.get() != nullptr || direction < 1 || direction > 4) return false;
  return probe(*player, x, y, direction, 1) || probe(*player, x, y, direction, 2);
}

}  // namespace checkerOld
