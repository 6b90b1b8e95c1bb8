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

std::unique_ptr<Backend> Backend::start(Runtime& runtime, const BackendOptions& options) {
  // Set before SDL looks, so a headless run never reaches for a sound device.
  if (options.headless) SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
  auto window = SdlWindow::open({.title = options.title,
                                 .width = options.width,
                                 .height = options.height,
                                 .headless = options.headless});
  if (!window) return nullptr;
  auto renderer = SdlRenderer::create(window->handle(), options.headless);
  if (!renderer) return nullptr;
  SdlRenderer& drawing = *renderer;
  window->setTextureBytes([&drawing] { return drawing.textureBytes(); });
  SdlWindow& shown = *window;
  runtime.setRenderer(std::move(renderer));
  installServices({.audio = createAudio(),
                   .window = std::move(window),
                   .clipboard = std::make_unique<SdlClipboard>(),
                   .textInput = createTextInput(),
                   .capture = std::make_unique<SdlCapture>(drawing)});
  return std::unique_ptr<Backend>(new Backend(runtime, shown, drawing, options.headless));
}

Backend::Backend(Runtime& runtime, SdlWindow& window, SdlRenderer& renderer, bool headless)
    : runtime(runtime),
      window(window),
      renderer(renderer),
      headless(headless),
      events(std::make_unique<EventPump>(renderer, textInput(), clipboard())) {}

Backend::~Backend() {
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
  events->pump(runtime);
  window.deliverAlerts();
}

}  // namespace platform::sdl
