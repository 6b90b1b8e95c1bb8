#pragma once
// The pedia's parts on the null renderer: a 280 x 200 display at scale 2, a
// small species catalog with pedia numbers 1, 2, 5, 9 and 1000, the player's
// record, and the console captured; PediaLinkTest adds a game link to a
// scripted server.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/data.h"
#include "module/gui/gui_fixture.h"
#include "module/net/client.h"
#include "platform/console.h"
#include "support/link_server.h"

class PediaTest : public TextGuiTest {
 protected:
  static constexpr double scale = 2;

  void SetUp() override {
    TextGuiTest::SetUp();
    resetData();
    Data& d = data();
    d.scaleN = scale;
    d.contentWidth = 280 * scale;
    d.contentHeight = 200 * scale;
    d.resetDisplayInfo();
    d.evoCatalog = Json::object();
    for (const int number : {1, 2, 5, 9, 1000}) addSpecies(number, number);
    d.playerData = {{"preferences", {{"user_language", "EN-US"}}}, {"misc", Json::object()}};
  }
  void TearDown() override {
    resetData();
    TextGuiTest::TearDown();
  }

  // A species with that id and pedia number, named "Evo<id>", drawn as sprite 100 + id.
  static Json& addSpecies(long long evoId, long long number) {
    Json& entry = data().evoCatalog[std::to_string(evoId)];
    entry = {{"evo_id", evoId},
             {"evo_index", number},
             {"evo_name", "Evo" + std::to_string(evoId)},
             {"sprite_id", 100 + evoId},
             {"evo_type", Json::array({"fire"})}};
    return entry;
  }
  static void setPedia(Json pedia) { data().playerData["pedia"] = std::move(pedia); }

  platform::console::Capture console;
};

class PediaLinkTest : public PediaTest {
 protected:
  void SetUp() override {
    PediaTest::SetUp();
    server = support::LinkServer::create({.name = "game"});
    ASSERT_NE(server, nullptr);
    client::connect({{"host", "127.0.0.1"}, {"port", server->port()}}, {});
  }
  void TearDown() override {
    client::reset();
    PediaTest::TearDown();
  }
  // Some frames for the client and the server to exchange what is queued.
  void exchange(int rounds = 3) {
    for (int i = 0; i < rounds; ++i) {
      frames(1);
      server->poll();
    }
  }
  std::vector<Json> sent(std::string_view action) {
    exchange();
    return server->received(action);
  }
  // The server answers an action with that message (its action added).
  void answer(const std::string& action, Json reply) {
    reply["action"] = action;
    server->on(action, [reply](support::Peer& peer, const Json&) { peer.send(reply); });
  }
  void push(Json message) {
    exchange();
    server->pushAll(message);
    exchange();
  }
  void keyUp(const std::string& key) {
    rt.input().key({.phase = platform::KeyPhase::Up, .keyName = key});
    frames(1);
  }
  static platform::Point centreOf(const platform::DisplayObject& object) {
    const platform::Bounds b = object.contentBounds();
    return {(b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2};
  }
  void tapAt(platform::Point p) {
    touch(platform::TouchPhase::Began, p.x, p.y);
    touch(platform::TouchPhase::Ended, p.x, p.y);
  }

  std::unique_ptr<support::LinkServer> server;
};
