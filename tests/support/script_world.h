#pragma once
// The real client with the composition root's slots entered into map 1 of
// the fixture world (the real HUD, the world speech box, characters 11 and
// 12 and the trigger area 40), with helpers that push script steps as the
// game server does and read the answers it received.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/app.h"
#include "data/data.h"
#include "module/net/client.h"
#include "platform/display_object.h"
#include "platform/runtime.h"
#include "scene/world/actor/actor.h"
#include "scene/world/actor/actor_registry.h"
#include "scene/world/actor/interactionBubbles.h"
#include "scene/world/hud/hud.h"
#include "scene/world/hud/hud_slots.h"
#include "scene/world/jail.h"
#include "scene/world/map/checker.h"
#include "scene/world/map/map_manager.h"
#include "scene/world/script/actorAction.h"
#include "scene/world/startup_roads.h"
#include "scene/world/startup_world.h"
#include "support/harness.h"

namespace support {

class ScriptWorld : public testing::Test {
 protected:
  static constexpr const char* ownId = "1001";

  explicit ScriptWorld(World world = World::standard()) : h({.world = std::move(world)}) {}

  void SetUp() override {
    ASSERT_TRUE(h.ready());
    installSessionSlots();
    ASSERT_TRUE(h.boot());
    ASSERT_TRUE(h.runUntil([] { return data().startOver && !data().isStartingUp; }, 4000));
    h.runFrames(2);
  }
  void TearDown() override {
    closeScreens();
    startup::roadSlots() = {};
    startup::worldEntrySlots() = {};
    jail::jailSlots() = {};
    hudSlots() = {};
    mapManagerSlots() = {};
    checker::checkerSlots().startAction = {};
    interactionBubbles::interactionSlots().startAction = {};
    actorAction::scriptSlots() = {};
  }

  LinkServer& game() { return h.servers().game(); }
  // A finger at that point in content pixels, one frame a phase.
  void touch(platform::TouchPhase phase, platform::Point at) {
    platform::runtime().input().touch(phase, at.x, at.y);
    h.step();
  }
  // Down and up at the centre of what is drawn.
  void tap(const platform::DisplayObject& object) {
    const platform::Bounds b = object.contentBounds();
    const platform::Point centre{(b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2};
    touch(platform::TouchPhase::Began, centre);
    touch(platform::TouchPhase::Ended, centre);
  }
  // One step pushed by the owner (trigger area 40 of map 1) with this lead.
  Json push(const Json& step, const std::string& lead = ownId, const Json& extra = Json::object()) {
    Json message = {{"action", "actorAction"},
                    {"actorId", 40},
                    {"stateId", 2},
                    {"mapId", 1},
                    {"lead", lead},
                    {"actionId", ++actionId},
                    {"globalStream", false},
                    {"globalDialog", false},
                    {"actionList", Json::array({step})}};
    message.update(extra);
    game().lastPeer()->send(message);
    return message;
  }
  void pushRaw(const Json& message) { game().lastPeer()->send(message); }
  // The messages of an action received so far, after the servers have
  // read what the client has sent (no client frame runs), without the
  // link's running count.
  std::vector<Json> sent(std::string_view action = "actorAction") {
    int polls = 0;
    h.settle([&] { return ++polls > 20; });
    std::vector<Json> messages = game().received(action);
    for (Json& message : messages) message.erase("packCount");
    return messages;
  }
  // The script of that character, as talking to it starts it: the player
  // held and the HUD stepped back, then the request.
  void talkTo(long long actorId) {
    actorAction::stopPlayer();
    client::send(
        {{"action", "startAction"}, {"space", "actor"}, {"actorId", actorId}, {"stateId", 1}, {"mapId", 1}});
  }
  static actor* player() { return actor_registry::player(); }
  static actor* character(long long id) { return dynamic_cast<actor*>(data().actors.character(1, id)); }
  static const hud* shownHud() { return dynamic_cast<const hud*>(data().headUpDisplay.get()); }
  static double hudAlpha() { return shownHud()->group->alpha; }

  Harness h;
  long long actionId = 0;
};

}  // namespace support
