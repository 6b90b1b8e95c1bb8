#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "platform/listeners.h"
#include "platform/renderer.h"
#include "platform/runtime.h"

namespace platform::sdl {

class SdlRenderer;
class SdlWindow;
class EventPump;

struct BackendOptions {
  std::string title = "Vexmora";
  int width = 1280;
  int height = 720;
  // No window and no sound device, the same drawing: on SDL's offscreen video
  // driver with an accelerated renderer where one can be made, else on the
  // dummy driver in software.
  bool headless = false;
  RendererChoice renderer = RendererChoice::Auto;
};

// SDL as the platform's backends: the window (or the headless off-screen
// surface), its renderer in the runtime, and audio, clipboard, system
// keyboard and screen capture in the services. While it lives; its end
// puts the null backends back and closes SDL.
class Backend {
 public:
  // Nothing (with a console line) when SDL's video cannot start.
  static std::unique_ptr<Backend> start(Runtime& runtime, const BackendOptions& options);
  ~Backend();
  Backend(const Backend&) = delete;
  Backend& operator=(const Backend&) = delete;

  // The size every screen lays out in; the window shows it letterboxed.
  void setContentSize(double width, double height);
  // Hands SDL's waiting events to the runtime's input; called before each frame.
  void pumpEvents();
  bool isHeadless() const { return headless; }

 private:
  Backend(Runtime& runtime, SdlWindow& window, SdlRenderer& renderer, bool headless);

  Runtime& runtime;
  SdlWindow& window;
  SdlRenderer& renderer;
  bool headless;
  std::unique_ptr<EventPump> events;
};

}  // namespace platform::sdl
