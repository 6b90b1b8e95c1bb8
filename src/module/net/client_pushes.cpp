/*
 * Binds the action name of each lasting push to the function that handles it, in one constant
 * table that pushes() hands out. client::connect calls installPushes for every link it creates,
 * which walks the table and sets the handlers in the new socket's function list before onReady
 * runs, so a new link starts with the full set again. Handlers come from client itself, from
 * keepAlive and from client_pushes, and all take the message as Json&. The two session handlers
 * merely raise a flag in data(); onDisconnect and reconnect act on those flags later.
 */
#include "module/net/client_pushes.h"

#include <array>

#include "module/net/client.h"
#include "module/net/keepAlive.h"

namespace client {
namespace {

// Every lasting push of the game link, grouped by the part of the client that
// handles it. A part that lands puts its handler into its rows.
constexpr std::array pushTable{
    // the session
    Push{"rateLimitExceeded", onRateLimitExceeded},
    Push{"disconnectPlayer", onDisconnectPlayer},
    // the per-second tick
    Push{"keepAlive", keepAlive::tick},
    // other players and their followers
    Push{"userJoin", client_pushes::userJoin},
    Push{"userLeft", client_pushes::userLeft},
    Push{"uMove", client_pushes::uMove},
    Push{"uTurn", client_pushes::uTurn},
    Push{"uShow", client_pushes::uShow},
    Push{"uHide", client_pushes::uHide},
    Push{"uSendTo", client_pushes::uSendTo},
    Push{"uJump", client_pushes::uJump},
    Push{"userOnlineOff", client_pushes::userOnlineOff},
    Push{"userOnlineOn", client_pushes::userOnlineOn},
    Push{"userChangedRoom", client_pushes::userChangedRoom},
    Push{"userInMenu", client_pushes::userInMenu},
    Push{"userBackFromMenu", client_pushes::userBackFromMenu},
    Push{"userCustomizationChange", client_pushes::userCustomizationChange},
    Push{"updateUserCustomization", client_pushes::updateUserCustomization},
    Push{"userUpdateName", client_pushes::userUpdateName},
    Push{"uSpawnFollower", client_pushes::uSpawnFollower},
    Push{"uUnspawnFollower", client_pushes::uUnspawnFollower},
    Push{"uEmote", client_pushes::uEmote},
    Push{"uChat", client_pushes::uChat},
    Push{"userAfk", client_pushes::userAfk},
    Push{"userResetAfk", client_pushes::userResetAfk},
    Push{"electroShock", client_pushes::electroShock},
    Push{"hideFollowerEvo", client_pushes::hideFollowerEvo},
    Push{"rage", client_pushes::rage},
    Push{"manageInDuelBox", client_pushes::manageInDuelBox},
    // area loading, map characters, wild evos and the own player
    Push{"loadActorsInArea", client_pushes::loadActorsInArea},
    Push{"actorMovement", client_pushes::actorMovement},
    Push{"evoMovement", client_pushes::evoMovement},
    Push{"evoSpawn", client_pushes::evoSpawn},
    Push{"evoRemove", client_pushes::evoRemove},
    Push{"getWildEvoPositions", client_pushes::getWildEvoPositions},
    Push{"evoAttention", client_pushes::evoAttention},
    Push{"evoAttentionAccept", client_pushes::evoAttentionAccept},
    Push{"followMove", client_pushes::followMove},
    Push{"duelistRage", client_pushes::duelistRage},
    Push{"duelistBackToBase", client_pushes::duelistBackToBase},
    Push{"freeUser", client_pushes::freeUser},
    Push{"hyperLoopMoveOut", client_pushes::hyperLoopMoveOut},
    Push{"stopRunBoost", client_pushes::stopRunBoost},
    Push{"rageCharge", client_pushes::rageCharge},
    Push{"uUpdateFollowerId", client_pushes::uUpdateFollowerId},
    Push{"uChangeYLayer", client_pushes::uChangeYLayer},
    // battle and trade
    Push{"requestDuel", client_pushes::requestDuel},
    Push{"duelRequestHoldButton", client_pushes::duelRequestHoldButton},
    Push{"duelStart", client_pushes::duelStart},
    Push{"initDuel", client_pushes::initDuel},
    Push{"firstEvoReady", client_pushes::firstEvoReady},
    Push{"hideSwap", client_pushes::hideSwap},
    Push{"duelSync", client_pushes::duelSync},
    Push{"duelReady", client_pushes::duelReady},
    Push{"duelAction", client_pushes::duelAction},
    Push{"duelEnd", client_pushes::duelEnd},
    Push{"inDuelLeft", client_pushes::inDuelLeft},
    Push{"swapTimer", client_pushes::swapTimer},
    Push{"finishDuel", client_pushes::finishDuel},
    Push{"updateCatchChance", client_pushes::updateCatchChance},
    Push{"setCatchCooldown", client_pushes::setCatchCooldown},
    Push{"spectatorJoin", client_pushes::spectatorJoin},
    Push{"spectatorJoined", client_pushes::spectatorsChanged},
    Push{"spectatorEmote", client_pushes::spectatorEmote},
    Push{"spectatorJoinFail", client_pushes::spectatorJoinFail},
    Push{"spectatorLeft", client_pushes::spectatorsChanged},
    Push{"requestTrade", client_pushes::requestTrade},
    Push{"startTrade", client_pushes::startTrade},
    Push{"stopTrade", client_pushes::stopTrade},
    // world objects, surf, jobs and server
    Push{"spawnHealStation", client_pushes::spawnHealStation},
    Push{"animateHealStation", client_pushes::animateHealStation},
    Push{"removeHealStation", client_pushes::removeHealStation},
    Push{"spawnRandomDrop", client_pushes::spawnRandomDrop},
    Push{"removeRandomDrop", client_pushes::removeRandomDrop},
    Push{"randomDropCollected", client_pushes::randomDropCollected},
    Push{"callFurniture", client_pushes::callFurniture},
    Push{"removeFurniture", client_pushes::removeFurniture},
    Push{"updateFurniture", client_pushes::updateFurniture},
    Push{"useRescueService", client_pushes::useRescueService},
    Push{"surfTime", client_pushes::surfTime},
    Push{"callSurfBoard", client_pushes::callSurfBoard},
    Push{"removeSurfBoard", client_pushes::removeSurfBoard},
    Push{"surfBoost", client_pushes::surfBoost},
    Push{"stopSurfBoost", client_pushes::stopSurfBoost},
    Push{"newSurfRecord", client_pushes::newSurfRecord},
    Push{"userOnlineOffline", client_pushes::userOnlineOffline},
    Push{"updateNextDailyJobTime", client_pushes::updateNextDailyJobTime},
    Push{"refreshDailyJobs", client_pushes::refreshDailyJobs},
    Push{"updateJobProgress", client_pushes::updateJobProgress},
    Push{"claimDailyJobReward", client_pushes::claimDailyJobReward},
    Push{"updateNextMondayTimestamp", client_pushes::updateNextMondayTimestamp},
    Push{"getDeviceInfo", client_pushes::getDeviceInfo},
    Push{"serverRestart", client_pushes::serverRestart},
    // evolution
    Push{"evolutionReady", client_pushes::evolutionReady},
};

}  // namespace

// The rows are walked in order, and each action is copied into a std::string key for the link's
// function list. An action must therefore stand in one row only, since two rows of one name would
// both be set under the same key. Several actions may share a function: spectatorJoined and
// spectatorLeft both lead to spectatorsChanged. A row without a handler keeps the default nullptr
// and is skipped on installation. The array's size is deduced from the rows, so a new row needs no
// count changed, but it must be spelled Push{...} for the deduction to work.
std::span<const Push> pushes() {
  // The array converts to a span, a pointer and a length, without copying a row. This holds only
  // because pushTable has static storage: a table local to this function would be gone when the
  // caller starts its loop. The action names are string_views of literals, which last as long as
  // the program. For the uMove row, the caller reads the action, sees a non-null function and
  // registers client_pushes::uMove under that name.
  return pushTable;
}

}  // namespace client
