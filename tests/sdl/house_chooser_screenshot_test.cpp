// The house chooser the fixture lift opens, the real client against the test
// servers drawn headless by SDL: the box over the darkened house, the own
// home and the two friends with their avatars. Saved as
// <build>/screenshots/house_chooser.png (and into VEXMORA_WORLD_SHOTS when
// set) for a person to look at, and checked at chosen pixels.
#include <filesystem>

#include "module/pixelFont/call_fonts.h"
#include "module/popups/house_popup.h"
#include "scene/world/actor/actor.h"
#include "scene/world/actor/actor_registry.h"
#include "support/stand_in_hud.h"
#include "world_shot_fixture.h"

namespace {

class HouseChooserShot : public WorldShotScene {
 protected:
  void SetUp() override {
    ASSERT_TRUE(h.ready());
    Json& start = h.servers().world().player()["localization"];
    start["map_id"] = 3;
    start["x"] = 8;
    start["y"] = 3;
    start["direction"] = 3;
    call_fonts::load();  // the client's toolkit loads them
    actor_module::load();
    ASSERT_NO_FATAL_FAILURE(
        enterWorld({.createPlayer = support::createRealPlayer,
                    .freshActorData = h.servers().world().actorsOfMaps({3}, h.servers().currentTime())}));
    house_popup_module::install();
    data().headUpDisplay = hud;
  }
  void TearDown() override {
    data().headUpDisplay.reset();
    WorldShotScene::TearDown();
  }

  std::shared_ptr<house_popup> chooser() const {
    return std::dynamic_pointer_cast<house_popup>(data().mapManager->housePopup);
  }
  std::shared_ptr<support::StandInHud> hud = std::make_shared<support::StandInHud>();
  int sum(Rgb colour) const { return colour.r + colour.g + colour.b; }
  // Pixels of the object's box that differ from the colour.
  int differing(const platform::DisplayObject& object, Rgb from) const {
    const platform::Bounds b = object.contentBounds();
    int count = 0;
    for (int x = static_cast<int>(b.xMin); x < static_cast<int>(b.xMax); ++x)
      for (int y = static_cast<int>(b.yMin); y < static_cast<int>(b.yMax); ++y) count += pixel(x, y) != from;
    return count;
  }
};

}  // namespace

TEST_F(HouseChooserShot, TheLiftShowsTheBoxWithTheOwnHomeAndTheFriendsOverTheDarkenedHouse) {
  capture("house_before_the_lift", 10);
  const Rgb floor = pixel(100, 250);  // the house's floor, beside the box
  data().movement = 3;
  actor_registry::player()->playerMovement();
  data().movement = Data::movementStop;
  ASSERT_TRUE(h.runUntil([&] { return chooser() != nullptr; }, 300));
  const std::shared_ptr<house_popup> shown = chooser();
  const auto shots = std::filesystem::path(VEXMORA_RESOURCE_DIR).parent_path() / "screenshots";
  std::filesystem::create_directories(shots);
  capture("house_chooser", 20, "VEXMORA_WORLD_SHOTS", shots);

  ASSERT_GT(sum(floor), 0);
  EXPECT_LT(sum(pixel(100, 250)), sum(floor) / 3) << "the backdrop darkens the world";
  ASSERT_EQ(shown->userBox.size(), 2u);
  for (const house_box* row :
       {shown->homeBox.get(), shown->userBox.at("1003").get(), shown->userBox.at("1002").get()}) {
    const platform::Bounds panel = row->backPanel->group->contentBounds();
    const Rgb plain = pixel(panel.xMax - 4, (panel.yMin + panel.yMax) / 2);
    EXPECT_GT(differing(*row->avatarFrame, plain), 20)
        << "an avatar in " << row->nameDisplay->text << "'s row";
    EXPECT_GT(differing(*row->nameDisplay->getGroup(), plain), 10) << row->nameDisplay->text;
  }
  const platform::Bounds box = shown->back->group->contentBounds();
  for (const pixel_font_box::TextBox* title : {shown->titleText.get(), shown->titleText2.get()}) {
    const Rgb blue = pixel(box.xMin + 3, title->getGroup()->contentBounds().yMin + 1);
    EXPECT_GT(differing(*title->getGroup(), blue), 10) << title->text;
  }
}
