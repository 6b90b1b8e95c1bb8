// A script of screens and effects end to end: the real client walks onto the
// fixture's trigger area, and the test game server plays a job step (a
// new-job card, then a state card, each closed by the player's key), an
// item grant through a stand-in popup, a bar shop whose stand-in sells the
// second item, a zoom the player closes with its button and a countdown;
// the server hears each answer once, in order, with its branch.
#include "scene/world/script/script_screens.h"

#include <gtest/gtest.h>

#include "module/popups/questPopup.h"
#include "platform/input.h"
#include "platform/runtime.h"
#include "platform/timer.h"
#include "scene/world/screen_slots.h"
#include "scene/world/script/script_overlays.h"
#include "support/script_server.h"
#include "support/script_world.h"

namespace {

Json special(const std::string& type, const Json& fields) {
  Json step = {{"action", "specialNpc"}, {"actionType", type}};
  step.update(fields);
  return step;
}

// The player two tiles left of the trigger area, facing it, with a job catalog the cards read.
support::World world() {
  support::World world = support::World::standard();
  world.player()["localization"].update({{"x", 18}, {"y", 8}, {"direction", 4}});
  world.table("catalogQuest")["1"].update(
      {{"icon", "1"}, {"initial_state", 1}, {"title", {{"EN-US", "First steps"}}}});
  world.table("catalogState")["1"]["title"] = {{"EN-US", "Find the lighthouse"}};
  return world;
}

support::FixtureScript screensScript() {
  const Json job = {{"quest_id", 1}, {"state_id", 1}, {"done", false}};
  const Json bar = {{"shop_type", "bar"}, {"items", {{{"item_id", 1}}, {{"item_id", 249}}}}};
  return {
      .nodes = {{.step = {{"action", "manageQuest"},
                          {"jobs", {job}},
                          {"startQuest", 1},
                          {"showPopupNewQuest", true},
                          {"changeStateTo", 1},
                          {"showPopupNewState", true}},
                 .waits = true},
                {.step = {{"action", "inventoryManager"}, {"item", 1}, {"itemQuantity", 2}}, .waits = true},
                {.step = special("Shopkeeper", {{"storeId", 3}, {"shopData", bar}}), .waits = true},
                {.step = special("Zoom", {{"zoom", 200}, {"time", 0}}), .waits = true},
                {.step = special("CountDown", {{"countdown", "GO"}}), .waits = true}}};
}

class ScriptScreens : public support::ScriptWorld {
 protected:
  ScriptScreens() : ScriptWorld(world()) {}

  void SetUp() override {
    ScriptWorld::SetUp();
    h.servers().scripts().add(40, screensScript());
    game().on("getUserInventory", [](support::Peer& peer, const Json&) {
      peer.send({{"action", "getUserInventory"}, {"result", Json::array()}});
    });
    // Stand-ins that close by themselves a frame later: the popup after its
    // card was seen, the shop after selling its second item.
    screen_slots::slots().screens.newGrantPopup = [this](const screen_slots::GrantPopupOptions& options) {
      granted.push_back(options.itemId);
      platform::timer::performWithDelay(20,
                                        [close = options.onClose](const platform::TimerEvent&) { close(); });
    };
    script_screens::slots().shop = [this](script_screens::ShopOptions options) {
      shops.push_back(options.shopId);
      platform::timer::performWithDelay(
          20, [close = options.callback](const platform::TimerEvent&) { close(2); });
    };
  }
  void TearDown() override {
    script_screens::resetSlots();
    screen_slots::resetSlots();
    ScriptWorld::TearDown();
  }

  void key(platform::KeyPhase phase, const std::string& name) {
    platform::runtime().input().key({.phase = phase, .keyName = name});
    h.step();
  }
  void press(const std::string& name) {
    key(platform::KeyPhase::Down, name);
    key(platform::KeyPhase::Up, name);
  }
  static questPopup* card() {
    return data().menus.empty() ? nullptr : dynamic_cast<questPopup*>(data().menus.back().get());
  }
  // Waits for a card that hears keys, and closes it with the space bar.
  void closeCardByKey() {
    ASSERT_TRUE(h.runUntil([] { return card() != nullptr && card()->isListening(); }, 60));
    press("space");
  }
  std::vector<Json> answers() { return h.servers().scripts().answers(); }

  std::vector<Json> granted;
  std::vector<Json> shops;
};

}  // namespace

TEST_F(ScriptScreens, EachScreenOfTheScriptIsAnsweredOnceInOrderWithItsBranch) {
  key(platform::KeyPhase::Down, "right");
  ASSERT_TRUE(h.runUntil([] { return player()->x == 20; }, 120));
  key(platform::KeyPhase::Up, "right");

  ASSERT_TRUE(h.runUntil([] { return card() != nullptr; }, 120)) << "the new-job card";
  EXPECT_TRUE(card()->startQuest);
  EXPECT_NE(card()->nameText->text.find("Find the lighthouse"), std::string::npos);
  closeCardByKey();
  ASSERT_TRUE(h.runUntil([] { return card() != nullptr && card()->changeStateTo; }, 10)) << "the state card";
  EXPECT_TRUE(answers().empty()) << "the job step waits for its last card";
  closeCardByKey();

  ASSERT_TRUE(h.runUntil([] { return script_overlays::zoomShown(); }, 120)) << "grant, shop, then the zoom";
  EXPECT_EQ(granted, (std::vector<Json>{1}));
  EXPECT_EQ(shops, (std::vector<Json>{3}));
  EXPECT_EQ(answers().size(), 3u);
  const Data& d = data();
  platform::runtime().input().touch(platform::TouchPhase::Began, d.contentWidth - 15 * d.scaleN,
                                    15 * d.scaleN);
  platform::runtime().input().touch(platform::TouchPhase::Ended, d.contentWidth - 15 * d.scaleN,
                                    15 * d.scaleN);
  ASSERT_TRUE(h.runUntil([&] { return answers().size() == 5; }, 60))
      << "the zoom closed, the countdown answered";
  EXPECT_EQ(script_overlays::countDownText(), "GO");

  std::vector<Json> branches;
  long long lastId = 0;
  for (const Json& answer : answers()) {
    branches.push_back(answer.contains("toBranch") ? answer["toBranch"] : Json());
    EXPECT_GT(answer["actionId"].get<long long>(), lastId) << "in order";
    lastId = answer["actionId"].get<long long>();
  }
  EXPECT_EQ(branches, (std::vector<Json>{nullptr, nullptr, 2, nullptr, nullptr}));
  ASSERT_TRUE(h.runUntil([] { return !player()->stop; }, 30)) << "the end frees the player";
  h.runFrames(70);
  EXPECT_EQ(script_overlays::countDownText(), "") << "gone a second after GO";
  EXPECT_EQ(answers().size(), 5u);
  EXPECT_EQ(data().playerData["jobs"], (Json::array({{{"quest_id", 1}, {"state_id", 1}, {"done", false}}})));
}
