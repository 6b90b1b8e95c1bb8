// The battle pushes: the start of an own or watched duel with its battle
// record, every step of the running battle handed to the battle screen, and
// the end with its rewards and the way back to a checkpoint.
#include <array>
#include <optional>
#include <string>

#include "data/data.h"
#include "module/hooks.h"
#include "module/net/client.h"
#include "module/net/client_pushes.h"
#include "module/net/push_actors.h"
#include "scene/battle/duel_codec.h"
#include "scene/battle/duel_requests.h"
#include "scene/world/actor/actor.h"
#include "scene/world/actor/actor_registry.h"
#include "scene/world/battle_start.h"
#include "scene/world/map/map_manager.h"
#include "scene/world/screen_slots.h"

namespace client_pushes {
namespace {

using screen_slots::BattleScreen;
using screen_slots::CommandMenu;

// The item shown for an essence reward. The push's dropEssence only says whether there is one; its
// value is not used as an item id.
constexpr long long essenceItemId = 249;

// Copied unchanged from the push into the duel record. A field that is not listed here does not
// reach playerData["duel"] by this path.
constexpr std::array duelStartFields{
    "duelLeague", "backgroundEnvironment", "duelType", "runRetryTime",  "swapRetryTime",
    "music",      "caughtStatus",          "noItems",  "classicChance", "proChance",
    "isShiny"};
// A watched duel has its own list: it shares duelType and backgroundEnvironment with the list
// above and adds the host and the spectators.
constexpr std::array spectatorFields{"duelType",   "hostId",       "init",
                                     "spectators", "fullDuelTime", "backgroundEnvironment"};

// Builds the record from the named fields of the push. It is a template because the two lists are
// arrays of different lengths, 11 and 6, and so of different types.
template <class Fields>
Json battleRecord(const Json& push, const Fields& fields) {
  // environment and user are there from the start, with user as an array, because takeSides reads
  // duel["user"] from a const record and can't create a missing key.
  Json duel = {{"environment", Json::object()}, {"user", Json::array()}};
  if (const Json* users = json::find(push, "duelUser"); users != nullptr && users->is_array())
    duel["user"] = *users;
  // A field the push lacks stays out of the record altogether; it is not stored as null.
  for (const char* field : fields)
    if (const Json* value = json::find(push, field)) duel[field] = *value;
  return duel;
}

// The sides of `user` of the duel; none from an earlier battle stays.
void takeSides(const Json& duel, std::optional<long long> watchedIndex) {
  const actor* player = actor_registry::player();
  const duel_codec::Sides sides =
      duel_codec::viewerSides(duel["user"], player != nullptr ? player->userId : Json(), watchedIndex);
  data().playerActorId = sides.player;
  data().opponentActorId = sides.opponent;
}

// The last step of both ways into a battle. The record is stored before startBattle runs, and the
// callers have set the two sides by then, so the battle start finds both in the shared data.
void startDuel(Json duel, bool spectating) {
  Data& d = data();
  d.playerData["duel"] = std::move(duel);
  if (d.headUpDisplay) d.headUpDisplay->manageRun("walk");
  battle_start::startBattle(spectating);
}

// The battle screen while `battleNow` says one runs.
BattleScreen* runningBattle() {
  // Watched battles count as well, so callers that must tell them apart have to ask
  // data().spectator or go through ownCommands.
  return data().battleNow ? screen_slots::battle() : nullptr;
}
// The command menu of the player's own running battle.
CommandMenu* ownCommands() {
  return data().battleNow && !data().spectator ? screen_slots::buttons() : nullptr;
}

// A reward or recharge field counts only when it is there and is neither null nor false, so the
// server can send "dropItem": false to mean no drop.
bool present(const Json* value) {
  return value != nullptr && !value->is_null() && *value != false;
}

// Lets the player move again and brings the HUD back. It runs at once when a duel ends without a
// popup, and as the popup's onClose when there is a reward, so it waits until the last popup is
// closed.
void freePlayer() {
  if (actor* player = actor_registry::player()) player->stop = false;
  if (data().headUpDisplay) data().headUpDisplay->fade("in");
}

void grant(const Json& itemId, std::function<void()> onClose) {
  screen_slots::grantPopup({.itemId = itemId, .onClose = std::move(onClose)});
}

void setRecharges(const Json& recharges) {
  Json& misc = data().playerData["misc"];
  // misc may be missing or of another type, and a key can be set only on an object. The recharges
  // are then replaced as a whole, not merged.
  if (!misc.is_object()) misc = Json::object();
  misc["recharges"] = recharges;
  if (data().headUpDisplay) data().headUpDisplay->updateRechargeDisplay();
}

// On another map the map changes there; on the same map the avatar is put
// on the tile at once. The checkpoint's layer is not applied.
void backToCheckpoint(const Json& checkpoint) {
  Data& d = data();
  actor* player = actor_registry::player();
  const auto tile = push_actors::tileOf(checkpoint, "duelEnd");
  const Json* mapField = json::find(checkpoint, "map_id");
  const auto map = mapField != nullptr ? mapIdOf(*mapField) : std::nullopt;
  // Without an avatar, a readable tile or a map id there is nowhere to go, so the player is freed
  // in place and is not left held after the battle.
  if (player == nullptr || !tile || !map) return freePlayer();
  if (*map == player->mapId) {
    player->sendTo(tile->x, tile->y);
    return freePlayer();
  }
  // The target tile, the localization and the facing are all written before changeMap, which comes
  // last so that it can find them.
  d.nextTransPos = *tile;
  Json& place = d.playerData["localization"];
  // Only the fields the checkpoint carries are overwritten; the others keep their value. The map
  // change is then asked not to save a last outside place of its own.
  for (const char* field : {"last_outside_map", "last_outside_transition"})
    if (const Json* value = json::find(checkpoint, field)) place[field] = *value;
  if (const auto direction = push_actors::directionOf(checkpoint)) player->direction = *direction;
  if (d.mapManager) d.mapManager->changeMap(*map, {.callback = [] {}, .dontSaveLastOutside = true});
}

}  // namespace

void duelStart(Json& push) {
  Json duel = battleRecord(push, duelStartFields);
  // The sides are read from the record before startDuel takes it by move. No watched index is
  // given, because the player fights in this duel.
  takeSides(duel, std::nullopt);
  startDuel(std::move(duel), false);
}

void spectatorJoin(Json& push) {
  Json duel = battleRecord(push, spectatorFields);
  const Json* index = json::find(push, "toWatchIndex");
  // A missing or unreadable toWatchIndex falls back to 0.
  const long long watched = index != nullptr ? json::asInteger(*index).value_or(0) : 0;
  takeSides(duel, watched);
  startDuel(std::move(duel), true);
}

void spectatorJoinFail(Json&) {
  data().spectatorSent = false;
}

void initDuel(Json& push) {
  if (runningBattle() == nullptr) return;
  // A spectator has no command menu, so this step is skipped for them while the battle screen
  // still gets the push.
  if (CommandMenu* commands = ownCommands()) commands->autoSwapButtonRemove();
  hooks::callSlot(screen_slots::slots().battle.initDuel, push);
}

void firstEvoReady(Json&) {
  if (runningBattle() != nullptr) hooks::callSlot(screen_slots::slots().battle.firstEvoReady, "enemy");
}

// Acts only in the player's own running battle, since a spectator must not answer for a fighter.
// In a duel of type "wild" the run button fades out too; for every type the swap button goes and
// the resume request is sent last.
void hideSwap(Json&) {
  CommandMenu* commands = ownCommands();
  if (commands == nullptr) return;
  if (json::getString(json::getObject(data().playerData, "duel"), "duelType") == "wild")
    commands->fadeOutRun();
  commands->autoSwapButtonRemove();
  client::send(duel_requests::resumeFirstPick(data().playerActorId, 0));
}

void duelSync(Json& push) {
  if (BattleScreen* battle = runningBattle()) battle->duelSync(push);
}

// Asks for the battle screen alone and not for battleNow, unlike most steps here. A spectator
// skips the command menu but still gets the camera timer resumed.
void duelReady(Json&) {
  Data& d = data();
  if (screen_slots::battle() == nullptr) return;
  if (CommandMenu* commands = d.spectator ? nullptr : screen_slots::buttons()) commands->checkFadeIn();
  if (d.battleCameraTimer.isPaused()) d.battleCameraTimer.resume();
}

void duelAction(Json& push) {
  if (BattleScreen* battle = runningBattle()) battle->action(json::getObject(push, "resultTable"));
}

void inDuelLeft(Json& push) {
  if (BattleScreen* battle = runningBattle())
    battle->userLeft(json::getString(push, "name"), json::getObject(push, "resultTable"));
}

void swapTimer(Json& push) {
  BattleScreen* battle = runningBattle();
  const auto max = push_actors::numberOf(push, "max");
  const auto current = push_actors::numberOf(push, "current");
  // Both numbers are needed; a push with only one of them leaves the timer as it was.
  if (battle != nullptr && max && current) battle->updateSwapTimer(*max, *current);
}

void updateCatchChance(Json& push) {
  if (BattleScreen* battle = screen_slots::battle()) battle->updateCatchChance(push);
}

void setCatchCooldown(Json& push) {
  if (BattleScreen* battle = screen_slots::battle()) battle->setCatchCooldown(push);
}

void spectatorsChanged(Json& push) {
  // The list is kept in the duel record, so without a record the push is dropped. updateSpectators
  // takes no argument, which is why the record is written before the screen is told. A push
  // without a list stores null.
  const auto duel = data().playerData.find("duel");
  if (duel == data().playerData.end() || !duel->is_object()) return;
  const Json* spectators = json::find(push, "spectators");
  (*duel)["spectators"] = spectators != nullptr ? *spectators : Json();
  if (BattleScreen* battle = screen_slots::battle()) battle->updateSpectators();
}

void spectatorEmote(Json& push) {
  const Json* emojiNum = json::find(push, "emojiNum");
  const Json* userId = json::find(push, "userId");
  if (BattleScreen* battle = runningBattle())
    battle->spectatorEmote(emojiNum != nullptr ? *emojiNum : Json(), json::getString(push, "userName"),
                           userId != nullptr ? *userId : Json());
}

void finishDuel(Json&) {
  // Ends only a watched battle. For a fighter this push does nothing.
  if (BattleScreen* battle = data().spectator ? runningBattle() : nullptr) battle->finish();
}

void duelEnd(Json& push) {
  // Recharges are stored first, whatever follows. After that exactly one way out is taken:
  // rewards, the checkpoint, or simply freeing the player.
  if (const Json* recharges = json::find(push, "recharges"); present(recharges)) setRecharges(*recharges);
  // Set before any path reaches freePlayer, because that is where the HUD fade-in starts.
  data().refreshPartyOnHudFadeIn = true;
  const Json* item = json::find(push, "dropItem");
  const bool essence = present(json::find(push, "dropEssence"));
  // With both rewards the popups are chained: closing the item's opens the essence's, and closing
  // that one frees the player. Opening both at once would free the player while one was still up.
  if (present(item) && essence) return grant(*item, [] { grant(essenceItemId, freePlayer); });
  if (present(item)) return grant(*item, freePlayer);
  if (essence) return grant(essenceItemId, freePlayer);
  // Looked at only when the push brought neither reward.
  const Json* checkpoint = json::find(push, "backToCheckpoint");
  if (checkpoint != nullptr && checkpoint->is_object()) return backToCheckpoint(*checkpoint);
  freePlayer();
}

}  // namespace client_pushes
