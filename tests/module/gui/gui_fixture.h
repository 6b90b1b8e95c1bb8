#pragma once
#include <string>
#include <vector>

#include "module/pixelFont/call_fonts.h"
#include "module/sound/sound_service.h"
#include "platform/runtime_fixture.h"

// A fresh runtime, touches injected one frame each, and a log that callbacks
// and the sound service write into, in order.
class GuiTest : public RuntimeTest {
 protected:
  std::vector<std::string> log;

  void SetUp() override {
    sound_service::setSoundPlayer(
        [this](std::string_view name) { log.push_back("sound:" + std::string(name)); });
  }
  void TearDown() override { sound_service::setSoundPlayer({}); }

  void touch(platform::TouchPhase phase, double x, double y, platform::TouchId id = 1) {
    rt.input().touch(phase, x, y, id);
    frames(1);
  }
  // A callback that logs its name.
  auto note(std::string entry) {
    return [this, entry](auto&&...) { log.push_back(entry); };
  }
};

// The same with the game's fonts, for widgets with titles (the fonts' letter
// pools stand on the stage).
class TextGuiTest : public GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    call_fonts::load();
  }
};
