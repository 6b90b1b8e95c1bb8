// A screen drawn headless by SDL at a chosen content size and output scale,
// saved as a PNG and read back for checks at chosen content pixels.
#pragma once
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "data/data.h"
#include "platform/services.h"
#include "sdl_fixture.h"

class ShotScene : public SdlScene {
 protected:
  void TearDown() override {
    freeShot();
    SdlScene::TearDown();
  }

  // Starts the backend with content of width x height, each content pixel
  // shown as scale x scale output pixels; the shared record takes that
  // content size and scaleN.
  void startShot(int width, int height, int scale, double scaleN) {
    shotScale = scale;
    backend = platform::sdl::Backend::start(
        rt, {.width = width * scale, .height = height * scale, .headless = true, .renderer = testRenderer()});
    ASSERT_TRUE(backend);
    backend->setContentSize(width, height);
    resetData();
    Data& d = data();
    d.contentWidth = width;
    d.contentHeight = height;
    d.scaleN = scaleN;
    d.resetDisplayInfo();
  }

  // Draws waitFrames frames, saves the frame as <name>.png in `into` (the
  // test's folder by default) and reads it back; a copy also goes to the
  // folder the environment variable copiesVariable names, if set.
  void capture(const std::string& name, int waitFrames = 1, const char* copiesVariable = nullptr,
               const std::filesystem::path& into = {}) {
    frames(waitFrames);
    // A second renderer's run of the same test saves beside the first, never over it.
    const char* renderer = std::getenv("VEXMORA_TEST_RENDERER");
    const std::string base = renderer != nullptr && *renderer != '\0' ? name + "_" + renderer : name;
    const std::filesystem::path file = (into.empty() ? folder.path() : into) / (base + ".png");
    ASSERT_TRUE(platform::screenCapture().saveFrame(file));
    if (const char* copies = copiesVariable ? std::getenv(copiesVariable) : nullptr)
      platform::screenCapture().saveFrame(std::filesystem::path(copies) / (base + ".png"));
    freeShot();
    shot = loadArgb(file);
    ASSERT_NE(shot, nullptr);
  }

  // The colour of the saved frame at a content point (converted once at capture: checks read many pixels).
  Rgb pixel(double contentX, double contentY) const {
    const int x = static_cast<int>(contentX * shotScale);
    const int y = static_cast<int>(contentY * shotScale);
    const std::uint32_t p = static_cast<const std::uint32_t*>(shot->pixels)[y * (shot->pitch / 4) + x];
    return {static_cast<int>(p >> 16 & 0xff), static_cast<int>(p >> 8 & 0xff), static_cast<int>(p & 0xff)};
  }

  SDL_Surface* shot = nullptr;
  int shotScale = 1;

 private:
  void freeShot() {
    if (shot != nullptr) SDL_FreeSurface(shot);
    shot = nullptr;
  }
};
