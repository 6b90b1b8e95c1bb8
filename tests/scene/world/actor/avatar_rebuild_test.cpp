// A world avatar drawn again keeps the tablet pose, else stands, at its facing.
#include "scene/world/actor/avatar_rebuild.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "actor_fixture.h"

namespace {

// Builds a player at a tile, changes its pose or its record, calls rebuildWorldAvatar and looks at
// the new layers. A rebuild may replace the sprites, so the tests reach them through the player
// again after each call and keep no layer across it.
class AvatarRebuild : public ActorTest {
 protected:
  void SetUp() override {
    ActorTest::SetUp();
    player = make({.npcNum = "player", .actorType = "player", .x = 8, .y = 6});
    ASSERT_NE(player, nullptr);
  }
  std::unique_ptr<actor> player;
};

}  // namespace

TEST_F(AvatarRebuild, TheTabletPoseStaysAndAnyOtherBecomesTheStandingPoseAtTheFacing) {
  // A walking-side name such as 5-3 and a pose such as 7 both end as 6; only 7-menu is kept by
  // name.
  const std::pair<std::string, std::string> cases[] = {{"7-menu", "7-menu"}, {"5-3", "6"}, {"7", "6"}};
  for (const auto& [before, after] : cases) {
    player->direction = 3;
    player->setLayeredSequence(before);
    avatar_rebuild::rebuildWorldAvatar(*player);
    ASSERT_NE(player->body.get(), nullptr);
    for (platform::Sprite* layer : player->layers()) {
      // Each layer is checked, since one left in another sequence or frame would show apart from
      // the body. Frame 3 is the direction set above.
      EXPECT_EQ(layer->sequence(), after) << before;
      EXPECT_EQ(layer->frame(), 3) << before;
    }
  }
}

TEST_F(AvatarRebuild, ThePlayersAvatarDrawsTheRecordAsItNowStands) {
  // Reads the body on each call, so the second use sees the rebuilt sprite. Only the file name is
  // compared, not its folder.
  const auto bodyFile = [this] {
    return std::filesystem::path(player->body->sheet->path).filename().string();
  };
  ASSERT_NE(player->body.get(), nullptr);
  EXPECT_EQ(bodyFile(), "normal_1.png");
  // The record is changed in place and no layer is touched, so the new file can only come from the
  // rebuild reading it again.
  d.playerData["customization"]["skin_color"] = 3;
  avatar_rebuild::rebuildWorldAvatar(*player);
  ASSERT_NE(player->body.get(), nullptr);
  EXPECT_EQ(bodyFile(), "normal_3.png");
}
