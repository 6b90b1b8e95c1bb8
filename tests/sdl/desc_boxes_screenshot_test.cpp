// The three description boxes over their buttons' places, drawn headless by
// SDL: the attack's, a catch item's and a party evo's with one element. Saved
// as <build>/screenshots/desc_boxes.png for a person to look at.
#include <filesystem>

#include "module/pixelFont/call_fonts.h"
#include "platform/display.h"
#include "scene/battle/buttons/descBoxAtk.h"
#include "scene/battle/buttons/descBoxItem.h"
#include "scene/battle/buttons/descBoxSwap.h"
#include "shot_fixture.h"

namespace {

class DescBoxShot : public ShotScene {
 protected:
  void SetUp() override {
    startShot(360, 120, 2, 2);
    call_fonts::load();
  }
};

}  // namespace

TEST_F(DescBoxShot, DescriptionBoxesStandOverTheirButtonsWithTheArrowPointingDown) {
  platform::newRect(nullptr, 180, 60, 360, 120)->setFillColor(0.3, 0.35, 0.3);
  const auto at = [](double x) {
    platform::Group* button = platform::newGroup(nullptr);
    button->x = x;
    button->y = 100;
    return button;
  };
  auto attack = descBoxAtk::create({}, at(60));
  attack->fade("in", Json{{"name", "Ember"}, {"dmg", 30}, {"en", 20}, {"desc", "A small flame that burns."}});
  auto item = descBoxItem::create(
      {.theType = "catch",
       .descData = {{"name", "Orb"}, {"effectInfo", 40}, {"description", "Catches wild evos."}}},
      at(180));
  auto swap = descBoxSwap::create({}, at(300));
  swap->fade("in", Json{{"element1", "fire"},
                        {"name", "Pyrox"},
                        {"lvl", 7},
                        {"hp", 20},
                        {"hpMax", 80},
                        {"en", 45},
                        {"enRec", 12},
                        {"xp", 300},
                        {"xpMax", 800}});
  const auto shots = std::filesystem::path(VEXMORA_RESOURCE_DIR).parent_path() / "screenshots";
  std::filesystem::create_directories(shots);
  capture("desc_boxes", 400, nullptr, shots);

  // Each arrow hangs under its box's bottom centre, in the box's blue.
  for (const double x : {60.0, 180.0, 300.0}) EXPECT_GT(pixel(x, 100 - 14 + 1).b, 100) << "arrow at " << x;
  // The fire badge's orange at the swap box's top left, the empty badge grey under it.
  const Rgb fire = pixel(300 - 50 + 4 + 6, 100 - 5 - 70 + 3 + 6);
  EXPECT_GT(fire.r, 200);
  EXPECT_LT(fire.b, 80);
  const Rgb empty = pixel(300 - 50 + 4 + 6, 100 - 5 - 70 + 16 + 6);
  EXPECT_NEAR(empty.r, empty.b, 8);
}
