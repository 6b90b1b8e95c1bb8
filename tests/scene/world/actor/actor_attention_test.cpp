// A wild evo's attention path to the player.
#include "scene/world/actor/actor_attention.h"

#include <gtest/gtest.h>

#include "scene/world/actor/step_fixture.h"

namespace {

// The link is connected so that reports can be counted. The evo stands at (12, 8), two tiles to
// the right of the player.
class Attention : public StepCheck {
 protected:
  void SetUp() override {
    StepCheck::SetUp();
    connect();
  }
};

TEST_F(Attention, AStraightFreePathReportsItsStartAndGoal) {
  actor& evo = object("3", 12, 8, {.actorType = "wildMon"});
  actor_attention::checkForPathLength(evo);
  EXPECT_EQ(received("evoAttentionAccept"), 0u) << "no encounter grid on the map";

  // The wall fills column 11 from top to bottom, so no way round it exists. The grid is replaced
  // between the calls, so each call has to read the current one.
  d.encounterGrid.insert_or_assign("1",
                                   platform::PathGrid(30, 20, [](int x, int) { return x == 11 ? 1 : 0; }));
  actor_attention::checkForPathLength(evo);
  EXPECT_EQ(received("evoAttentionAccept"), 0u) << "a wall of column 11 between them";

  d.encounterGrid.insert_or_assign("1", platform::PathGrid(30, 20, [](int, int) { return 0; }));
  actor_attention::checkForPathLength(evo);
  ASSERT_EQ(received("evoAttentionAccept"), 1u);
  const Json sent = server->received("evoAttentionAccept")[0];
  // From column 12 to column 10 is two steps. The actor's "3" arrives as a number.
  EXPECT_EQ(sent["pathLength"], 2);
  EXPECT_EQ(sent["spawnPointId"], 3);
  EXPECT_EQ(sent["mapId"], 1);
  EXPECT_EQ(sent["space"], "evo");
}

}  // namespace
