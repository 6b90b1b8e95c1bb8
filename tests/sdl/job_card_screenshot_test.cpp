// The job card over a green ground, drawn headless by SDL: the darkened
// screen, the blue box with its headline, the brown strip with the job's
// icon and the state's title. Saved as <build>/screenshots/job_card.png for a
// person to look at, and checked at chosen pixels.
#include <filesystem>

#include "data/data.h"
#include "module/pixelFont/call_fonts.h"
#include "module/popups/questPopup.h"
#include "platform/display.h"
#include "platform/files.h"
#include "shot_fixture.h"

namespace {

constexpr int iconSize = 20;

class JobCardShot : public ShotScene {
 protected:
  void SetUp() override {
    startShot(480, 320, 2, 2);
    call_fonts::load();
    const auto documents = folder.path() / "documents";
    std::filesystem::create_directories(documents / "world" / "quest_icon");
    platform::files::setFolder(platform::Folder::documents, documents);
    png("documents/world/quest_icon/quest_icon_3.png", iconSize, icon());
    Data& d = data();
    d.playerData["preferences"]["user_language"] = "EN-US";
    d.questCatalog = {{"7", {{"icon", "3"}, {"initial_state", 70}}}};
    d.stateCatalog = {{"70", {{"title", {{"EN-US", "Find the lost hat"}}}}}};
  }
  void TearDown() override {
    platform::files::resetFolders();
    ShotScene::TearDown();
  }

  // A red disc with a white centre on yellow.
  static std::vector<std::uint32_t> icon() {
    std::vector<std::uint32_t> rgb;
    for (int y = 0; y < iconSize; ++y)
      for (int x = 0; x < iconSize; ++x) {
        const int dx = 2 * x - iconSize + 1, dy = 2 * y - iconSize + 1;
        const int r2 = dx * dx + dy * dy;
        rgb.push_back(r2 < 36 ? 0xffffffu : r2 < 256 ? 0xd02020u : 0xf0d040u);
      }
    return rgb;
  }
};

}  // namespace

TEST_F(JobCardShot, TheNewJobCardShowsItsIconHeadlineAndTitleOverTheDarkenedScreen) {
  platform::Rect* ground = platform::newRect(nullptr, 240, 160, 480, 320);
  ground->setFillColor(0.4, 0.8, 0.4);
  const auto card = questPopup::create({.theQuest = "7", .startQuest = true});
  ASSERT_NE(card->questIcon, nullptr);
  const auto shots = std::filesystem::path(VEXMORA_RESOURCE_DIR).parent_path() / "screenshots";
  std::filesystem::create_directories(shots);
  capture("job_card", 5, nullptr, shots);

  // The ground at half strength beside the card.
  const Rgb dimmed = pixel(20, 20);
  EXPECT_NEAR(dimmed.g, 102, 3);
  EXPECT_NEAR(dimmed.r, 51, 3);
  // The icon's white centre and red ring, 1 + 2 + 1 virtual pixels in and 22 + 1 down.
  const double iconLeft = card->group->x + 2 * (2 + 1 + 1);
  const double iconTop = card->group->y + 2 * (22 + 1);
  EXPECT_EQ(pixel(iconLeft + iconSize, iconTop + iconSize), (Rgb{255, 255, 255}));
  EXPECT_EQ(pixel(iconLeft + iconSize - 10, iconTop + iconSize), (Rgb{208, 32, 32}));
  // The title in black on the strip, right of the icon.
  int black = 0;
  for (double x = iconLeft + 2 * 24; x < iconLeft + 2 * 100; ++x)
    for (double y = iconTop; y < iconTop + 2 * 20; ++y) black += pixel(x, y) == Rgb{0, 0, 0};
  EXPECT_GT(black, 30);
  // The headline across the top of the box: bright pixels there.
  int bright = 0;
  for (double x = card->group->x; x < card->group->x + 240; ++x)
    for (double y = card->group->y + 4; y < card->group->y + 40; ++y) bright += pixel(x, y).r > 200;
  EXPECT_GT(bright, 30);
}
