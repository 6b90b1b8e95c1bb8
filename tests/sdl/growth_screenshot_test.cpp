// The growth view drawn headless by SDL over the entered fixture world: a
// first form's locked tree, the ready evo's open candy row, a middle form
// scrolled to its level, the skill popup of an attack and of an ability,
// and the candy popup of a candy the player lacks. Saved under
// <build>/screenshots for a person to look at, and checked at chosen pixels.
#include <algorithm>
#include <filesystem>

#include "data/data.h"
#include "menu/mon_detail/growth_view.h"
#include "menu/mon_detail/mon_detail.h"
#include "menu/mon_detail/ravuzedu_popup.h"
#include "menu/mon_detail/skill_popup_mon.h"
#include "module/pixelFont/call_fonts.h"
#include "platform/input.h"
#include "platform/runtime.h"
#include "world_shot_fixture.h"

namespace {

using platform::TouchPhase;

// The tests show a party row in the growth view, let frames run until its rows and popups have
// settled, save a shot and compare colours at chosen points. SetUp names the growth view before
// the screen is initialised, and the helpers depend on that: shown() casts the right panel's
// current view, and node() goes through it. Nodes, rows and popups are looked up again after each
// change, so that they come from the view now on the panel.
class GrowthShot : public WorldShotScene {
 protected:
  void SetUp() override {
    // A failed assertion here ends SetUp, and the test framework then skips the test body but
    // still runs TearDown.
    ASSERT_TRUE(h.ready());
    call_fonts::load();
    enterWorld();
    // The view's name has to be stored before init, as the cast in shown() throws when another
    // view is on the panel.
    data().lastPanelRightView = "growth";
    mon_detail::module().init();
  }
  void TearDown() override {
    mon_detail::module().remove();
    WorldShotScene::TearDown();
  }
  void shoot(const std::string& name) {
    const auto shots = std::filesystem::path(VEXMORA_RESOURCE_DIR).parent_path() / "screenshots";
    std::filesystem::create_directories(shots);
    capture(name, 3, "VEXMORA_WORLD_SHOTS", shots);
  }
  static platform::Point centreOf(const platform::DisplayObject& object) {
    const platform::Bounds b = object.contentBounds();
    return {(b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2};
  }
  void tap(const platform::DisplayObject& object) {
    for (const TouchPhase phase : {TouchPhase::Began, TouchPhase::Ended}) {
      // The centre is worked out again for each phase, so an object that moved during the first
      // step is still hit. The object must therefore outlive the frame after Began.
      platform::runtime().input().touch(phase, centreOf(object).x, centreOf(object).y);
      h.step();
    }
  }
  void showRow(int position) {
    // The row is selected directly instead of tapped, so it need not be in sight. Positions count
    // from one: showRow(3) selects referenceList.at(2).
    mon_detail::module().column.referenceList.at(static_cast<size_t>(position) - 1)->select();
    h.runFrames(2);
  }
  static growth_view& shown() { return dynamic_cast<growth_view&>(*mon_detail::module().panelRight->view); }
  static growth_view::NodeView& node(int level, int index) {
    // Both numbers count from one, so node(4, 1) is skillTree[3].skillBox[0].
    return shown().skillTree.at(static_cast<size_t>(level) - 1).skillBox.at(static_cast<size_t>(index) - 1);
  }
  // The distance between the strongest and weakest channel measures colourfulness: (230, 126, 40)
  // gives 190, while (100, 104, 98) gives 6 and passes as grey.
  static int spread(Rgb c) { return std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}); }
  static bool isGrey(Rgb c) { return spread(c) < 12; }
  Rgb centrePixel(const platform::DisplayObject& object) const {
    return pixel(centreOf(object).x, centreOf(object).y);
  }
};

}  // namespace

