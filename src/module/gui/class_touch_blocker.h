#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/display.h"
#include "platform/events.h"
#include "platform/handle.h"

struct TouchBlockerOptions {
  std::string background = "empty";  // the image "assets/images/gui/background/" + name + ".png"
  double alpha = 0.5;                // opacity of the image
  // Size of the image; none: the display's content size.
  std::optional<double> width{};
  std::optional<double> height{};
  double xPosition = 0;
  double yPosition = 0;
  double anchorX = 0;
  double anchorY = 0;
  // Called when a touch on the blocker ends.
  std::function<void()> touchCallback{};
};

// A full-screen image that takes every touch landing on it, so nothing behind
// it sees one: the base of every modal layer.
class class_touch_blocker : public TouchBlockerOptions {
 public:
  static std::unique_ptr<class_touch_blocker> create(TouchBlockerOptions options = {},
                                                     platform::Group* parent = nullptr);
  ~class_touch_blocker();
  class_touch_blocker(const class_touch_blocker&) = delete;
  class_touch_blocker& operator=(const class_touch_blocker&) = delete;

  // Places the image's box by the declared size (width x height).
  void setPosition(double x, double y, double anchorX = 0, double anchorY = 0);
  void setVisibility(double alpha, bool hitTestable = false);
  // Removes the image and the group; harmless when they are gone already.
  void remove();

  platform::Handle<platform::Group> group;
  platform::Image* image = nullptr;  // the backdrop; lives as long as `group`

 private:
  explicit class_touch_blocker(TouchBlockerOptions options) : TouchBlockerOptions(std::move(options)) {}
  void build(platform::Group* parent);
};
