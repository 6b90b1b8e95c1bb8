// The surf round's lap clock over the entered world, drawn headless by SDL;
// saved as <build>/screenshots/surf_clock.png for a person to look at.
#include <filesystem>
#include <vector>

#include "data/data.h"
#include "module/pixelFont/call_fonts.h"
#include "scene/world/surf_clock.h"
#include "world_shot_fixture.h"

namespace {

class SurfClockShot : public WorldShotScene {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(enterWorld());
    call_fonts::load();  // the composition root's toolkit does it in the client
  }
  void TearDown() override {
    surf_clock::remove();
    WorldShotScene::TearDown();
  }
};

}  // namespace

TEST_F(SurfClockShot, TheTitleTheBestLapAndTheRunningLapStandAtTheTopLeft) {
  // The three lines fill x from 36 and y from 5.5 to about 32, at the display's scale.
  const double scale = data().scaleN;
  const int right = static_cast<int>(110 * scale);
  const int bottom = static_cast<int>(34 * scale);
  capture("surf_clock_before", 2);
  std::vector<Rgb> before;
  for (int x = 0; x < right; ++x)
    for (int y = 0; y < bottom; ++y) before.push_back(pixel(x, y));

  surf_clock::create(75123);
  h.servers().game().pushAll({{"action", "surfTime"}, {"startTime", 1000}, {"currentTime", 64321}});
  ASSERT_TRUE(h.runUntil([] { return surf_clock::lapText() == "1 : 03 . 321"; }));
  const auto shots = std::filesystem::path(VEXMORA_RESOURCE_DIR).parent_path() / "screenshots";
  std::filesystem::create_directories(shots);
  capture("surf_clock", 2, nullptr, shots);

  int left = 0;
  int changed = 0;
  size_t i = 0;
  for (int x = 0; x < right; ++x)
    for (int y = 0; y < bottom; ++y, ++i) {
      const bool differs = pixel(x, y) != before[i];
      if (x < 36 * scale - 1) left += differs;
      changed += differs;
    }
  EXPECT_EQ(left, 0) << "nothing left of x 36";
  for (const double y : {5.5, 11.0, 20.5}) {
    int inLine = 0;
    for (int x = static_cast<int>(36 * scale); x < right; ++x)
      for (int dy = 1; dy < 5 * scale; ++dy)
        inLine += pixel(x, y * scale + dy) !=
                  before[static_cast<size_t>(x) * bottom + static_cast<size_t>(y * scale + dy)];
    EXPECT_GT(inLine, 10) << "letters on the line at " << y;
  }
  EXPECT_GT(changed, 200);
}
