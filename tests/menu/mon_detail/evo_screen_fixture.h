#pragma once
// The EVO screen's parts on the null renderer: a 280 x 200 display at
// scale 2, the fixture world's catalogs, a party of records written by each
// test, a game link to a scripted server, and the console captured.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/data.h"
#include "menu/mon_detail/mon_detail.h"
#include "module/gui/gui_fixture.h"
#include "module/hooks.h"
#include "module/net/client.h"
#include "platform/console.h"
#include "support/link_server.h"
#include "support/pump.h"
#include "support/world.h"

class EvoScreenTest : public TextGuiTest {
 protected:
  static constexpr double scale = 2;
  static constexpr double boostLength = 3600;  // item 287's seconds
  static constexpr double now = 100000;        // the server clock

  void SetUp() override {
    TextGuiTest::SetUp();
    resetData();
    hooks::resetSlots();
    Data& d = data();
    setDisplay(280, 200);
    support::World world = support::World::standard();
    d.evoCatalog = world.table("catalogEvo");
    d.abilityCatalog = world.table("catalogAbility");
    d.attackCatalog = world.table("catalogAttack");
    d.mapList = world.table("mapList");
    d.itemCatalog = world.table("catalogItem");
    d.itemCatalog["287"] = {
        {"item_id", 287}, {"item_name", "XP Boost"}, {"custom_data", {{"time", boostLength}}}};
    d.playerData = {{"preferences", {{"user_language", "EN-US"}}},
                    {"misc", {{"user_name", "Tester"}, {"follower_id", 1}}},
                    {"notification", Json::object()}};
    d.currentTime = {{"timestamp", now}, {"hours", 12}};
    d.playerParty = Json::array({evo(1, 1), evo(2, 2), evo(3, 3)});
    server = support::LinkServer::create({.name = "game"});
    ASSERT_NE(server, nullptr);
    client::connect({{"host", "127.0.0.1"}, {"port", server->port()}}, {});
  }
  void TearDown() override {
    mon_detail::module().remove();
    mon_detail::module().onRemoveCallback = nullptr;
    client::reset();
    hooks::resetSlots();
    resetData();
    TextGuiTest::TearDown();
  }

  static void setDisplay(double width, double height) {
    Data& d = data();
    d.scaleN = scale;
    d.contentWidth = width * scale;
    d.contentHeight = height * scale;
    d.resetDisplayInfo();
  }
  // A party record of that species, at full health.
  static Json evo(int uniqueId, int evoId) {
    return {{"unique_id", uniqueId},  {"evo_id", evoId}, {"lvl", 4},      {"xp", 5},
            {"next_lvl", 40},         {"hp", 30},        {"hp_left", 30}, {"store_location", "party"},
            {"store_index", uniqueId}};
  }
  // What the server received of an action after the client has sent it (and a few frames).
  std::vector<Json> sent(std::string_view action) {
    for (int i = 0; i < 3; ++i) {
      frames(1);
      server->poll();
    }
    return server->received(action);
  }
  void keyUp(const std::string& key) {
    rt.input().key({.phase = platform::KeyPhase::Up, .keyName = key});
    frames(1);
  }
  // The keep-alive answer's tick at the server time `seconds`.
  void tickAt(double seconds) {
    data().currentTime["timestamp"] = seconds;
    Data& d = data();
    if (const auto ticker = d.monDetailXpIconTime) ticker();
    for (const auto& boost : d.monBoxXpBoost)
      if (const auto ticker = boost) ticker();
  }
  // ---- the inventory fetch of the confirmation and the offer screen ----
  // Answers the pending "getUserInventory" with these rows, after the request has arrived.
  void answerInventory(const Json& rows) {
    sent("getUserInventory");
    server->lastPeer()->send({{"action", "getUserInventory"}, {"result", rows}});
    sent("getUserInventory");
  }
  // The callbacks noted so far, without the sounds.
  std::vector<std::string> calls() const {
    std::vector<std::string> seen;
    for (const std::string& entry : log)
      if (entry.rfind("sound:", 0) != 0) seen.push_back(entry);
    return seen;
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
  platform::console::Capture console;
};
