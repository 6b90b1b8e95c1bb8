// The storage screen, the evolution cut-scene and the skill unlearn popup
// drawn headless by SDL over the entered fixture world: a drag over an
// orange target, box 10, the detail panel, the cut-scene at stage 3 with its
// skip hint and its line, and the popup. Saved under <build>/screenshots for
// a person to look at, and checked at chosen pixels.
#include "data/data.h"
#include "evo_shot_fixture.h"
#include "menu/mon_detail/skill_unlearn_popup.h"
#include "menu/storage/mon_box.h"
#include "menu/storage/storage.h"
#include "module/textbox/textboxManager.h"
#include "scene/evolution/evolution.h"

namespace {

using menu_storage::mon_box;

class StorageShot : public EvoShotScene {
 protected:
  void TearDown() override {
    if (storage* open = storage::current()) open->remove();
    if (scene) scene->remove();
    textboxManager::remove();
    EvoShotScene::TearDown();
  }
  static mon_box& cell(int index) { return *menu_storage::module().referenceBox.at(index - 1); }
  storage& openStorage() {
    data().storageObject = storage::create();
    EXPECT_TRUE(h.runUntil([] { return cell(1).monIcon != nullptr; }, 300));
    h.runFrames(30);  // the tabs slide in
    return *storage::current();
  }
  static platform::Point middle(const mon_box& box) {
    const platform::Bounds b = box.screenBounds();
    return {(b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2};
  }
  // The pixels of the target tint (255, 158, 19) in the bounds.
  int oranges(const platform::Bounds& b) const {
    int found = 0;
    for (double x = b.xMin + 1; x < b.xMax - 1; ++x)
      for (double y = b.yMin + 1; y < b.yMax - 1; ++y) {
        const Rgb c = pixel(x, y);
        found += c.r > 230 && c.g > 130 && c.g < 185 && c.b < 60;
      }
    return found;
  }

  std::shared_ptr<evolution> scene;
};

}  // namespace

TEST_F(StorageShot, ADragOverAnEmptyBoxPlaceTurnsItOrange) {
  openStorage();
  touch(platform::TouchPhase::Began, centreOf(*cell(2).monIcon));
  const platform::Point over = middle(cell(6));
  touch(platform::TouchPhase::Moved, over);
  shoot("storage_drag");
  EXPECT_GT(oranges(cell(6).screenBounds()), 40) << "the target's square";
  EXPECT_EQ(oranges(cell(8).screenBounds()), 0) << "a place the finger is not over";
  touch(platform::TouchPhase::Cancelled, {2, 2});
}

TEST_F(StorageShot, TheTenthBoxAndAStoredEvosPanel) {
  storage& screen = openStorage();
  tap(*screen.panelStorage->tapbar->tabButton.at("10")->group);
  h.runFrames(2);
  shoot("storage_box10");
  EXPECT_NE(cell(6).monIcon, nullptr);
  EXPECT_NE(cell(23).monIcon, nullptr);
  tap(*screen.panelStorage->tapbar->tabButton.at("1")->group);
  tap(*cell(7).monIcon);
  tap(*cell(7).monIcon);
  ASSERT_TRUE(h.runUntil([] { return menu_storage::module().panelRight != nullptr; }, 120));
  h.runFrames(30);
  shoot("storage_panel");
}

TEST_F(StorageShot, TheCutSceneAtStageThreeItsSkipHintAndItsLine) {
  const Json record = {{"unique_id", 502}, {"evo_id", 3}, {"variant", 303}};
  scene = evolution::init({.newMonData = record, .newMonId = 4, .oldMonId = 3, .monData = record});
  h.runFrames(720);  // 12 s: stage 3
  shoot("evolution_stage3");
  EXPECT_NE(scene->monster->path.find("303_f"), std::string::npos);
  touch(platform::TouchPhase::Began, {240, 160});
  h.runFrames(40);
  shoot("evolution_skip");
  EXPECT_TRUE(scene->skipHintShown());
  ASSERT_TRUE(h.runUntil([&] { return scene->isClosing(); }, 120));
  touch(platform::TouchPhase::Ended, {240, 160});
  h.runFrames(180);  // the line's reveal
  shoot("evolution_line");
  EXPECT_NE(scene->monster->path.find("403_f"), std::string::npos);
}

TEST_F(StorageShot, TheUnlearnPopup) {
  const auto popup = skill_unlearn_popup::create({.abilityName = "Spark"});
  h.runFrames(2);
  shoot("unlearn_popup");
  const platform::Bounds b = popup->confirmButton->group->contentBounds();
  const Rgb button = pixel((b.xMin + b.xMax) / 2 + 30, b.yMin + 3);
  EXPECT_GT(button.g, button.r);
  popup->remove();
}
