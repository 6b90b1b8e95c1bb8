#pragma once
#include <memory>
#include <vector>

#include "platform/clock.h"
#include "platform/display_object.h"
#include "platform/events.h"
#include "platform/input.h"
#include "platform/listeners.h"
#include "platform/renderer.h"
#include "platform/timer.h"
#include "platform/transition.h"

// The process-wide runtime: the stage, the clock, timers, transitions, input,
// the runtime listeners and the renderer, advanced by step() once a frame.
namespace platform {

class Sprite;

class Runtime {
 public:
  explicit Runtime(Clock::Mode mode = Clock::Mode::Manual);
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  // The root of the display tree.
  Group& stage() { return *stageGroup; }
  const Clock& clock() const { return frameClock; }
  Timers& timers() { return timerList; }
  Transitions& transitions() { return transitionList; }
  Input& input() { return inputQueue; }
  Renderer& renderer() { return *activeRenderer; }
  // The null renderer until a backend sets its own.
  void setRenderer(std::unique_ptr<Renderer> renderer);

  // One frame: input events, per-frame listeners (in creation order), timers
  // due, transitions and sprite animation, render. While suspended only input
  // is delivered and the clock stands still. No exception from a callback
  // leaves it; each becomes a console line.
  void step();

  // Called every frame; one added during a frame first runs in the next.
  [[nodiscard]] Subscription addFrameListener(FrameListener listener);
  // Key listeners run in creation order until one returns true.
  [[nodiscard]] Subscription addKeyListener(KeyListener listener);
  [[nodiscard]] Subscription addSystemListener(SystemListener listener);
  // Mouse events that no display object under the pointer handled.
  [[nodiscard]] Subscription addMouseListener(MouseListener listener);

  // Delivery, used by the input queue.
  bool dispatchKey(const KeyEvent& event);
  void dispatchSystem(SystemEventType type);
  void dispatchMouse(const MouseEvent& event);

  // Makes a playing sprite advance every frame until it stops or goes.
  void animate(Sprite& sprite);
  bool isSuspended() const { return suspended; }
  void requestQuit() { quit = true; }
  bool quitRequested() const { return quit; }

 private:
  void advanceSprites();

  Clock frameClock;
  Timers timerList{frameClock};
  Transitions transitionList{frameClock};
  Input inputQueue;
  std::unique_ptr<Renderer> activeRenderer;
  ListenerList<FrameListener> frameListeners;
  ListenerList<KeyListener> keyListeners;
  ListenerList<SystemListener> systemListeners;
  ListenerList<MouseListener> mouseListeners;
  std::vector<Handle<Sprite>> sprites;
  bool suspended = false;
  bool quit = false;
  // Last, so the tree goes first and nothing it holds outlives the lists above.
  std::unique_ptr<Group> stageGroup = std::make_unique<Group>();
};

// The runtime of the process (made on first use).
Runtime& runtime();
// Replaces it by a fresh one (tests: one per case); every handle into the old one expires.
Runtime& resetRuntime(Clock::Mode mode = Clock::Mode::Manual);

}  // namespace platform
