#pragma once
// The handlers of the lasting pushes about other players, their followers,
// the loaded area, map characters, wild evos, the own player, battles,
// trades, world objects, jobs and the server; the push table lists them by
// action.
#include <functional>

#include "data/screens.h"
#include "platform/json.h"

namespace client_pushes {

// ---- other players: arrival, rooms, visibility, poses, looks and away ----
void userJoin(Json& push);
void userLeft(Json& push);
void userChangedRoom(Json& push);
void uTurn(Json& push);
void uShow(Json& push);
void uHide(Json& push);
void userOnlineOff(Json& push);
void userOnlineOn(Json& push);
void userInMenu(Json& push);
void userBackFromMenu(Json& push);
void userCustomizationChange(Json& push);
void updateUserCustomization(Json& push);
void userUpdateName(Json& push);
void userAfk(Json& push);
void userResetAfk(Json& push);

// ---- other players: steps, placements and hops ----
void uMove(Json& push);
void uSendTo(Json& push);
void uJump(Json& push);

// ---- other players: followers, chat, emotes, rage and duel marks ----
void uSpawnFollower(Json& push);
void uUnspawnFollower(Json& push);
void hideFollowerEvo(Json& push);
void electroShock(Json& push);
void uChat(Json& push);
void uEmote(Json& push);
void rage(Json& push);
void manageInDuelBox(Json& push);

// ---- the area, map characters and wild evos ----
void loadActorsInArea(Json& push);
void actorMovement(Json& push);
void followMove(Json& push);
void evoSpawn(Json& push);
void evoMovement(Json& push);
void evoRemove(Json& push);
void getWildEvoPositions(Json& push);

// ---- characters and wild evos that chase the own player ----
void duelistRage(Json& push);
void duelistBackToBase(Json& push);
void evoAttention(Json& push);
void evoAttentionAccept(Json& push);

// ---- the own player ----
void freeUser(Json& push);
void hyperLoopMoveOut(Json& push);
void stopRunBoost(Json& push);
void rageCharge(Json& push);
void uUpdateFollowerId(Json& push);
void uChangeYLayer(Json& push);

// ---- battle and trade: invitations, the battle and its end, the trade screen ----
void requestDuel(Json& push);
void requestTrade(Json& push);
void duelRequestHoldButton(Json& push);
void duelStart(Json& push);
void spectatorJoin(Json& push);
void spectatorJoinFail(Json& push);
void initDuel(Json& push);
void firstEvoReady(Json& push);
void hideSwap(Json& push);
void duelSync(Json& push);
void duelReady(Json& push);
void duelAction(Json& push);
void inDuelLeft(Json& push);
void swapTimer(Json& push);
void updateCatchChance(Json& push);
void setCatchCooldown(Json& push);
// "spectatorJoined" and "spectatorLeft": the new spectator list.
void spectatorsChanged(Json& push);
void spectatorEmote(Json& push);
void finishDuel(Json& push);
void duelEnd(Json& push);
void startTrade(Json& push);
void stopTrade(Json& push);

// ---- world objects, surf, jobs and server ----
// Heal stations, random drops, furniture and the rescue (pushes_objects.cpp).
void spawnHealStation(Json& push);
void animateHealStation(Json& push);
void removeHealStation(Json& push);
void spawnRandomDrop(Json& push);
void removeRandomDrop(Json& push);
void randomDropCollected(Json& push);
void callFurniture(Json& push);
void removeFurniture(Json& push);
void updateFurniture(Json& push);
void useRescueService(Json& push);
// The surf game's clock, boards and boosts (pushes_surf.cpp).
void surfTime(Json& push);
void callSurfBoard(Json& push);
void removeSurfBoard(Json& push);
void surfBoost(Json& push);
void stopSurfBoost(Json& push);
void newSurfRecord(Json& push);
// Daily jobs, the league's clock, contacts and the server (pushes_server.cpp).
void updateNextDailyJobTime(Json& push);
void refreshDailyJobs(Json& push);
void updateJobProgress(Json& push);
void claimDailyJobReward(Json& push);
void updateNextMondayTimestamp(Json& push);
void userOnlineOffline(Json& push);
void getDeviceInfo(Json& push);
void serverRestart(Json& push);

// ---- evolution (pushes_evolution.cpp) ----
// The server evolved an evo: its record replaced where it is kept, the
// cut-scene, then the growth view of the panel shown reopened on it.
void evolutionReady(Json& push);

// What these pushes reach of screens built elsewhere; an empty slot is skipped.
struct WorldObjectSlots {
  std::function<void()> rescueServiceCost;        // the rescue cost toast
  std::function<void(Menu& tablet)> updateMoney;  // the tablet menu redraws its two balances
};
WorldObjectSlots& worldObjectSlots();

// The player free again after a scripted hold: the HUD back, no input
// direction, the avatar free to move and the follower following again.
void releasePlayer();

}  // namespace client_pushes
