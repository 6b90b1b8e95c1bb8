// What the actor module does for the world: the player's actor on every map
// load, and the slots it fills when it is loaded (also the tick's heal
// stations and waiting bubble, and the head button's ID card).
#include "data/data.h"
#include "module/hooks.h"
#include "module/input/emoji_block.h"
#include "module/textbox/textboxClass.h"
#include "scene/world/actor/actor.h"
#include "scene/world/actor/actor_attention.h"
#include "scene/world/actor/actor_follow.h"
#include "scene/world/actor/actor_id_menu.h"
#include "scene/world/actor/actor_looks.h"
#include "scene/world/actor/actor_registry.h"
#include "scene/world/actor/actor_sheets.h"
#include "scene/world/actor/actor_stonebreak.h"
#include "scene/world/actor/actor_surf.h"
#include "scene/world/actor/actor_wander.h"
#include "scene/world/actor/pathFinder.h"
#include "scene/world/map/checker.h"
#include "scene/world/map/map_manager.h"

namespace actor_module {
namespace {

// Gives a copy of the member, or an empty Json where the record lacks it.
Json field(const Json& record, std::string_view key) {
  const Json* value = json::find(record, key);
  return value != nullptr ? *value : Json();
}

// What carries over from the player's actor being replaced.
struct Carried {
  // createPlayer fills the tile and facing from the stored record first; carryOver then replaces
  // what the old actor knows better.
  bool surfing = false;
  int x = 0;
  int y = 0;
  int direction = 1;
  double swipeCharge = 0;
};

void carryOver(const actor& old, const CreatePlayerOptions& options, Carried& carried) {
  const Data& d = data();
  carried.surfing = old.surfMiniGame;
  // A transition counts as pending when its target x is not 0 and the options carry a y. With a
  // target of 12, 7 the new actor starts there; with a target x of 0 it starts on the old actor's
  // tile.
  const bool transitionPending = d.nextTransPos.x != 0 && options.locY.has_value();
  carried.x = transitionPending ? options.locX.value_or(old.x) : old.x;
  carried.y = transitionPending ? *options.locY : old.y;
  // Only a banned player keeps the old actor's facing; otherwise the facing from the record
  // stands.
  if (d.banned) carried.direction = old.direction;
  carried.swipeCharge = old.swipeCharge;
}

// An active run boost sets the run tunables.
bool applyRunBoost() {
  Data& d = data();
  const Json boost = json::getObject(json::getObject(d.playerData, "misc"), "run_boost");
  if (!boost.is_object() || boost.empty()) return false;
  // A value the boost does not give keeps its present setting. The result tells createPlayer
  // whether a boost is active.
  d.runSpeed = json::getNumber(boost, "runSpeed", d.runSpeed);
  d.runDuration = json::getNumber(boost, "runDuration", d.runDuration);
  d.runRechargeSpeed = json::getNumber(boost, "runRechargeSpeed", d.runRechargeSpeed);
  return true;
}

void removePlayerActors() {
  Actors& actors = data().actors;
  // The follower goes first, while the player it follows still exists.
  actors.follower.reset();
  actors.player.reset();
}

// The countdowns of the heal stations of every map, for the keep-alive tick.
std::vector<hooks::HealStationClock> healStations() {
  // A station is skipped when it has no live actor, no overhead or no running clock, so the list
  // can be shorter than the number of stations.
  std::vector<hooks::HealStationClock> clocks;
  for (const auto& [map, stations] : data().actors.healStation)
    for (const auto& [id, station] : stations)
      if (actor* shown = actor_registry::of(station); shown != nullptr && shown->overhead)
        if (auto clock = shown->overhead->healStationClock()) clocks.push_back(std::move(*clock));
  return clocks;
}

// The speech bubble of a character on the player's map, for the waiting dots.
hooks::WaitingBubble* waitingBubble(long long actorId) {
  // The result is null when there is no player, no map, no such character or no speech box. The
  // pointer is borrowed from the character's overhead and must not be kept beyond it.
  const actor* player = actor_registry::player();
  if (player == nullptr || !player->mapId) return nullptr;
  const actor* waiting = dynamic_cast<const actor*>(data().actors.character(*player->mapId, actorId));
  return waiting != nullptr && waiting->overhead ? waiting->overhead->textbox.get() : nullptr;
}

// The player of a full load after the first: on the arrival tile (unless
// jailed, when the ban reply has placed it), on the level of its record,
// hidden for a walk out of a door or a lift.
CreatePlayerOptions laterLoad(bool inOutChange) {
  Data& d = data();
  Json& localization = d.playerData["localization"];
  // Stored values 9 and 13 are taken as layers as they stand; any other value goes through
  // layerOfLevel, with 5 where none is stored.
  const long long stored = json::getInt(localization, "layer", 5);
  CreatePlayerOptions options{.layer = stored == 9 || stored == 13 ? static_cast<int>(stored)
                                                                   : layerOfLevel(static_cast<int>(stored)),
                              .inOutChange = inOutChange};
  // The kind of transition is taken and cleared in one step, so it hides the player for one load
  // and not for the next.
  const std::string kind = std::exchange(d.nextTransAnimationType, {});
  options.hidden = kind == "insideGo" || kind == "elevator" || json::getBool(localization, "hidden");
  // The stored flag is likewise used up here.
  if (localization.is_object()) localization.erase("hidden");
  // For a banned player both coordinates stay empty, which makes carryOver see no pending
  // transition and keep the old actor's tile.
  if (!d.banned) {
    options.locX = d.nextTransPos.x;
    options.locY = d.nextTransPos.y;
  }
  return options;
}

}  // namespace

void createPlayer(const CreatePlayerOptions& options) {
  Data& d = data();
  Json& localization = d.playerData["localization"];
  // The record has to be an object before the reads below and the write of "layer".
  if (!localization.is_object()) localization = Json::object();
  // The starting tile and facing come from the record, each 1 where it is missing. The options'
  // tile counts only through carryOver, so without an old actor the record decides.
  Carried carried{.x = static_cast<int>(json::getInt(localization, "x", 1)),
                  .y = static_cast<int>(json::getInt(localization, "y", 1)),
                  .direction = static_cast<int>(json::getInt(localization, "direction", 1))};
  // The old actor is read before the reset destroys it, and it is gone before the new one is made.
  if (actor* old = actor_registry::player()) {
    carryOver(*old, options, carried);
    d.actors.player.reset();
  }
  const Json misc = json::getObject(d.playerData, "misc");
  const Json map = field(localization, "map_id");
  // applyRunBoost runs while these arguments are built, so the run settings are in place before
  // the actor is created. The carried surfing state sets both the mini game and the swimming flag,
  // so the two start out equal.
  std::unique_ptr<actor> made = actor::create({.npcNum = "player",
                                               .actorType = "player",
                                               .userId = field(localization, "user_id"),
                                               .onlineName = json::getString(misc, "user_name"),
                                               .hidden = options.hidden,
                                               .x = carried.x,
                                               .y = carried.y,
                                               .mapId = mapIdOf(map),
                                               .layer = options.layer,
                                               .layerLevel = levelOfLayer(options.layer),
                                               .direction = carried.direction,
                                               .swipeCharge = carried.swipeCharge,
                                               .callCondition = options.callCondition,
                                               .runBoostActive = applyRunBoost(),
                                               .surfMiniGame = carried.surfing,
                                               .isSwimming = carried.surfing});
  localization["layer"] = options.layer;
  // The plain pointer is taken before the move, which leaves `made` empty. A failed creation
  // leaves no player, and the steps below are skipped.
  actor* player = made.get();
  d.actors.player = std::move(made);
  if (player == nullptr) return;
  emoji_block::setShowOwnEmoji(
      [shown = platform::Handle<actor>(player)](int n) {
        if (actor* own = shown.get()) own->showEmoji(n);
      },
      player->userId);
  // The tile under the player is checked once the actor is stored, and not at all on an in or out
  // change.
  if (const auto& check = actorSlots().checkTile; check && !options.inOutChange)
    check(player->x, player->y, *player);
  // The tile check can remove the actor, and then the turn is left out.
  if (!player->removed()) player->turn(player->direction);
}

void createPlayerOnLoad(bool firstLoad, bool inOutChange) {
  // The first load takes the default layer and the record's tile; later loads also use up the
  // pending transition.
  createPlayer(firstLoad ? CreatePlayerOptions{.inOutChange = inOutChange} : laterLoad(inOutChange));
}

void load() {
  // The actor's parts fill their own slots first; the rest of the function connects the checker,
  // map manager, hooks and bubbles to this module.
  actor_sheets::load();
  actor_path::load();
  actor_follow::load();
  actor_attention::load();
  actor_stonebreak::load();
  actor_surf::load();
  actor_looks::load();
  // Repacks the checker's tile, time and callback into the form moveTypeHandler takes.
  checker::checkerSlots().moveTypeHandler = [](actor& a, TilePos tile, double time,
                                               const checker::stepResultRecord& result,
                                               std::function<void()> onComplete) {
    a.moveTypeHandler(tile.x, tile.y, result, {.time = time, .cb = std::move(onComplete)});
  };
  // `firstStart` is read at each call, so one slot serves both the first load and later ones.
  mapManagerSlots().createPlayer = [](map_manager& manager, bool inOutChange) {
    createPlayerOnLoad(manager.firstStart, inOutChange);
  };
  hooks::slots().world.removePlayerActors = removePlayerActors;
  hooks::slots().tick.healStations = healStations;
  moveSlots().startWandering = [](actor& a) { actor_wander::start(a); };
  hooks::slots().tick.waitingBubble = waitingBubble;
  interactionBubbles::interactionSlots().openIdMenu = actor_id_menu::openIdMenu;
  // The player is looked up at each call, because createPlayer replaces the actor and a stored
  // pointer would go stale.
  bubbleWorld().playerActor = []() -> const BubbleActor* {
    const actor* player = actor_registry::player();
    return player != nullptr ? &player->bubble() : nullptr;
  };
}

}  // namespace actor_module
