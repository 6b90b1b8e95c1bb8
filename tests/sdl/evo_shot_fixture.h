// The evo screens drawn headless over the entered fixture world: the game's
// fonts, taps at a display object's centre and shots saved under
// <build>/screenshots for a person to look at.
#pragma once
#include <filesystem>
#include <string>

#include "menu/mon_detail/mon_detail.h"
#include "module/pixelFont/call_fonts.h"
#include "platform/input.h"
#include "platform/runtime.h"
#include "world_shot_fixture.h"

class EvoShotScene : public WorldShotScene {
 protected:
  void SetUp() override {
    ASSERT_TRUE(h.ready());
    call_fonts::load();
    enterWorld();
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
  void touch(platform::TouchPhase phase, platform::Point at) {
    platform::runtime().input().touch(phase, at.x, at.y);
    h.step();
  }
  static platform::Point centreOf(const platform::DisplayObject& object) {
    const platform::Bounds b = object.contentBounds();
    return {(b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2};
  }
  void tap(const platform::DisplayObject& object) {
    touch(platform::TouchPhase::Began, centreOf(object));
    touch(platform::TouchPhase::Ended, centreOf(object));
  }
  static mon_detail& screen() { return mon_detail::module(); }
};
