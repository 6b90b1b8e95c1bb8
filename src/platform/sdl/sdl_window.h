#pragma once
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/window.h"

struct SDL_Window;

namespace platform::sdl {

struct WindowSettings {
  std::string title = "Vexmora";
  int width = 1280;
  int height = 720;
  // On the named video driver (dummy or offscreen), set explicitly: SDL would
  // otherwise fall back to whatever display it finds, or none, without saying so.
  bool headless = false;
  const char* headlessDriver = "dummy";
};

// SDL's video and the one application window (hidden when headless).
class SdlWindow final : public Window {
 public:
  // Nothing, with a console line saying why, when video or the window cannot start.
  static std::unique_ptr<SdlWindow> open(const WindowSettings& settings);
  ~SdlWindow() override;
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  int width() const override;
  int height() const override;
  void setSize(double width, double height) override;
  WindowMode mode() const override;
  void setMode(WindowMode mode) override;

  std::vector<DisplayInfo> displays() const override;
  Insets safeAreaInsets() const override { return {}; }
  void showAlert(Alert alert) override;
  void requestExit() override;
  MemoryStats memoryStats() const override;

  SDL_Window* handle() const { return window; }
  bool isHeadless() const { return headless; }
  // Where the texture figure of memoryStats comes from (the renderer's cache).
  void setTextureBytes(std::function<std::size_t()> source) { textureBytes = std::move(source); }
  // Runs the callbacks of the alerts answered since the last call (the event pump calls it).
  void deliverAlerts();

 private:
  SdlWindow(SDL_Window* window, bool headless) : window(window), headless(headless) {}

  struct Answer {
    std::function<void(int)> onComplete;
    int button = 0;
  };

  SDL_Window* window;
  bool headless;
  std::function<std::size_t()> textureBytes;
  std::deque<Answer> answers;
};

}  // namespace platform::sdl
