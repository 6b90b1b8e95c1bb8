// The follower's shock in the entered world, drawn headless by SDL: the
// bolts show beside it toward its facing and are gone at their first frame
// change. VEXMORA_WORLD_SHOTS names a folder where a copy goes for a person
// to look at.
#include <cstdlib>

#include "data/data.h"
#include "scene/world/actor/actor.h"
#include "scene/world/follower.h"
#include "world_shot_fixture.h"

namespace {

constexpr Rgb bolt{250, 220, 70};

class ShockShot : public WorldShotScene {
 protected:
  void SetUp() override {
    ASSERT_TRUE(h.ready());
    actor_module::load();
    enterWorld(
        {.createPlayer = [](map_manager&,
                            bool inOutChange) { actor_module::createPlayer({.inOutChange = inOutChange}); },
         .freshActorData = h.servers().world().freshActorData(h.servers().currentTime())});
  }
  // Pixels of the bolts' colour inside a content box.
  int bolts(const platform::Bounds& box) const {
    int count = 0;
    for (int y = static_cast<int>(box.yMin); y < static_cast<int>(box.yMax); ++y)
      for (int x = static_cast<int>(box.xMin); x < static_cast<int>(box.xMax); ++x) {
        const Rgb p = pixel(x, y);
        if (std::abs(p.r - bolt.r) + std::abs(p.g - bolt.g) + std::abs(p.b - bolt.b) < 24) ++count;
      }
    return count;
  }
};

}  // namespace

TEST_F(ShockShot, TheBoltsShowBesideTheFollowerAndAreGoneAtTheFirstFrameChange) {
  actor* follower =
      follower::createFollower({.spriteId = 104, .evoId = 1, .locX = 12, .locY = 12, .direction = 4});
  ASSERT_NE(follower, nullptr);
  h.runFrames(2);
  follower->electroShock();
  ASSERT_TRUE(follower->electroShockSprite);
  const platform::Bounds box = follower->electroShockSprite->contentBounds();
  capture("follower_shock", 1, "VEXMORA_WORLD_SHOTS");
  EXPECT_GT(bolts(box), 20);
  const double middle = (box.xMin + box.xMax) / 2;
  EXPECT_GT(bolts({.xMin = middle, .yMin = box.yMin, .xMax = box.xMax, .yMax = box.yMax}),
            2 * bolts({.xMin = box.xMin, .yMin = box.yMin, .xMax = middle, .yMax = box.yMax}))
      << "the bolts leap to the right";
  capture("follower_after_shock", 3);
  EXPECT_FALSE(follower->electroShockSprite);
  EXPECT_EQ(bolts(box), 0);
}
