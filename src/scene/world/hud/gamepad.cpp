// The touch pad: the drag on the movement area, and the action/run button
// that runs while held and presses a held head button or the action key.
#include "scene/world/hud/gamepad.h"

#include "data/data.h"
#include "module/gui/widget.h"
#include "scene/world/actor/actor.h"
#include "scene/world/hud/gamepad_drag.h"
#include "scene/world/hud/hud.h"
#include "scene/world/hud/hud_input.h"

namespace {

constexpr double buttonWidth = 27;
constexpr double buttonHeight = 29;
constexpr double buttonMargin = 30;
constexpr double buttonTouch = 70;
constexpr double phoneAlpha = 0.5;
constexpr double runAlpha = 1;

platform::ImageSheet actionRunFrames() {
  platform::ImageSheet sheet;
  for (const double top : {0.0, buttonHeight})
    for (const double left : {0.0, buttonWidth})
      sheet.frames.push_back({left, top, buttonWidth, buttonHeight});
  return sheet;
}

bool surfing(const actor* player) {
  return player != nullptr && player->surfMiniGame;
}

}  // namespace

std::unique_ptr<gamepad> gamepad::create(GamepadOptions options, platform::Group* parent) {
  std::unique_ptr<gamepad> made(new gamepad(options));
  made->build(parent);
  data().movement = Data::movementStop;
  made->lastMovement = Data::movementStop;
  return made;
}

gamepad::~gamepad() {
  remove();
}

void gamepad::build(platform::Group* parent) {
  const Data& d = data();
  const double width = d.contentWidth / d.scaleN;
  const double height = d.contentHeight / d.scaleN;
  group = platform::newGroup(parent);
  platform::Rect* area =
      widget::atTopLeft(platform::newRect(group.get(), 0, 0, width, height - topBand), 0, topBand);
  area->isVisible = false;
  area->isHitTestable = true;
  area->addTouchListener([this](const platform::TouchEvent& event) { return drag(event); });
  movementArea = area;
  buildActionRun(width, height);
  setPosition(xPosition, yPosition, anchorX, anchorY);
}

void gamepad::buildActionRun(double width, double height) {
  const bool phone = data().isMobile;
  actionRun = class_button::create({.width = buttonWidth,
                                    .height = buttonHeight,
                                    .xPosition = width - buttonMargin,
                                    .yPosition = height - buttonMargin,
                                    .anchorX = 1,
                                    .anchorY = 1,
                                    .alpha = phone ? phoneAlpha : 0,
                                    .sheetBackPath = "module/hud/images/actionrun_sheet",
                                    .sheetData = actionRunFrames(),
                                    .border = platform::Size{buttonTouch, buttonTouch},
                                    .onTouch = [this](const platform::TouchEvent&) { release(); },
                                    .onBegan = [this](const platform::TouchEvent&) { press(); },
                                    .onCancel = [this](const platform::TouchEvent&) { cancel(); },
                                    .preventOnCancelOnTouch = true},
                                   group.get());
}

void gamepad::setPosition(double x, double y, double anchorFractionX, double anchorFractionY) {
  const Data& d = data();
  if (platform::Group* own = group.get())
    widget::setPosition(*own, d.contentWidth, d.contentHeight, {x, y, anchorFractionX, anchorFractionY});
}

void gamepad::setVisibility(double alpha, bool hitTestable) {
  if (platform::Group* own = group.get()) widget::setVisibility(*own, alpha, hitTestable);
}

void gamepad::remove() {
  actionRun.reset();
  if (platform::Group* own = group.get()) own->removeSelf();
}

void gamepad::showRunState(bool run, bool moving) {
  tapped = run ? 2 : 1;
  if (data().isMobile && actionRun) actionRun->group->alpha = run ? runAlpha : phoneAlpha;
  showRunFrame(moving);
}

void gamepad::showRunFrame(bool moving) {
  if (actionRun) actionRun->setFrame(tapped + (moving ? 2 : 0));
}

// The pad lets every touch through to what lies beneath it.
bool gamepad::drag(const platform::TouchEvent& event) {
  if (headUpDisplay == nullptr || !headUpDisplay->keyEventActive) return false;
  switch (event.phase) {
    case platform::TouchPhase::Began:
      start = platform::Point{event.x, event.y};
      latch = false;
      break;
    case platform::TouchPhase::Moved:
      if (start) dragTo(event.x - start->x, event.y - start->y);
      break;
    default:
      end();
  }
  return false;
}

void gamepad::dragTo(double dx, double dy) {
  actor* player = hud_input::player();
  if (player == nullptr) return;
  Data& d = data();
  const int facing = player->direction;
  const gamepad_drag::Choice choice = gamepad_drag::choose(dx, dy, latch, player->surfMiniGame);
  if (choice.kind == gamepad_drag::Kind::walk &&
      (choice.direction == 3 || lastMovement != choice.direction)) {
    d.movement = choice.direction;
    if (hud_input::canStep(*player)) hud_input::startStep(*player);
  } else if (choice.kind == gamepad_drag::Kind::turn) {
    d.movement = Data::movementStop;
    if (facing != choice.direction) hud_input::turnTo(*player, choice.direction);
  }
  lastMovement = d.movement;
}

// A touch the platform cancels ends like one that lifts, so no walk outlives its finger.
void gamepad::end() {
  start.reset();
  latch = false;
  if (surfing(hud_input::player())) return;
  data().movement = Data::movementStop;
  lastMovement = Data::movementStop;
}

void gamepad::press() {
  hud_input::dropStaleBubbles();
  hud_input::holdHeadButton();
  if (!surfing(hud_input::player()) && headUpDisplay != nullptr) headUpDisplay->manageRun("run");
}

void gamepad::cancel() {
  if (!surfing(hud_input::player()) && headUpDisplay != nullptr) headUpDisplay->manageRun("walk");
  hud_input::releaseHold();
}

void gamepad::release() {
  actor* player = hud_input::player();
  if (!surfing(player) && headUpDisplay != nullptr) headUpDisplay->manageRun("walk");
  if (hud_input::pressHeld()) return;
  if (player != nullptr && !player->isMoving) hud_input::pressActionKey(*player);
}
