// The fixture bundle of map 1 through the world entry against the test
// servers, drawn headless by SDL: characters, a trigger, a wild evo, a heal
// station whose countdown each keep-alive lowers, and a drop; a character's
// bubble press; and the hour change that swaps the characters.
// VEXMORA_WORLD_SHOTS names a folder where copies go for a person to look at.
#include <string>
#include <vector>

#include "data/data.h"
#include "platform/runtime.h"
#include "scene/world/actor/actor.h"
#include "scene/world/actor/actor_registry.h"
#include "scene/world/actor/interactionBubbles.h"
#include "world_shot_fixture.h"

namespace {

constexpr long long noon = 1767225600 + 12 * 3600;  // 2026-01-01 12:00 UTC

class WorldActorsShot : public WorldShotScene {
 protected:
  void SetUp() override {
    ASSERT_TRUE(h.ready());
    h.servers().setServerTime(noon);
    actor_module::load();
    interactionBubbles::interactionSlots().startAction = [this](actor& target, const std::string& type) {
      started.push_back(target.npcNum + " " + type);
    };
    enterWorld(
        {.createPlayer = [](map_manager&,
                            bool inOutChange) { actor_module::createPlayer({.inOutChange = inOutChange}); },
         .freshActorData = h.servers().world().freshActorData(h.servers().currentTime())});
  }
  void TearDown() override {
    interactionBubbles::interactionSlots() = {};
    WorldShotScene::TearDown();
  }
  static std::vector<long long> characters() {
    std::vector<long long> ids;
    for (const auto& [id, slot] : data().actors.characters[1])
      if (actor_registry::of(slot) != nullptr) ids.push_back(id);
    return ids;
  }
  static actor* station() { return actor_registry::of(data().actors.healStation[1][1]); }
  static std::string countdown() { return station()->overhead->healStationTime->text; }
  void tap(const headButtons& button) {
    const platform::Bounds box = button.touchArea()->contentBounds();
    const double x = (box.xMin + box.xMax) / 2;
    const double y = (box.yMin + box.yMax) / 2;
    platform::runtime().input().touch(platform::TouchPhase::Began, x, y, 1);
    h.runFrames(1);
    platform::runtime().input().touch(platform::TouchPhase::Ended, x, y, 1);
    h.runFrames(1);
  }

  std::vector<std::string> started;
};

}  // namespace

TEST_F(WorldActorsShot, TheBundleFillsMapOneAndTheHourChangeSwapsItsCharacters) {
  Data& d = data();
  EXPECT_EQ(characters(), (std::vector<long long>{11, 12}));
  ASSERT_TRUE(d.trigger[1].contains(40));
  EXPECT_EQ(d.trigger[1][40]->currentTile.size(), 6u);
  actor* evo = actor_registry::of(d.wildMon["1"]["3"]);
  ASSERT_NE(evo, nullptr);
  EXPECT_EQ(evo->partId, 1);
  ASSERT_NE(actor_registry::of(d.actors.randomDrops[1][1][1]), nullptr);
  ASSERT_NE(station(), nullptr);
  ASSERT_TRUE(station()->overhead->onlineNameText);
  EXPECT_EQ(station()->overhead->onlineNameText->text, "<Ann & Bo>");
  capture("actors_of_map_1", 2, "VEXMORA_WORLD_SHOTS");

  const std::string before = countdown();
  h.servers().setServerTime(noon + 65);
  h.runFrames(120);
  EXPECT_NE(countdown(), before);
  EXPECT_EQ(countdown(), "13:55");

  actor& talker = *actor_registry::of(d.actors.characters[1][11]);
  interactionBubbles::callInteractionBubbles(talker, {"dialog"});
  h.runFrames(1);
  tap(*talker.headButtons.at(0));
  EXPECT_EQ(started, (std::vector<std::string>{"11 dialog"}));
  EXPECT_TRUE(talker.headButtons.empty());

  h.servers().setServerTime(noon + 8 * 3600);
  ASSERT_TRUE(h.runUntil([&] { return characters() == std::vector<long long>{31}; }, 3000));
  EXPECT_EQ(actor_registry::of(d.wildMon["1"]["3"]), evo);
  EXPECT_EQ(d.trigger[1][40]->currentTile.size(), 6u);
}
