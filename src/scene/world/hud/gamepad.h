#pragma once
// The world's touch control: the screen below the top band is one invisible
// pad read as a floating stick, and the action/run button sits in the
// bottom-right corner.
#include <memory>
#include <optional>

#include "module/gui/class_button.h"
#include "platform/display.h"
#include "platform/events.h"
#include "platform/geometry.h"
#include "platform/handle.h"

class hud;

struct GamepadOptions {
  hud* headUpDisplay = nullptr;  // the HUD that made the pad and outlives it
  double xPosition = 0;
  double yPosition = 0;
  double anchorX = 0;
  double anchorY = 0;
};

class gamepad : public GamepadOptions {
 public:
  static constexpr double topBand = 24;  // virtual pixels the pad leaves to the top row of buttons

  // Sets `movement` of the record to stop.
  static std::unique_ptr<gamepad> create(GamepadOptions options, platform::Group* parent);
  ~gamepad();
  gamepad(const gamepad&) = delete;
  gamepad& operator=(const gamepad&) = delete;

  void setPosition(double x, double y, double anchorX, double anchorY);
  // The group's opacity, and whether it takes touches while invisible.
  void setVisibility(double alpha, bool hitTestable = false);
  void remove();

  // The button's walk or run state: its frame, and on phones its opacity.
  void showRunState(bool run, bool moving);
  // The button's frame for a player under way or at rest.
  void showRunFrame(bool moving);

  platform::Handle<platform::Group> group;
  platform::Handle<platform::Rect> movementArea;
  std::unique_ptr<class_button> actionRun;
  int tapped = 1;  // 1 walk, 2 run

 private:
  explicit gamepad(GamepadOptions options) : GamepadOptions(options) {}
  void build(platform::Group* parent);
  void buildActionRun(double width, double height);
  bool drag(const platform::TouchEvent& event);
  void dragTo(double dx, double dy);
  void end();
  void press();
  void cancel();
  void release();

  std::optional<platform::Point> start;  // where the touch in progress began
  bool latch = false;                    // the touch walked: short drags keep the walk
  int lastMovement = 0;                  // what the pad last set `movement` to
};
