#pragma once
// The face picker and the solarium on the null renderer: the actor tests'
// world with the player's actor on map 1, the game's fonts, a game link to
// a scripted server and touches by an object's middle.
#include <memory>
#include <string>
#include <vector>

#include "module/net/client.h"
#include "module/pixelFont/call_fonts.h"
#include "scene/world/actor/actor_fixture.h"
#include "support/link_server.h"

class LookPickerTest : public ActorTest {
 protected:
  void SetUp() override {
    ActorTest::SetUp();
    call_fonts::load();
    d.solariumPrice = 300;
    d.playerData["customization"]["mimic"] = 25;
    d.playerData["customization"]["skin_color"] = 1;
    actor_module::createPlayer();
    ASSERT_NE(actor_registry::player(), nullptr);
    server = support::LinkServer::create({.name = "game"});
    ASSERT_NE(server, nullptr);
    client::connect({{"host", "127.0.0.1"}, {"port", server->port()}}, {});
  }
  void TearDown() override {
    client::reset();
    ActorTest::TearDown();
  }

  void exchange(int rounds = 3) {
    for (int i = 0; i < rounds; ++i) {
      frames(1);
      server->poll();
    }
  }
  // The actions the server has received, in order.
  std::vector<std::string> actions() {
    exchange();
    std::vector<std::string> names;
    for (const Json& message : server->received()) names.push_back(json::getString(message, "action"));
    return names;
  }
  void tap(const platform::DisplayObject& object) {
    const platform::Bounds b = object.contentBounds();
    tapAt((b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2);
  }
  // A corner of the screen, beside every box.
  void tapBeside() { tapAt(2, 2); }
  void tapAt(double x, double y) {
    rt.input().touch(platform::TouchPhase::Began, x, y, 1);
    frames(1);
    rt.input().touch(platform::TouchPhase::Ended, x, y, 1);
    frames(1);
  }
  static actor& player() { return *actor_registry::player(); }
  Json& look() { return d.playerData["customization"]; }

  std::unique_ptr<support::LinkServer> server;
};
