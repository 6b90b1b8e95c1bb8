// The heal toast at rest under the top edge, drawn headless by SDL; saved as
// <build>/screenshots/world_toast.png for a person to look at, and checked at
// chosen pixels.
#include <filesystem>

#include "data/data.h"
#include "module/pixelFont/call_fonts.h"
#include "platform/display.h"
#include "scene/world/hud/evo_healed_display.h"
#include "shot_fixture.h"

namespace {

class WorldToastShot : public ShotScene {
 protected:
  void SetUp() override {
    startShot(480, 320, 2, 2);
    call_fonts::load();
  }
};

}  // namespace

TEST_F(WorldToastShot, TheHealToastRestsUnderTheTopEdgeWithItsIconAndText) {
  platform::Rect* back = platform::newRect(nullptr, 240, 160, 480, 320);
  back->setFillColor(0.35, 0.6, 0.35);
  const Rgb ground = {89, 153, 89};
  evo_healed_display::create();
  const auto& toast = rt.stage().child(rt.stage().numChildren() - 1);
  const auto shots = std::filesystem::path(VEXMORA_RESOURCE_DIR).parent_path() / "screenshots";
  std::filesystem::create_directories(shots);
  capture("world_toast", 20, nullptr, shots);

  const platform::Bounds box = toast.contentBounds();
  EXPECT_GT(box.yMin, 0);
  EXPECT_LT(box.yMax, 60);
  // The icon's white cross at its centre, (-25, 1) from the group's origin at scale 2.
  EXPECT_EQ(pixel(240 - 50, 12 + 2), (Rgb{255, 255, 255}));
  // Text to the right of the icon: some pixels there are not the ground.
  int text = 0;
  for (int x = 200; x < 300; ++x)
    for (int y = static_cast<int>(box.yMin); y < static_cast<int>(box.yMax); ++y) text += pixel(x, y) != ground;
  EXPECT_GT(text, 20);
  EXPECT_EQ(pixel(240, 200), ground);
}
