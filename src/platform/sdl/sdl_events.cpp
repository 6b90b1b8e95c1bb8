/*
 * Turns SDL's waiting events into calls on the runtime's Input. pump() drains the queue and gives
 * each event to handle(), which offers it to routeToTextField() first and then sorts it by type;
 * window and finger events go on to window() and finger(). Pointer positions pass through the
 * renderer's toContent(), so the runtime gets content coordinates. mouseDown, suspended and the
 * finger map carry over between events, so that a press, a suspend or a finger is matched with its
 * end.
 */
#include "platform/sdl/sdl_events.h"

#include <SDL.h>

#include <cctype>
#include <unordered_map>

#include "platform/sdl/sdl_renderer.h"
#include "platform/sdl/sdl_text_input.h"

namespace platform::sdl {

namespace {

// Built once, on the first call, and shared by every later lookup.
const std::unordered_map<SDL_Keycode, std::string>& namedKeys() {
  static const std::unordered_map<SDL_Keycode, std::string> names{
      {SDLK_SPACE, "space"},
      {SDLK_RETURN, "enter"},
      {SDLK_ESCAPE, "escape"},
      {SDLK_BACKSPACE, "deleteBack"},
      {SDLK_DELETE, "deleteForward"},
      {SDLK_TAB, "tab"},
      {SDLK_UP, "up"},
      {SDLK_DOWN, "down"},
      {SDLK_LEFT, "left"},
      {SDLK_RIGHT, "right"},
      {SDLK_LSHIFT, "leftShift"},
      {SDLK_RSHIFT, "rightShift"},
      {SDLK_LCTRL, "leftControl"},
      {SDLK_RCTRL, "rightControl"},
      {SDLK_LALT, "leftAlt"},
      {SDLK_RALT, "rightAlt"},
      {SDLK_LGUI, "leftCommand"},
      {SDLK_RGUI, "rightCommand"},
      {SDLK_AC_BACK, "back"},
      {SDLK_HOME, "home"},
      {SDLK_END, "end"},
      {SDLK_PAGEUP, "pageUp"},
      {SDLK_PAGEDOWN, "pageDown"},
      {SDLK_INSERT, "insert"},
      {SDLK_CAPSLOCK, "capsLock"},
      {SDLK_MENU, "menu"},
      {SDLK_KP_ENTER, "numPadEnter"},
      {SDLK_KP_PLUS, "numPad+"},
      {SDLK_KP_MINUS, "numPad-"},
      {SDLK_KP_MULTIPLY, "numPad*"},
      {SDLK_KP_DIVIDE, "numPad/"},
      {SDLK_KP_PERIOD, "numPad."},
  };
  return names;
}

}  // namespace

// The table goes first since it also names keys the ranges below would miss: space fails the test
// for printable characters, and keypad enter is in no range.
std::string keyName(std::int32_t code) {
  if (const auto found = namedKeys().find(code); found != namedKeys().end()) return found->second;
  // SDL numbers keypad 1 to 9 in a row with 0 after 9, so 0 needs its own line; keypad 7 gives 6 +
  // 1, "numPad7".
  if (code >= SDLK_KP_1 && code <= SDLK_KP_9) return "numPad" + std::to_string(code - SDLK_KP_1 + 1);
  if (code == SDLK_KP_0) return "numPad0";
  if (code >= SDLK_F1 && code <= SDLK_F12) return "f" + std::to_string(code - SDLK_F1 + 1);
  // Printable keys are named by their character ("a", "7", "-", ...).
  if (code > ' ' && code < 0x7f) return std::string(1, static_cast<char>(code));
  std::string name = SDL_GetKeyName(code);
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return name;
}

void EventPump::pump(Runtime& runtime) {
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) handle(event, runtime);
}

