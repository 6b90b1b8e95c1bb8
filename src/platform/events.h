#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

// The input events of the platform, as backends deliver them and as tests
// inject them.
namespace platform {

class DisplayObject;

using TouchId = std::int64_t;

enum class TouchPhase { Began, Moved, Ended, Cancelled };
// "began", "moved", "ended", "cancelled".
std::string_view phaseName(TouchPhase phase);

struct TouchEvent {
  TouchPhase phase = TouchPhase::Began;
  double x = 0;  // content (screen) coordinates
  double y = 0;
  double xStart = 0;  // where the touch began
  double yStart = 0;
  TouchId id = 0;
  double time = 0;                  // clock time of the frame, in ms
  DisplayObject* target = nullptr;  // the object whose listener is called
};

// true: the touch is handled and goes no further.
using TouchListener = std::function<bool(const TouchEvent&)>;

enum class KeyPhase { Down, Up };
// "down", "up".
std::string_view phaseName(KeyPhase phase);

struct KeyEvent {
  KeyPhase phase = KeyPhase::Down;
  std::string keyName{};  // "a", "enter", "escape", "numPad0", "leftShift", ...
  bool isShiftDown = false;
  bool isAltDown = false;
  bool isCtrlDown = false;
  bool isCommandDown = false;
  int nativeKeyCode = 0;  // the backend's own key code (SDL's on Linux)
};

// true: the key is consumed; later listeners do not see it.
using KeyListener = std::function<bool(const KeyEvent&)>;

// A mouse-wheel motion ("scroll") at a pointer position.
struct MouseEvent {
  std::string type = "scroll";
  double x = 0;
  double y = 0;
  double scrollX = 0;
  double scrollY = 0;
  DisplayObject* target = nullptr;
};

// true: handled, the objects behind do not see it.
using MouseListener = std::function<bool(const MouseEvent&)>;

enum class SystemEventType { ApplicationSuspend, ApplicationResume };
// "applicationSuspend", "applicationResume".
std::string_view typeName(SystemEventType type);

struct SystemEvent {
  SystemEventType type = SystemEventType::ApplicationSuspend;
};

using SystemListener = std::function<void(const SystemEvent&)>;

struct FrameEvent {
  double time = 0;   // clock time of this frame, in ms
  double delta = 0;  // ms since the previous frame
  long long frame = 0;
};

using FrameListener = std::function<void(const FrameEvent&)>;

}  // namespace platform
