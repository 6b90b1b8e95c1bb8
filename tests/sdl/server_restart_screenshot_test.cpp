// The server-restart banner over the entered world, drawn headless by SDL;
// saved as <build>/screenshots/server_restart.png for a person to look at.
#include <filesystem>

#include "data/data.h"
#include "module/net/server_restart.h"
#include "module/pixelFont/call_fonts.h"
#include "world_shot_fixture.h"

namespace {

class ServerRestartShot : public WorldShotScene {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(enterWorld());
    call_fonts::load();  // the composition root's toolkit does it in the client
  }
  void TearDown() override {
    server_restart::remove();
    WorldShotScene::TearDown();
  }
};

bool dark(const Rgb& colour) {
  return colour.r < 60 && colour.g < 60 && colour.b < 60;
}

}  // namespace

TEST_F(ServerRestartShot, TheBannerStandsAtTheTopCentreWithItsBlackText) {
  capture("server_restart_before", 2);
  std::vector<Rgb> before;
  for (int x = 150; x < 330; ++x)
    for (int y = 0; y < 30; ++y) before.push_back(pixel(x, y));

  h.servers().game().pushAll({{"action", "serverRestart"}, {"timeLeft", "4:59"}});
  ASSERT_TRUE(h.runUntil([] { return server_restart::shownText().has_value(); }));
  const auto shots = std::filesystem::path(VEXMORA_RESOURCE_DIR).parent_path() / "screenshots";
  std::filesystem::create_directories(shots);
  capture("server_restart", 2, nullptr, shots);

  // 88 by 12 at the display's scale, from the top edge, centred.
  const double scale = data().scaleN;
  const double halfWidth = 44 * scale;
  int changed = 0;
  int text = 0;
  size_t i = 0;
  for (int x = 150; x < 330; ++x)
    for (int y = 0; y < 30; ++y, ++i) {
      const bool inside = x > 240 - halfWidth + 1 && x < 240 + halfWidth - 1 && y < 12 * scale - 1;
      if (!inside) continue;
      changed += pixel(x, y) != before[i];
      text += dark(pixel(x, y));
    }
  EXPECT_GT(changed, static_cast<int>(halfWidth * 12 * scale));  // most of the panel differs from the map
  EXPECT_GT(text, 30) << "the black letters";
  for (const double x : {240 - halfWidth - 8, 240 + halfWidth + 8})
    EXPECT_EQ(pixel(x, 4), before[static_cast<size_t>(x - 150) * 30 + 4]) << "the map beside it";
}
