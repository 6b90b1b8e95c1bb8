#pragma once
// A second touch control for the world, which nothing loads yet: a floating
// stick with a visible image on the left half of the screen below the top
// band, and an action zone on the right half that presses the action key.
#include <memory>
#include <optional>

#include "platform/display.h"
#include "platform/events.h"
#include "platform/geometry.h"
#include "platform/handle.h"
#include "scene/world/hud/stick_choice.h"

struct StickOptions {
  double xPosition = 0;
  double yPosition = 0;
  double anchorX = 0;
  double anchorY = 0;
};

class gamepad__ : public StickOptions {
 public:
  static constexpr double topBand = 24;       // virtual pixels
  static constexpr double cancelRange = 140;  // screen units a press may wander

  // Inside a group at the HUD's scale (virtual pixels). Switches the
  // platform's multitouch on and sets `movement` of the record to stop; the
  // thresholds follow `scaleN` as it is now.
  static std::unique_ptr<gamepad__> create(StickOptions options, platform::Group* parent);
  ~gamepad__();
  gamepad__(const gamepad__&) = delete;
  gamepad__& operator=(const gamepad__&) = delete;

  void setPosition(double x, double y, double anchorX, double anchorY);
  void setVisibility(double alpha, bool hitTestable = false);
  void remove();

  const stick_choice::Thresholds thresholds;
  platform::Handle<platform::Group> group;
  platform::Handle<platform::Sprite> controlSprite;
  platform::Handle<platform::Image> actionButton;
  platform::Handle<platform::Rect> movementAreaL;
  platform::Handle<platform::Rect> movementAreaR;

 private:
  gamepad__(StickOptions options, stick_choice::Thresholds limits)
      : StickOptions(options), thresholds(limits) {}
  void build(platform::Group* parent);
  bool stickTouch(const platform::TouchEvent& event);
  void steer(double dx, double dy);
  void endStick();
  bool actionTouch(const platform::TouchEvent& event);
  void showAt(platform::DisplayObject& image, const platform::TouchEvent& event) const;

  std::optional<platform::Point> stickStart;
  bool latch = false;
  std::optional<platform::Point> actionStart;
  bool actionCancelled = false;
};