void EventPump::handle(const SDL_Event& event, Runtime& runtime) {
  // Text editing sees the event before the repeat filter below, and what it takes never reaches
  // the input.
  if (routeToTextField(textInput, clipboard, event)) return;
  Input& input = runtime.input();
  switch (event.type) {
    case SDL_QUIT:
      runtime.requestQuit();
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // The core sees a key go down once, not the keyboard's repeats.
      if (event.key.repeat != 0) break;
      const SDL_Keysym& key = event.key.keysym;
      input.key({.phase = event.type == SDL_KEYDOWN ? KeyPhase::Down : KeyPhase::Up,
                 .keyName = keyName(key.sym),
                 .isShiftDown = (key.mod & KMOD_SHIFT) != 0,
                 .isAltDown = (key.mod & KMOD_ALT) != 0,
                 .isCtrlDown = (key.mod & KMOD_CTRL) != 0,
                 .isCommandDown = (key.mod & KMOD_GUI) != 0,
                 .nativeKeyCode = key.sym});
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEMOTION: {
      // Fingers come as their own events; SDL's mouse copies of them are dropped.
      if (event.button.which == SDL_TOUCH_MOUSEID) break;
      // A motion event carries the set of held buttons, a button event the one that changed; both
      // reduce to whether the left button is meant.
      const bool left = event.type == SDL_MOUSEMOTION ? (event.motion.state & SDL_BUTTON_LMASK) != 0
                                                      : event.button.button == SDL_BUTTON_LEFT;
      if (!left) break;
      const int x = event.type == SDL_MOUSEMOTION ? event.motion.x : event.button.x;
      const int y = event.type == SDL_MOUSEMOTION ? event.motion.y : event.button.y;
      const Point at = renderer.toContent(x, y);
      if (event.type == SDL_MOUSEBUTTONDOWN) {
        mouseDown = true;
        input.touch(TouchPhase::Began, at.x, at.y, mouseTouch);
      } else if (mouseDown) {
        // A release or move counts only after a press was seen, so the release that follows a
        // cancelled press is dropped. Moving keeps mouseDown set; the button's release clears it
        // and ends the touch.
        mouseDown = event.type == SDL_MOUSEMOTION;
        input.touch(mouseDown ? TouchPhase::Moved : TouchPhase::Ended, at.x, at.y, mouseTouch);
      }
      break;
    }
    case SDL_MOUSEWHEEL: {
      if (event.wheel.which == SDL_TOUCH_MOUSEID) break;
      int x = 0;
      int y = 0;
      SDL_GetMouseState(&x, &y);
      const Point at = renderer.toContent(x, y);
      // A flipped wheel reports reversed signs, which -1 undoes: a preciseY of 1 reaches the core
      // as -1 normally, and as 1 when flipped.
      const float flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
      // SDL counts up (away from the player) as positive; the core counts scrolling down.
      input.scroll(at.x, at.y, event.wheel.preciseX * flip, -event.wheel.preciseY * flip);
      break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      finger(event, input);
      break;
    case SDL_WINDOWEVENT:
      window(event, runtime);
      break;
    default:
      break;
  }
}

void EventPump::window(const SDL_Event& event, Runtime& runtime) {
  Input& input = runtime.input();
  switch (event.window.event) {
    case SDL_WINDOWEVENT_MINIMIZED:
      if (!suspended) input.system(SystemEventType::ApplicationSuspend);
      suspended = true;
      break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
      // suspended keeps the pair matched: a restore after a maximise sends no resume, as nothing
      // was suspended.
      if (suspended) input.system(SystemEventType::ApplicationResume);
      suspended = false;
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      // A press the window will not see end is cancelled rather than left hanging.
      if (mouseDown) input.touch(TouchPhase::Cancelled, 0, 0, mouseTouch);
      mouseDown = false;
      break;
    default:
      break;
  }
}

TouchId EventPump::fingerTouch(std::int64_t finger) {
  // The first finger gets 2, the next 3. The counter only grows, so a finger that lifts and
  // returns gets a new id, and none collides with the mouse's 1.
  const auto [at, added] = fingers.try_emplace(finger, nextFinger);
  if (added) ++nextFinger;
  return at->second;
}

void EventPump::finger(const SDL_Event& event, Input& input) {
  int width = 0;
  int height = 0;
  SDL_Window* focus = SDL_GetWindowFromID(event.tfinger.windowID);
  if (focus != nullptr) SDL_GetWindowSize(focus, &width, &height);
  // SDL gives a finger's place as a fraction of the window: 0.5 across a 1280 wide window is 640.
  const Point at = renderer.toContent(event.tfinger.x * width, event.tfinger.y * height);
  const TouchId id = fingerTouch(event.tfinger.fingerId);
  const TouchPhase phase = event.type == SDL_FINGERDOWN ? TouchPhase::Began
                           : event.type == SDL_FINGERUP ? TouchPhase::Ended
                                                        : TouchPhase::Moved;
  input.touch(phase, at.x, at.y, id);
  if (phase == TouchPhase::Ended) fingers.erase(event.tfinger.fingerId);
}

}  // namespace platform::sdl
