#pragma once
// The bag's parts on the item popups' ground: the fixture world's items and
// player, with helpers that set owned records, eggs and the server clock.
#include <optional>
#include <string>
#include <vector>

#include "data/item_records.h"
#include "module/item_popup_fixture.h"
#include "module/net/client.h"
#include "module/text_color.h"
#include "support/link_server.h"

class BagTest : public ItemPopupTest {
 protected:
  static constexpr double now = 1767427200;

  void SetUp() override {
    ItemPopupTest::SetUp();
    d.currentTime = {{"timestamp", now}};
  }
  void own(long long itemId, long long quantity) {
    d.userInventory[std::to_string(itemId)] = {
        {"item_id", itemId}, {"inventory_id", 100 + itemId}, {"quantity", quantity}};
  }
  // An egg of that item; a hatchTime `left` seconds after the clock, or none.
  void ownEgg(long long inventoryId, long long itemId, std::optional<double> left = std::nullopt) {
    Json custom = {{"public_id_1", 7001}, {"public_id_2", 7002}};
    if (left) custom["hatchTime"] = now + *left;
    d.userEggInventory[std::to_string(inventoryId)] = {
        {"item_id", itemId}, {"inventory_id", inventoryId}, {"custom_data", custom}};
  }
  // Frames until the clock stands that many ms after `from`.
  void runUntil(double from, double ms) {
    while (rt.clock().now() < from + ms) frames(1);
  }
  void ownNothing() {
    d.userInventory = Json::object();
    d.userEggInventory = Json::object();
  }
  // A catalog item of that category and custom data.
  void catalogItem(long long itemId, const std::string& category, Json customData = Json::object()) {
    d.itemCatalog[std::to_string(itemId)] = {
        {"item_id", itemId},
        {"item_name", "Item " + std::to_string(itemId)},
        {"category", category},
        {"custom_data", customData},
        {"description", {{"EN-US", "About item " + std::to_string(itemId)}}}};
  }
};

// The same with a game link to a scripted server, which answers nothing
// until a test says so.
class BagLinkTest : public BagTest {
 protected:
  void SetUp() override {
    BagTest::SetUp();
    server = support::LinkServer::create({.name = "game"});
    ASSERT_NE(server, nullptr);
    client::connect({{"host", "127.0.0.1"}, {"port", server->port()}}, {});
    exchange();
  }
  void TearDown() override {
    client::reset();
    BagTest::TearDown();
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
  // The server's answer to the latest request, as a reply of that action.
  void reply(const std::string& action, Json message = Json::object()) {
    exchange();
    message["action"] = action;
    ASSERT_NE(server->lastPeer(), nullptr);
    server->lastPeer()->send(message);
    exchange();
  }

  std::unique_ptr<support::LinkServer> server;
};

// Touches at the middle of what a display object covers on screen.
inline platform::Point centreOf(const platform::DisplayObject& object) {
  const platform::Bounds b = object.contentBounds();
  return {(b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2};
}
