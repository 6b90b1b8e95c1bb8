// The summon box: taps summon, a hold opens the party strip, the strip chooses the favourite.
#include "module/follower_swap_box.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/input.h"
#include "scene/world/actor/step_fixture.h"
#include "scene/world/follower.h"
#include "scene/world/map/map_manager.h"

namespace {

// A party of two, the first the favourite, and the box in the HUD's group.
class SummonBoxTest : public StepCheck {
 protected:
  void SetUp() override {
    StepCheck::SetUp();
    connect();
    // The data must be in place before create(): the box resolves its favourite at once. Here
    // follower_id 1 leads to unique_id 1, evo_id 1 and sprite_id 101.
    d.playerParty = Json::array({{{"unique_id", 1}, {"evo_id", 1}, {"hp_left", 20}},
                                 {{"unique_id", 2}, {"evo_id", 2}, {"hp_left", 20}}});
    d.evoCatalog = {{"1", {{"sprite_id", 101}}}, {"2", {{"sprite_id", 102}}}};
    d.playerData["misc"] = {{"follower_id", 1}};
    box = follower_swap_box::create({}, *d.mapManager->hudGroup);
  }
  void TearDown() override {
    box.reset();
    StepCheck::TearDown();
  }
  void touch(platform::TouchPhase phase, const class_button& button) {
    // Bounds are read anew for each touch, so a button that has moved is still hit in its middle.
    const platform::Bounds bounds = button.group->contentBounds();
    rt.input().touch(phase, (bounds.xMin + bounds.xMax) / 2, (bounds.yMin + bounds.yMax) / 2);
    rt.step();
  }
  void tap(const class_button& button) {
    touch(platform::TouchPhase::Began, button);
    touch(platform::TouchPhase::Ended, button);
  }
  void hold() {
    touch(platform::TouchPhase::Began, *box->summonButton);
    // Long enough for the press to count as a hold. The finger stays down, so a test that wants
    // the release sends Ended itself.
    wait(310);
  }
  size_t requests() { return received("uSpawnFollowerRequest"); }

  std::unique_ptr<follower_swap_box> box;
};

TEST_F(SummonBoxTest, ATapSummonsAndAHoldOpensTheStripWithoutARequest) {
  EXPECT_EQ(box->favSpriteId, "101");
  tap(*box->summonButton);
  EXPECT_EQ(requests(), 1u);
  EXPECT_FALSE(box->stripOpen());

  // Cleared so that the unchanged count at the end cannot be put down to a flag left over from the
  // first tap.
  d.spawnFollowerRequestSent = false;
  hold();
  EXPECT_TRUE(box->stripOpen());
  touch(platform::TouchPhase::Ended, *box->summonButton);
  EXPECT_TRUE(box->stripOpen()) << "the release of the same press keeps it";
  tap(*box->summonButton);
  EXPECT_FALSE(box->stripOpen());
  EXPECT_EQ(requests(), 1u);
}

TEST_F(SummonBoxTest, AnotherStripIconOnlyChoosesTheFavourite) {
  hold();
  touch(platform::TouchPhase::Ended, *box->summonButton);
  ASSERT_EQ(box->evoBoxes.size(), 2u);
  tap(*box->evoBoxes[1]);
  // The comma operator runs the fixture's received() first and drops its result; the list kept is
  // the one read from the server afterwards.
  const std::vector<Json> chosen = (received("uUpdateFollowerId"), server->received("uUpdateFollowerId"));
  ASSERT_EQ(chosen.size(), 1u);
  EXPECT_EQ(chosen[0]["index"], 2);
  EXPECT_EQ(requests(), 0u);
  tap(*box->evoBoxes[1]);
  EXPECT_EQ(requests(), 1u) << "the selected icon summons";
  EXPECT_TRUE(box->stripOpen());
}

TEST_F(SummonBoxTest, AnUnusableFavouriteOpensTheStripAndASpawnBlockIgnoresEverything) {
  d.playerParty[0]["hp_left"] = 0;
  // The test edits the party data directly, so the icon has to be told to read it again.
  box->updateIcon();
  EXPECT_TRUE(box->ko);
  EXPECT_TRUE(box->summonButtonKo->isVisible);
  tap(*box->summonButton);
  EXPECT_TRUE(box->stripOpen());
  EXPECT_EQ(requests(), 0u);

  // Closes the strip the tap has just opened. A blocked hold changes nothing, so an open strip
  // would still be open at the last check.
  box->fade("out");
  d.spawnBlock = true;
  hold();
  touch(platform::TouchPhase::Ended, *box->summonButton);
  EXPECT_FALSE(box->stripOpen());
  EXPECT_EQ(requests(), 0u);
}

}  // namespace
