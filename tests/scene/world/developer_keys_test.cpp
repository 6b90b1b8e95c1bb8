// The developer keys over the real player, HUD and map manager, for an
// account on the developer list and for one that is not.
#include "scene/world/developer_keys.h"

#include <gtest/gtest.h>

#include "app/settings.h"
#include "platform/null/null_capture.h"
#include "platform/services.h"
#include "platform/system.h"
#include "scene/world/hud/hud_fixture.h"
#include "scene/world/screen_slots.h"
#include "support/hook_recorder.h"

namespace {

// Sends the developer keys through the input system of HudTest's world and checks what they
// change: ghost mode, height level, screenshots, storage, the run values and the map scale. SetUp
// puts the account on the developer list and fills the run values that the fast run has to bring
// back. A test takes the rights away by replacing that list. Whatever goes into the shared
// settings and slots is undone in TearDown.
class DeveloperKeys : public HudTest {
 protected:
  void SetUp() override {
    developer_keys::install();  // before the HUD's listener, as the session installs it
    HudTest::SetUp();
    settings().developerUserIds = {"3", "7"};
    // The four values differ from each other and from the 30 and 30000 of the fast run, so a value
    // restored into the wrong field shows up.
    d.runSpeed = 8;
    d.runDuration = 3000;
    d.runRechargeSpeed = 50;
    d.runTime = 900;
    // Stands in for the real storage and counts its openings. It has to return an object, because
    // a test expects d.storageObject to be set afterwards. The lambda keeps `this`, so TearDown
    // must reset the slots before the fixture goes.
    screen_slots::slots().screens.newStorage = [this](const std::function<void()>&) {
      ++storages;
      return std::make_shared<support::RecordedMenu>("storage");
    };
    // Cleared last, so that the recorded calls hold only what the test itself causes.
    platform::os::clearRecordedCalls();
  }
  void TearDown() override {
    screen_slots::resetSlots();
    resetSettings();
    HudTest::TearDown();
  }
  // The list keeps growing, so tests compare its size with one taken before. The cast to a
  // reference throws std::bad_cast if another capture is in place.
  static const std::vector<std::filesystem::path>& saves() {
    return dynamic_cast<platform::NullCapture&>(platform::screenCapture()).requests();
  }
  // Every key once, each in the phase it acts on.
  void pressAll() {
    for (const char* name : {"leftControl", "j", "i", "3", "f"}) up(name);
    down("1");
    // A screenshot is requested only after a frame without the HUD. Without these frames, one that
    // should not happen would go unnoticed.
    frames(2);
  }

  int storages = 0;
};

}  // namespace

TEST_F(DeveloperKeys, ForAnAccountNotOnTheListEveryKeyDoesNothing) {
  settings().developerUserIds = {"8"};
  const size_t savesBefore = saves().size();
  const double scale = d.mapManager->scale;
  pressAll();
  EXPECT_FALSE(d.ghostMode);
  EXPECT_EQ(saves().size(), savesBefore);
  EXPECT_EQ(storages, 0);
  EXPECT_EQ(player().layerLevel, 1);
  EXPECT_FALSE(d.superRun);
  EXPECT_EQ(d.runSpeed, 8);
  EXPECT_EQ(d.mapManager->scale, scale);
  EXPECT_TRUE(platform::os::recordedCalls().empty());
}

TEST_F(DeveloperKeys, TheKeysAreSilentWhileAKeyboardTakesText) {
  // Pointers to members let one loop try both flags. Each is cleared again at the end of its pass,
  // so each has to silence the keys alone.
  for (bool Data::*flag : {&Data::hotKeysOff, &Data::isTyping}) {
    d.*flag = true;
    pressAll();
    EXPECT_FALSE(d.ghostMode);
    EXPECT_FALSE(d.superRun);
    EXPECT_EQ(storages, 0);
    d.*flag = false;
  }
}

TEST_F(DeveloperKeys, ControlTogglesGhostModeAndTheNumberKeysChangeTheHeightLevel) {
  up("leftControl");
  EXPECT_TRUE(d.ghostMode);
  up("leftControl");
  EXPECT_FALSE(d.ghostMode);
  // The level is the key's number less two: 4 gives 2, 5 gives 3, 3 gives 1. Key 3 comes last
  // because the player starts on level 1, so only a drop from a higher level shows that it works.
  for (const auto& [key, level] : {std::pair{"4", 2}, {"5", 3}, {"3", 1}}) {
    up(key);
    EXPECT_EQ(player().layerLevel, level) << key;
  }
  up("i");
  EXPECT_EQ(storages, 1);
  ASSERT_NE(d.storageObject, nullptr);
}