TEST_F(GrowthShot, AFirstFormShowsItsLockedCandyRowAndItsLearnedNodeInTurquoise) {
  showRow(3);
  h.runFrames(20);
  shoot("growth_locked_first_form");
  ASSERT_EQ(shown().evolutionRows.size(), 1u);
  ASSERT_TRUE(shown().evolutionRows[0].evolutionLock);
  EXPECT_EQ(shown().skillTree.size(), 5u);
  const platform::Bounds box = node(1, 1).back->contentBounds();
  // Half a unit inside the left edge at mid height meets the ring and not the node's picture.
  const Rgb edge = pixel(box.xMin + 0.5, (box.yMin + box.yMax) / 2);
  EXPECT_GT(edge.g, edge.r + 80) << "the learned node's turquoise ring";
}

TEST_F(GrowthShot, TheReadyEvosCandyRowOpensWithItsCandiesInColourOrGrey) {
  showRow(1);
  h.runFrames(150);
  shoot("growth_candy_row_open");
  const growth_view::CandyRowView& row = shown().evolutionRows.at(0);
  ASSERT_EQ(row.divorovSprite.size(), 4u);
  // The inserted candy sets the measure for the missing one: with a spread of 100, the missing
  // candy must stay below 50.
  const int inserted = spread(centrePixel(*row.divorovSprite[0].picture.colour));
  EXPECT_GT(inserted, 60) << "an inserted candy in colour";
  EXPECT_LT(spread(centrePixel(*row.divorovSprite[2].picture.colour)), inserted / 2)
      << "a missing one mostly grey";
}

TEST_F(GrowthShot, AMiddleFormIsScrolledToItsLevel) {
  showRow(4);
  h.runFrames(20);
  shoot("growth_middle_form_scrolled");
  // The offset is negative because the content moves up under the window; a half can be held
  // exactly by a double, so plain equality works.
  EXPECT_EQ(shown().scrollView->getContentPosition().y, -69.5);
  const platform::Bounds selector = shown().levelSelector->contentBounds();
  const platform::Bounds list = shown().scrollView->window().contentBounds();
  EXPECT_GT(selector.yMin, list.yMin) << "the level 7 selector shows";
  EXPECT_LT(selector.yMax, list.yMax);
}

TEST_F(GrowthShot, TheSkillPopupOfAnAttackAndOfAnAbility) {
  showRow(3);
  tap(*node(4, 1).box->group);
  ASSERT_TRUE(shown().skillPopup);
  h.runFrames(150);
  shoot("growth_skill_popup_attack");
  ASSERT_TRUE(shown().skillPopup->statsBox);
  EXPECT_LT(pixel(2, 2).r + pixel(2, 2).g + pixel(2, 2).b, 60) << "the backdrop darkens the screen";
  const platform::Bounds button = shown().skillPopup->actionButton->group->contentBounds();
  const Rgb face = pixel((button.xMin + button.xMax) / 2, button.yMin + 3);
  EXPECT_GT(face.g, face.r) << "LEARN in green";
  // The first popup lies over the tree, so it is removed before the next node is tapped.
  shown().skillPopup->remove();

  tap(*node(3, 1).box->group);
  ASSERT_TRUE(shown().skillPopup);
  h.runFrames(150);
  shoot("growth_skill_popup_ability");
  EXPECT_FALSE(shown().skillPopup->statsBox);
}

TEST_F(GrowthShot, TheCandyPopupOfACandyThePlayerLacks) {
  // The candy is taken from the inventory before the row is shown. The missing entry must then
  // read as a quantity of zero.
  data().userInventory.erase("604");
  showRow(1);
  h.runFrames(150);
  tap(*shown().evolutionRows.at(0).divorovSprite.at(3).picture.colour);
  ASSERT_TRUE(shown().candyPopup);
  h.runFrames(5);
  shoot("growth_candy_popup_empty");
  EXPECT_EQ(shown().candyPopup->quantityText->text, "<span color={0,0,0}>x 0</span>");
  const platform::Bounds button = shown().candyPopup->insertButton->group->contentBounds();
  EXPECT_TRUE(isGrey(pixel(button.xMin + 6, (button.yMin + button.yMax) / 2))) << "the insert button greyed";
}
