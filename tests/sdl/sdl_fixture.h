#pragma once
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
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

// The renderer the SDL tests draw with: software, the exact reference, unless
// VEXMORA_TEST_RENDERER names another ("opengl", "auto"), as the second run of the screenshot tests does.
inline platform::RendererChoice testRenderer() {
  const char* named = std::getenv("VEXMORA_TEST_RENDERER");
  const std::string name = named != nullptr ? named : "";
  if (name == "opengl") return platform::RendererChoice::OpenGL;
  if (name == "auto") return platform::RendererChoice::Auto;
  return platform::RendererChoice::Software;
}

class SdlScene : public ::testing::Test {
 protected:
  explicit SdlScene(bool headless = true) : headless(headless) {}

  void SetUp() override {
    backend = platform::sdl::Backend::start(
        rt, {.width = 400, .height = 250, .headless = headless, .renderer = testRenderer()});
    ASSERT_TRUE(backend);
    backend->setContentSize(100, 50);
  }
  void TearDown() override {
    dropFrame();
    rt.stage().removeChildren();
    backend.reset();
    platform::resetRuntime();
  }

  platform::sdl::SdlRenderer& renderer() { return static_cast<platform::sdl::SdlRenderer&>(rt.renderer()); }
  void frames(int n) {
    dropFrame();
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

  // A pixel of the window as the player sees it: in a window from its surface
  // (the software renderer draws into it); headless, where nothing is drawn
  // into the window, from the frame with black bars around it.
  Rgb windowPixel(int x, int y) {
    if (!headless) {
      auto& window = static_cast<platform::sdl::SdlWindow&>(platform::window());
      return at(SDL_GetWindowSurface(window.handle()), x, y);
    }
    const platform::sdl::Letterbox box = renderer().currentLetterbox();
    if (x < box.x || y < box.y || x >= box.x + box.width || y >= box.y + box.height) return {};
    if (frameShot == nullptr) frameShot = loadFrame();
    return frameShot != nullptr ? at(frameShot, x - box.x, y - box.y) : Rgb{-1, -1, -1};
  }
  static Rgb at(SDL_Surface* surface, int x, int y) {
    if (surface->format->format == SDL_PIXELFORMAT_ARGB8888) return argbAt(surface, x, y);
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    const Rgb found = argbAt(argb, x, y);
    SDL_FreeSurface(argb);
    return found;
  }
  static Rgb argbAt(const SDL_Surface* argb, int x, int y) {
    const std::uint32_t p = static_cast<const std::uint32_t*>(argb->pixels)[y * (argb->pitch / 4) + x];
    return {static_cast<int>(p >> 16 & 0xff), static_cast<int>(p >> 8 & 0xff), static_cast<int>(p & 0xff)};
  }
  // A PNG read back in ARGB8888; null when it cannot be read.
  static SDL_Surface* loadArgb(const std::filesystem::path& file) {
    SDL_Surface* loaded = IMG_Load(file.c_str());
    if (loaded == nullptr) return nullptr;
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    return argb;
  }

  bool headless;
  platform::Runtime& rt = platform::resetRuntime();
  SDL_Surface* frameShot = nullptr;  // the last frame, read back once for many pixels
  TempFolder folder;
  std::unique_ptr<platform::sdl::Backend> backend;

 private:
  SDL_Surface* loadFrame() {
    const auto file = folder.path() / "window-frame.png";
    return platform::screenCapture().saveFrame(file) ? loadArgb(file) : nullptr;
  }
  void dropFrame() {
    if (frameShot != nullptr) SDL_FreeSurface(frameShot);
    frameShot = nullptr;
  }
};