TEST_F(DeveloperKeys, TheScreenshotIsTakenWithoutTheHudAndTheHudComesBack) {
  const size_t before = saves().size();
  up("j");
  // The release has run one frame by now: the HUD is hidden, but no capture has been requested.
  EXPECT_EQ(made->group->alpha, 0);
  EXPECT_EQ(saves().size(), before) << "the frame without the HUD is drawn first";
  frames(2);
  ASSERT_EQ(saves().size(), before + 1);
  const std::filesystem::path& file = saves().back();
  EXPECT_EQ(file.parent_path(), platform::files::folder(platform::Folder::documents));
  EXPECT_TRUE(file.filename().string().starts_with("screenshot_")) << file;
  EXPECT_EQ(file.extension(), ".png");
  // The comparison covers every call since SetUp's clear, so the photo library is used exactly
  // once and nothing else is recorded.
  EXPECT_EQ(platform::os::recordedCalls(), std::vector<std::string>{"photoLibrary"});
  EXPECT_EQ(made->group->alpha, 1);
}

TEST_F(DeveloperKeys, FastRunTwiceRestoresTheServersRunValuesWithRunTime200) {
  // Straight to the listener: a frame would recharge the run time at once.
  const auto f = [] { developer_keys::onKey({.phase = platform::KeyPhase::Up, .keyName = "f"}); };
  f();
  EXPECT_TRUE(d.superRun);
  EXPECT_EQ(d.runSpeed, 30);
  EXPECT_EQ(d.runDuration, 30000);
  EXPECT_EQ(d.runRechargeSpeed, 30000);
  f();
  EXPECT_FALSE(d.superRun);
  EXPECT_EQ(d.runSpeed, 8);
  EXPECT_EQ(d.runDuration, 3000);
  EXPECT_EQ(d.runRechargeSpeed, 50);
  // The run time is not backed up: it was 900 before the first press and comes back as 200.
  EXPECT_EQ(d.runTime, 200);
  EXPECT_EQ(d.runSpeedBackup, 8) << "the backups stay";
}

TEST_F(DeveloperKeys, FastRunOffNeedsOnlyItsBackups) {
  up("f");
  // The list is emptied between the presses, so the second one finds fast run on and the account
  // without rights. It must still restore the speed of 8, or the player would be stuck with the
  // fast values.
  settings().developerUserIds = {};
  up("f");
  EXPECT_FALSE(d.superRun);
  EXPECT_EQ(d.runSpeed, 8);
  up("f");
  EXPECT_FALSE(d.superRun) << "switching it on again needs the list";
}

TEST_F(DeveloperKeys, ZoomingOutAndInGivesNinetyNineHundredthsOfTheScaleOnThePlayer) {
  map_manager& m = *d.mapManager;
  // The plane is centred again after a zoom only while the camera follows the player; the next
  // test covers the other case.
  m.setCameraFocus(&player());
  const double scale = m.scale;
  down("1");
  EXPECT_DOUBLE_EQ(m.scale, scale * 0.9);
  // The two steps are factors that do not cancel out: a scale of 1 becomes 0.9 and then 0.9 * 1.1
  // = 0.99.
  down("2");
  EXPECT_DOUBLE_EQ(m.scale, scale * 0.99);
  EXPECT_EQ(m.group->xScale, m.scale);
  EXPECT_EQ(m.group->yScale, m.scale);
  const platform::DisplayObject& sprite = *player().spriteGroup;
  // Half the screen is divided by the new scale because the plane is scaled along with its group.
  // With the sprite at 100, a width of 240 and a scale of 0.99, x is round(-100 + 121.2) = 21.
  EXPECT_EQ(m.innerGroup->x, std::round(-sprite.x + d.contentWidth / 2 / m.scale));
  EXPECT_EQ(m.innerGroup->y, std::round(-sprite.y + d.contentHeight / 2 / m.scale));
}

TEST_F(DeveloperKeys, ZoomingWithoutTheCameraOnThePlayerLeavesThePlaneWhereItIs) {
  map_manager& m = *d.mapManager;
  m.setCameraFocus(nullptr);
  // An arbitrary position that a recentring would overwrite.
  m.innerGroup->x = 13;
  down("1");
  EXPECT_EQ(m.innerGroup->x, 13);
}
