#pragma once
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

// The application window and the system's own interface around it: window
// size and mode, the monitors, safe areas, native alerts, ending the
// application and memory figures.
namespace platform {

enum class WindowMode { Normal, Fullscreen };

struct PixelRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool operator==(const PixelRect&) const = default;
};

// One monitor as the system lists it.
struct DisplayInfo {
  std::string name{};
  PixelRect bounds{};
  PixelRect usableBounds{};  // without task bars and docks
};

// Screen edges hidden by notches or rounded corners, in window pixels.
struct Insets {
  double left = 0;
  double top = 0;
  double right = 0;
  double bottom = 0;
};

struct Alert {
  std::string title{};
  std::string message{};
  std::vector<std::string> buttons{};  // the first is the default
  // The 1-based number of the button chosen; 0 when dismissed without one.
  std::function<void(int button)> onComplete{};
};

struct MemoryStats {
  std::size_t textureBytes = 0;  // decoded images held for drawing
  std::size_t heapBytes = 0;     // allocated by the program
};

// Window sizes in the settings may be fractions of a monitor's; the window
// takes whole pixels, at least one and at most the largest texture side.
inline int windowPixels(double size) {
  constexpr double largest = 16384;
  if (!(size >= 1)) return 1;  // also NaN
  return static_cast<int>(std::lround(std::min(size, largest)));
}

class Window {
 public:
  virtual ~Window() = default;

  virtual int width() const = 0;
  virtual int height() const = 0;
  // Sizes given as fractions are rounded to whole pixels for the window.
  virtual void setSize(double width, double height) = 0;
  virtual WindowMode mode() const = 0;
  virtual void setMode(WindowMode mode) = 0;

  virtual std::vector<DisplayInfo> displays() const = 0;
  // 0 on every edge on desktops.
  virtual Insets safeAreaInsets() const = 0;

  // Shows a native alert; its onComplete runs in a later frame, never inside this call.
  virtual void showAlert(Alert alert) = 0;
  // Asks the frame loop to end the application after the current frame.
  virtual void requestExit() = 0;

  virtual MemoryStats memoryStats() const = 0;
};

}  // namespace platform
