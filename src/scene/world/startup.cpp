/*
 * Resets the shared record for a new session and asks the server to join. startup clears the
 * record and the world first, then replaces the keep-alive timer, and goes on only when the game
 * link exists: it clears what needs that link, sends "join" and registers onJoin for the reply.
 * The record behind data() and the hook slots are the state shared with the rest of the world.
 */
#include "scene/world/startup.h"

#include "module/hooks.h"
#include "module/net/client.h"
#include "module/net/socket_manager.h"
#include "platform/timer.h"

namespace startup {
namespace {

constexpr double keepAliveMs = 1000;

void clearPreviousWorld() {
  Data& d = data();
  const hooks::World& world = hooks::slots().world;
  d.isStartingUp = true;
  d.wildDuelSent.reset();
  d.spawnFollowerRequestSent = false;  // its reply went with the old link
  d.rageDuelSent = false;
  d.doorCallSent.reset();
  d.startActionTriggered = false;
  d.inDayNightChange = false;  // a switch whose reply went with the old link
  d.getPossibleUserInteractionsSent = false;
  d.getPossibleInteractionsSent = false;  // no reply crosses to a new link
  d.spectatorSent = false;
  d.geoStore.clear();
  hooks::call(world.removeTextbox);
  d.clearTimers();
  client::resetStuff();
  hooks::call(world.initActorActionSocketFunctions);
  hooks::call(world.clearActors);
  hooks::call(world.removePlayerActors);
  hooks::call(world.clearAllMaps);
}

// Replaces the timer of an earlier start-up, so one request goes out a second.
void startKeepAlive() {
  data().keepAliveTimer =
      platform::timer::performWithDelay(keepAliveMs,
                                        [](const platform::TimerEvent&) {
                                          // The link is looked up on each tick instead of being
                                          // captured, so a tick without a link sends nothing and a
                                          // later link is picked up by the same timer.
                                          if (const auto& link = client::socket())
                                            link->send({{"action", "keepAlive"}, {"space", "world"}});
                                        },
                                        {.iterations = 0});
}

void clearSessionObjects(socket_manager& link) {
  Data& d = data();
  const hooks::World& world = hooks::slots().world;
  hooks::call(world.removeCountDown);
  if (const auto& recall = hooks::slots().toolkit.recallFunctions) recall(link);
  hooks::call(world.removeSurfButtons);
  hooks::call(world.removeBanTimer);
  d.userBan = nullptr;
  d.banned = false;
}

}  // namespace

void startup(const std::string& serverId) {
  clearPreviousWorld();
  // Only the first three characters count: "DEV2" gives false, while "EU1", or an id shorter than
  // three characters, gives true.
  data().liveVersion = serverId.substr(0, 3) != "DEV";
  startKeepAlive();
  const auto& link = client::socket();
  if (!link) return;
  clearSessionObjects(*link);
  // The versions sent are those storeSentTables recorded after a successful save, or the 1 that
  // forgetVersions wrote for a missing table.
  link->send({{"action", "join"},
              {"deviceId", data().deviceName()},
              {"assetsVersions", json::getObject(data().assetVersions, "gameData")}});
  link->functionList().set("join", onJoin);
}

}  // namespace startup
