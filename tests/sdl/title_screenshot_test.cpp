// The title screen, its terms popup and its server list drawn headless by SDL,
// saved as PNGs and checked at chosen pixels. VEXMORA_TITLE_SHOTS names a
// folder where copies go for a person to look at.
#include <cstdlib>
#include <filesystem>
#include <string>

#include "data/data.h"
#include "menu/register/register_screen.h"
#include "module/gui/toolkit_slots.h"
#include "module/hooks.h"
#include "module/net/gateway_manager.h"
#include "platform/files.h"
#include "shot_fixture.h"

namespace {

class TitleShot : public ShotScene {
 protected:
  void SetUp() override {
    startShot(280, 200, 2, 1);
    Data& d = data();
    platform::files::setFolder(platform::Folder::documents, folder.path());
    toolkit_slots::install();
    const Json server = {{"serverName", "Vexa"}, {"serverFlag", "flag_LIV"},
                         {"serverSize", 500},    {"userCount", 12},
                         {"status", "online"},   {"currentTime", {{"hours", "08"}, {"minutes", "30"}}}};
    Json live = server;
    live.update({{"serverId", "LIV01"}, {"sortIndex", 1}});
    Json dev = server;
    dev.update({{"serverId", "DEV01"},
                {"sortIndex", 2},
                {"serverName", "DEV Vexa"},
                {"serverFlag", "flag_DEV"},
                {"userCount", 500}});
    d.serverData = {{"LIV01", live}, {"DEV01", dev}};
    d.lastServerId = "LIV01";
  }
  void TearDown() override {
    while (!data().menus.empty()) data().menus.back()->remove();
    gateway_manager::reset();
    hooks::resetSlots();
    resetData();
    platform::files::resetFolders();
    ShotScene::TearDown();
  }

  // Saves the frame on screen after waitFrames; VEXMORA_TITLE_SHOTS names where copies go.
  void take(const std::string& name, int waitFrames = 60) {
    capture(name, waitFrames, "VEXMORA_TITLE_SHOTS");
  }
  void tap(const platform::DisplayObject& object) {
    const platform::Bounds b = object.contentBounds();
    const double x = (b.xMin + b.xMax) / 2;
    const double y = (b.yMin + b.yMax) / 2;
    rt.input().touch(platform::TouchPhase::Began, x, y, 1);
    frames(1);
    rt.input().touch(platform::TouchPhase::Ended, x, y, 1);
    frames(1);
  }
};

TEST_F(TitleShot, TheTitleUnderItsTermsThenAloneThenWithTheServerList) {
  const auto screen = register_screen::init();
  take("title_terms", 240);  // the messages are revealed letter by letter
  // The terms panel (blue frame) stands in the middle over the dimmed title;
  // its message box is white and holds the revealed black text.
  EXPECT_EQ(pixel(140 - 84, 95), (Rgb{63, 111, 178}));
  EXPECT_EQ(pixel(140 + 60, 60), (Rgb{255, 255, 255}));
  bool blackText = false;
  for (int x = 60; x < 180 && !blackText; ++x) blackText = pixel(x, 56) == (Rgb{0, 0, 0});
  EXPECT_TRUE(blackText);
  const Rgb dimmedSky = pixel(250, 60);
  EXPECT_LT(dimmedSky.b, 80) << "the backdrop darkens the title";

  tap(*screen->popupTerms->acceptButton->group);
  take("title");
  // The logo's letters (yellow to orange) on the dark band, the sky above the
  // hills, the green server button in the bottom-right corner.
  bool logoInk = false;
  for (int x = 14; x < 120 && !logoInk; ++x) {
    const Rgb p = pixel(x, 31);
    logoInk = p.r > 200 && p.g > 90 && p.b < 90;
  }
  EXPECT_TRUE(logoInk);
  EXPECT_GT(pixel(200, 70).b, 150);
  const Rgb button = pixel(272, 180);
  EXPECT_TRUE(button.g > button.r && button.g > button.b);

  tap(*screen->serverButton->group);
  take("server_list");
  // The panel's blue frame, a row's cream face, the green light of the live
  // server and the orange light of the full one.
  EXPECT_EQ(pixel(140 - 60, 100), (Rgb{63, 111, 178}));
  const auto panel = screen->pannelServerList.lock();
  ASSERT_NE(panel, nullptr);
  ASSERT_EQ(panel->box.size(), 2u);
  const auto lightAt = [&](size_t row) {
    const platform::Bounds b = panel->box[row]->onlineInner->contentBounds();
    return pixel(static_cast<int>((b.xMin + b.xMax) / 2), static_cast<int>((b.yMin + b.yMax) / 2));
  };
  EXPECT_EQ(lightAt(0), (Rgb{51, 255, 51}));
  EXPECT_EQ(lightAt(1), (Rgb{255, 135, 0}));
}

}  // namespace
