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
    Push{"userJoin"},
    Push{"userLeft"},
    Push{"uMove"},
    Push{"uTurn"},
    Push{"uShow"},
    Push{"uHide"},
    Push{"uSendTo"},
    Push{"uJump"},
    Push{"userOnlineOff"},
    Push{"userOnlineOn"},
    Push{"userChangedRoom"},
    Push{"userInMenu"},
    Push{"userBackFromMenu"},
    Push{"userCustomizationChange"},
    Push{"updateUserCustomization"},
    Push{"userUpdateName"},
    Push{"uSpawnFollower"},
    Push{"uUnspawnFollower"},
    Push{"uEmote"},
    Push{"uChat"},
    Push{"userAfk"},
    Push{"userResetAfk"},
    Push{"electroShock"},
    Push{"hideFollowerEvo"},
    Push{"rage"},
    Push{"manageInDuelBox"},
    // area loading, map characters, wild evos and the own player
    Push{"loadActorsInArea"},
    Push{"actorMovement"},
    Push{"evoMovement"},
    Push{"evoSpawn"},
    Push{"evoRemove"},
    Push{"getWildEvoPositions"},
    Push{"evoAttention"},
    Push{"evoAttentionAccept"},
    Push{"followMove"},
    Push{"duelistRage"},
    Push{"duelistBackToBase"},
    Push{"freeUser"},
    Push{"hyperLoopMoveOut"},
    Push{"stopRunBoost"},
    Push{"rageCharge"},
    Push{"uUpdateFollowerId"},
    Push{"uChangeYLayer"},
    // battle and trade
    Push{"requestDuel"},
    Push{"duelRequestHoldButton"},
    Push{"duelStart"},
    Push{"initDuel"},
    Push{"firstEvoReady"},
    Push{"hideSwap"},
    Push{"duelSync"},
    Push{"duelReady"},
    Push{"duelAction"},
    Push{"duelEnd"},
    Push{"inDuelLeft"},
    Push{"swapTimer"},
    Push{"finishDuel"},
    Push{"updateCatchChance"},
    Push{"setCatchCooldown"},
    Push{"spectatorJoin"},
    Push{"spectatorJoined"},
    Push{"spectatorEmote"},
    Push{"spectatorJoinFail"},
    Push{"spectatorLeft"},
    Push{"requestTrade"},
    Push{"startTrade"},
    Push{"stopTrade"},
    // world objects, surf, jobs and server
    Push{"spawnHealStation"},
    Push{"animateHealStation"},
    Push{"removeHealStation"},
    Push{"spawnRandomDrop"},
    Push{"removeRandomDrop"},
    Push{"randomDropCollected"},
    Push{"callFurniture"},
    Push{"removeFurniture"},
    Push{"updateFurniture"},
    Push{"useRescueService"},
    Push{"surfTime"},
    Push{"callSurfBoard"},
    Push{"removeSurfBoard"},
    Push{"surfBoost"},
    Push{"stopSurfBoost"},
    Push{"newSurfRecord"},
    Push{"userOnlineOffline"},
    Push{"updateNextDailyJobTime"},
    Push{"refreshDailyJobs"},
    Push{"updateJobProgress"},
    Push{"claimDailyJobReward"},
    Push{"updateNextMondayTimestamp"},
    Push{"getDeviceInfo"},
    Push{"serverRestart"},
};

}  // namespace

std::span<const Push> pushes() {
  return pushTable;
}

}  // namespace client
