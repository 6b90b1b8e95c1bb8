// The script zoom and the countdown over the world screen.
#include "scene/world/script/script_overlays.h"

#include <cmath>
#include <memory>
#include <utility>

#include "data/data.h"
#include "module/gui/class_button.h"
#include "module/hooks.h"
#include "module/pixelFont/pixel_font_box.h"
#include "platform/display.h"
#include "platform/timer.h"
#include "platform/transition.h"
#include "scene/world/map/map_manager.h"
#include "scene/world/script/script_fields.h"

namespace script_overlays {
namespace {

using actorAction::ScriptStep;
using script_fields::fieldOf;

// Keeps two overlays in function-local statics that outlive a single script step: a zoom record
// and a countdown text box. A zoom step closes an earlier zoom, builds a hidden button, then
// scales the map group; the button appears once the scale is reached, and its tap runs the closing
// path and answers the step. A countdown step writes its text and answers at once, while a named
// session timer clears the box after "GO". `install` lends both closing functions to the session's
// hooks.
constexpr double buttonMargin = 4;  // virtual pixels from the right and top edges
constexpr double iconSize = 14;
// Used unscaled, unlike `buttonMargin`, which applies inside a group scaled by `scaleN`.
constexpr double countDownTop = 20;
constexpr double countDownEndMs = 1000;
constexpr const char* countDownTimer = "countDownRemover";

// The zoom while it is shown.
struct Zoom {
  bool shown = false;
  // Kept so that closing takes as long as opening did; 0 means the scale jumps.
  double time = 0;  // ms of the tweens both ways
  platform::Handle<platform::Group> zoomGroup;
  std::unique_ptr<class_button> zoomQuitButton;
  platform::TransitionHandle zoomTransition;
};

Zoom& current() {
  static Zoom instance;
  return instance;
}

// Scales the map group to the manager's scale, at once or over `time` ms.
platform::TransitionHandle applyScale(map_manager& manager, double time, std::function<void()> done) {
  platform::Group* group = manager.group.get();
  // With no group or no time `done` runs before this returns, so callers must have ready whatever
  // `done` touches.
  if (group == nullptr || time <= 0) {
    if (group != nullptr) group->xScale = group->yScale = manager.scale;
    if (done) done();
    return {};
  }
  return platform::transition::to(
      group, {.time = time, .xScale = manager.scale, .yScale = manager.scale, .onComplete = std::move(done)});
}

void showButton() {
  if (platform::Group* own = current().zoomGroup.get()) own->isVisible = true;
}

void buildButton(const actorAction::StepAnswer& answer) {
  const Data& d = data();
  Zoom& zoom = current();
  platform::Group* own = platform::newGroup(nullptr);
  own->xScale = own->yScale = d.scaleN;
  own->isVisible = false;
  zoom.zoomGroup = own;
  // The group carries `scaleN`, so positions are in virtual pixels: a content width of 960 at
  // scale 3 gives 320 - 4 = 316, drawn at 948.
  zoom.zoomQuitButton = class_button::create({.xPosition = d.contentWidth / d.scaleN - buttonMargin,
                                              .yPosition = buttonMargin,
                                              .anchorX = 1,
                                              .pushable = true,
                                              .imageIconPath = "assets/images/button/icons/close",
                                              .iconWidth = iconSize,
                                              .iconHeight = iconSize,
                                              .onTouch =
                                                  [answer](const platform::TouchEvent&) {
                                                    closeZoom();
                                                    answer();
                                                  }},
                                             own);
}

std::unique_ptr<pixel_font_box::TextBox>& countDownBox() {
  static std::unique_ptr<pixel_font_box::TextBox> box;
  return box;
}

void cancelCountDownTimer() {
  auto& named = data().timers.named;
  if (const auto found = named.find(countDownTimer); found != named.end()) {
    found->second.cancel();
    named.erase(found);
  }
}

}  // namespace

void zoom(const ScriptStep& step) {
  const std::shared_ptr<map_manager> manager = data().mapManager;
  if (!manager) return step.answer();
  closeZoom();
  const double percent = json::getNumber(step.step, "zoom", 100);
  const double time = json::getNumber(step.step, "time");
  Zoom& shown = current();
  shown.shown = true;
  shown.time = std::isfinite(time) && time > 0 ? time : 0;
  // Must come before `applyScale`: with a time of 0 that calls `showButton` at once, which needs
  // the group built here.
  buildButton(step.answer);
  // A percent that is zero, negative or not finite counts as 100; with `scaleN` 2, a zoom of 150
  // gives 2 / 100 * 150 = 3.
  manager->scale = data().scaleN / 100 * (std::isfinite(percent) && percent > 0 ? percent : 100);
  shown.zoomTransition = applyScale(*manager, shown.time, showButton);
}

void closeZoom() {
  Zoom& shown = current();
  if (!shown.shown) return;
  shown.shown = false;
  // Stopped first, so the opening tween does not pull against the way back.
  shown.zoomTransition.cancel();
  if (const std::shared_ptr<map_manager> manager = data().mapManager) {
    manager->scale = data().scaleN;
    applyScale(*manager, shown.time, {});
  }
  // The button goes while the group it was built in still exists.
  shown.zoomQuitButton.reset();
  if (platform::Group* own = shown.zoomGroup.get()) own->removeSelf();
  shown.zoomGroup = {};
}

bool zoomShown() {
  return current().shown;
}

void countDown(const ScriptStep& step) {
  const std::string value = script_fields::textOf(fieldOf(step.step, "countdown"));
  auto& box = countDownBox();
  if (!box) {
    const Data& d = data();
    box = pixel_font_box::newTextBox("font_8battle", value, {.textScale = d.scaleN});
    box->setPosition(d.contentWidth / 2, countDownTop, 0.5, 0);
  } else {
    box->setText(value);
  }
  box->drawText();
  // A pending removal from an earlier "GO" is dropped, or it would wipe the text just set;
  // repeating "GO" restarts the second.
  cancelCountDownTimer();
  if (value == "GO")
    data().timers.named[countDownTimer] = platform::timer::performWithDelay(
        countDownEndMs, [](const platform::TimerEvent&) { removeCountDown(); });
  step.answer();
}

void removeCountDown() {
  cancelCountDownTimer();
  if (auto& box = countDownBox()) {
    box->remove();
    box.reset();
  }
}

std::string countDownText() {
  const auto& box = countDownBox();
  return box ? box->text : "";
}

void install() {
  hooks::World& world = hooks::slots().world;
  world.closeZoom = closeZoom;
  world.removeCountDown = removeCountDown;
}

}  // namespace script_overlays
