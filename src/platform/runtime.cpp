/*
 * Advances the program by one frame per step() and holds the process's single runtime. Input comes
 * first and returns through the dispatch methods, where a suspend ends the frame early; listeners,
 * timers, transitions and sprites follow, and rendering is last so the picture shows what they
 * changed. Listener, sprite and render calls run under guarded(), so one that throws does not stop
 * the rest of the frame.
 */
#include "platform/runtime.h"

#include <algorithm>

#include "platform/guard.h"
#include "platform/null/null_renderer.h"
#include "platform/shapes.h"

namespace platform {

Runtime::Runtime(Clock::Mode mode) : frameClock(mode), activeRenderer(std::make_unique<NullRenderer>()) {}

Runtime::~Runtime() {
  // The tree first: its objects expire before the lists that watch them go.
  stageGroup.reset();
}

void Runtime::setRenderer(std::unique_ptr<Renderer> renderer) {
  // Null is replaced, so step() can draw without a check.
  activeRenderer = renderer ? std::move(renderer) : std::make_unique<NullRenderer>();
}

void Runtime::step() {
  if (!suspended) frameClock.tick();
  inputQueue.process(*this);
  // Tested again because the input just processed may have suspended or resumed the runtime.
  if (suspended) return;
  const FrameEvent frame{frameClock.now(), frameClock.delta(), frameClock.frames()};
  frameListeners.dispatch([&](const FrameListener& listener) {
    guarded("frame listener", [&] { listener(frame); });
    // False lets the dispatch go on to the next listener.
    return false;
  });
  timerList.fireDue();
  transitionList.update();
  advanceSprites();
  guarded("render", [&] { activeRenderer->render(*stageGroup); });
}

Subscription Runtime::addFrameListener(FrameListener listener) {
  return frameListeners.add(std::move(listener));
}
Subscription Runtime::addKeyListener(KeyListener listener) {
  return keyListeners.add(std::move(listener));
}
Subscription Runtime::addSystemListener(SystemListener listener) {
  return systemListeners.add(std::move(listener));
}
Subscription Runtime::addMouseListener(MouseListener listener) {
  return mouseListeners.add(std::move(listener));
}

bool Runtime::dispatchKey(const KeyEvent& event) {
  return keyListeners.dispatch([&](const KeyListener& listener) {
    // Stays false when the listener throws, so the event goes on to the next one.
    bool consumed = false;
    guarded("key listener", [&] { consumed = listener(event); });
    return consumed;
  });
}

void Runtime::dispatchSystem(SystemEventType type) {
  const bool suspending = type == SystemEventType::ApplicationSuspend;
  if (suspending == suspended) return;  // a repeated suspend or resume
  if (!suspending) frameClock.skipGap();
  // Set before the listeners run, so isSuspended() already tells them the new state.
  suspended = suspending;
  const SystemEvent event{type};
  systemListeners.dispatch([&](const SystemListener& listener) {
    guarded("system listener", [&] { listener(event); });
    return false;
  });
}

void Runtime::dispatchMouse(const MouseEvent& event) {
  mouseListeners.dispatch([&](const MouseListener& listener) {
    bool handled = false;
    guarded("mouse listener", [&] { handled = listener(event); });
    return handled;
  });
}

void Runtime::animate(Sprite& sprite) {
  // A sprite listed twice would advance twice in a frame.
  const bool listed =
      std::any_of(sprites.begin(), sprites.end(), [&](const auto& s) { return s.get() == &sprite; });
  if (!listed) sprites.emplace_back(&sprite);
}

void Runtime::advanceSprites() {
  const double delta = frameClock.delta();
  // By index, with the size read each time: a callback may grow the list and move its storage. A
  // sprite added here still advances in this frame.
  for (size_t i = 0; i < sprites.size(); ++i) {
    const Handle<Sprite> sprite = sprites[i];  // a sprite callback may start others
    if (sprite) guarded("sprite", [&] { sprite->advance(delta); });
  }
  // Removal waits for the end of the loop so that no index shifts during it.
  std::erase_if(sprites, [](const auto& s) { return !s || !s->isPlaying(); });
}

namespace {
std::unique_ptr<Runtime>& current() {
  static std::unique_ptr<Runtime> instance;
  return instance;
}
}  // namespace

Runtime& runtime() {
  if (!current()) current() = std::make_unique<Runtime>();
  return *current();
}

Runtime& resetRuntime(Clock::Mode mode) {
  current().reset();  // the old one goes first, so nothing of it sees the new one
  current() = std::make_unique<Runtime>(mode);
  return *current();
}

}  // namespace platform
