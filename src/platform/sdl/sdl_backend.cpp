/*
 * Brings up window, renderer, sound and the other services on SDL, and takes them down in an order
 * that keeps references valid. Starting hands the renderer to the runtime and the window to the
 * services, while the backend keeps plain references to both. Events are then pumped into the
 * runtime through it. On destruction the event pump goes first, then the renderer and services,
 * and SDL last.
 */
#include "platform/sdl/sdl_backend.h"

#include <SDL.h>

#include <utility>

#include "platform/console.h"
#include "platform/null/null_renderer.h"
#include "platform/screen_capture.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_clipboard.h"
#include "platform/sdl/sdl_events.h"
#include "platform/sdl/sdl_renderer.h"
#include "platform/sdl/sdl_text_input.h"
#include "platform/sdl/sdl_window.h"
#include "platform/services.h"

namespace platform::sdl {

namespace {

// Passes captures on to the renderer, which the runtime owns; it must not be called once the
// runtime has been given another renderer.
class SdlCapture final : public ScreenCapture {
 public:
  explicit SdlCapture(SdlRenderer& renderer) : renderer(renderer) {}
  bool saveFrame(const std::filesystem::path& file) override { return renderer.saveFrame(file); }
  bool saveObject(const DisplayObject& object, const std::filesystem::path& file) override {
    return renderer.saveObject(object, file);
  }
  std::optional<Bounds> captureObject(const DisplayObject& object, const std::string& key,
                                      const DisplayObject& holder) override {
    return renderer.captureObject(object, key, holder);
  }

 private:
  SdlRenderer& renderer;
};

}  // namespace

namespace {

// Members are destroyed in reverse order, so the renderer goes before the window it draws in.
struct Drawing {
  std::unique_ptr<SdlWindow> window;
  std::unique_ptr<SdlRenderer> renderer;
};

Drawing openDrawing(const BackendOptions& options, const char* headlessDriver, bool software) {
  Drawing made;
  made.window = SdlWindow::open({.title = options.title,
                                 .width = options.width,
                                 .height = options.height,
                                 .headless = options.headless,
                                 .headlessDriver = headlessDriver});
  if (made.window)
    made.renderer =
        SdlRenderer::create(made.window->handle(), {.software = software, .headless = options.headless});
  // Callers test only the renderer, so a window without one is not kept. This also closes it
  // before openHeadless() tries the next driver.
  if (!made.renderer) made.window.reset();
  return made;
}

// Headless: an accelerated renderer on the offscreen driver (OpenGL through
// EGL, needing no display) where one can be made, else the dummy driver's
// software renderer.
Drawing openHeadless(const BackendOptions& options) {
  if (options.renderer != RendererChoice::Software) {
    // Tried for Auto and OpenGL alike; a failure is not final, as the software path below follows.
    Drawing accelerated = openDrawing(options, "offscreen", false);
    if (accelerated.renderer) return accelerated;
    console::print("Video: no accelerated renderer headless; drawing in software on the dummy driver");
  }
  return openDrawing(options, "dummy", true);
}

}  // namespace

std::unique_ptr<Backend> Backend::start(Runtime& runtime, const BackendOptions& options) {
  // Set before SDL looks, so a headless run never reaches for a sound device.
  if (options.headless) SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
  Drawing drawing = options.headless
                        ? openHeadless(options)
                        : openDrawing(options, nullptr, options.renderer == RendererChoice::Software);
  // Nothing has been handed to the runtime or the services yet, so a failed start leaves both as
  // they were.
  if (!drawing.renderer) return nullptr;
  // This reference and `shown` are taken before the owning pointers are moved. Moving a unique_ptr
  // leaves the object where it is, so both stay valid under their new owners.
  SdlRenderer& renderer = *drawing.renderer;
  drawing.window->setTextureBytes([&renderer] { return renderer.textureBytes(); });
  SdlWindow& shown = *drawing.window;
  runtime.setRenderer(std::move(drawing.renderer));
  installServices({.audio = createAudio(),
                   .window = std::move(drawing.window),
                   .clipboard = std::make_unique<SdlClipboard>(),
                   .textInput = createTextInput(),
                   .capture = std::make_unique<SdlCapture>(renderer)});
  // Built after installServices(), because the constructor fetches the text input and the
  // clipboard for its event pump.
  return std::unique_ptr<Backend>(new Backend(runtime, shown, renderer, options.headless));
}

Backend::Backend(Runtime& runtime, SdlWindow& window, SdlRenderer& renderer, bool headless)
    : runtime(runtime),
      window(window),
      renderer(renderer),
      headless(headless),
      events(std::make_unique<EventPump>(renderer, textInput(), clipboard())) {}

Backend::~Backend() {
  // The pump was built on the renderer, the text input and the clipboard, so it goes before they
  // do.
  events.reset();
  // The renderer and every service go before SDL does.
  runtime.setRenderer(std::make_unique<NullRenderer>());
  resetServices();
  SDL_Quit();
}

void Backend::setContentSize(double width, double height) {
  renderer.setContentSize(width, height);
}

void Backend::pumpEvents() {
  // Alerts are delivered after the pump has handed this round's events to the runtime.
  events->pump(runtime);
  window.deliverAlerts();
}

}  // namespace platform::sdl
