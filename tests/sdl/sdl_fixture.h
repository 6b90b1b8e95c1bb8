#pragma once
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/runtime.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/sdl/sdl_renderer.h"
#include "platform/sdl/sdl_window.h"
#include "platform/services.h"
#include "platform/temp_folder.h"

// A fresh runtime on the SDL backend (headless by default): content of 100 x 50
// in a window of 400 x 250, so the content shows at scale 4 with bars of 25
// above and below.
struct Rgb {
  int r = 0, g = 0, b = 0;
  bool operator==(const Rgb&) const = default;
};

class SdlScene : public ::testing::Test {
 protected:
  explicit SdlScene(bool headless = true) : headless(headless) {}

  void SetUp() override {
    backend = platform::sdl::Backend::start(rt, {.width = 400, .height = 250, .headless = headless});
    ASSERT_TRUE(backend);
    backend->setContentSize(100, 50);
  }
  void TearDown() override {
    rt.stage().removeChildren();
    backend.reset();
    platform::resetRuntime();
  }

  platform::sdl::SdlRenderer& renderer() { return static_cast<platform::sdl::SdlRenderer&>(rt.renderer()); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) rt.step();
  }

  // A PNG of the given pixels (rows of 0xRRGGBB, fully opaque) in the test's folder.
  std::string png(const std::string& name, int width, const std::vector<std::uint32_t>& rgb) {
    const int height = static_cast<int>(rgb.size()) / width;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int i = 0; i < width * height; ++i) static_cast<std::uint32_t*>(s->pixels)[i] = 0xff000000u | rgb[i];
    const std::string path = (folder.path() / name).string();
    IMG_SavePNG(s, path.c_str());
    SDL_FreeSurface(s);
    return path;
  }

  // A pixel of the window as the player sees it (the software renderer draws into the window's surface).
  Rgb windowPixel(int x, int y) {
    auto& window = static_cast<platform::sdl::SdlWindow&>(platform::window());
    return at(SDL_GetWindowSurface(window.handle()), x, y);
  }
  static Rgb at(SDL_Surface* surface, int x, int y) {
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    const std::uint32_t p = static_cast<std::uint32_t*>(argb->pixels)[y * (argb->pitch / 4) + x];
    SDL_FreeSurface(argb);
    return {static_cast<int>(p >> 16 & 0xff), static_cast<int>(p >> 8 & 0xff), static_cast<int>(p & 0xff)};
  }

  bool headless;
  platform::Runtime& rt = platform::resetRuntime();
  TempFolder folder;
  std::unique_ptr<platform::sdl::Backend> backend;
};
