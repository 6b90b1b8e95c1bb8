// The two-zone stick: its image and sequences, the walk latch, and the
// action zone with its cancel range. A touch the platform cancels ends the
// stick like a lifted finger and drops an action press without pressing.
#include "scene/world/hud/gamepad__.h"

#include <cmath>

#include "data/data.h"
#include "module/gui/widget.h"
#include "module/sound/sound_service.h"
#include "platform/input.h"
#include "platform/system.h"
#include "scene/world/actor/actor.h"
#include "scene/world/hud/hud_input.h"

namespace {

constexpr double imageAlpha = 0.8;
constexpr double stickSide = 54;
constexpr double rightMargin = 30;

std::vector<platform::SpriteSequence> stickSequences() {
  std::vector<platform::SpriteSequence> sequences;
  int frame = 1;
  for (const char* name :
       {"stop", "down", "left", "up", "right", "turnDown", "turnLeft", "turnUp", "turnRight"})
    sequences.push_back({.name = name, .start = frame++, .count = 1});
  return sequences;
}

bool ended(platform::TouchPhase phase) {
  return phase == platform::TouchPhase::Ended || phase == platform::TouchPhase::Cancelled;
}

platform::Rect* zone(platform::Group* parent, double left, double width, double height) {
  platform::Rect* area =
      widget::atTopLeft(platform::newRect(parent, 0, 0, width, height), left, gamepad__::topBand);
  area->isVisible = false;
  area->isHitTestable = true;
  return area;
}

}  // namespace

std::unique_ptr<gamepad__> gamepad__::create(StickOptions options, platform::Group* parent) {
  platform::os::enableMultitouch();
  std::unique_ptr<gamepad__> made(new gamepad__(options, stick_choice::forScale(data().scaleN)));
  made->build(parent);
  data().movement = Data::movementStop;
  return made;
}

gamepad__::~gamepad__() {
  remove();
}

void gamepad__::build(platform::Group* parent) {
  const Data& d = data();
  const double width = d.contentWidth / d.scaleN;
  const double height = d.contentHeight / d.scaleN - topBand;
  group = platform::newGroup(parent);
  platform::Rect* left = zone(group.get(), 0, width / 2, height);
  left->addTouchListener([this](const platform::TouchEvent& event) { return stickTouch(event); });
  movementAreaL = left;
  platform::Rect* right = zone(group.get(), width / 2, width / 2 - rightMargin, height);
  right->addTouchListener([this](const platform::TouchEvent& event) { return actionTouch(event); });
  movementAreaR = right;
  platform::Sprite* stick = platform::newSprite(
      group.get(),
      platform::ImageSheet::grid("module/hud/images/control_sheet.png", stickSide, stickSide, 10, 270),
      stickSequences());
  stick->alpha = imageAlpha;
  stick->isVisible = false;
  controlSprite = stick;
  platform::Image* action = platform::newImage(group.get(), "module/hud/images/action.png");
  action->alpha = imageAlpha;
  action->isVisible = false;
  actionButton = action;
  setPosition(xPosition, yPosition, anchorX, anchorY);
}

void gamepad__::setPosition(double x, double y, double anchorFractionX, double anchorFractionY) {
  const Data& d = data();
  if (platform::Group* own = group.get())
    widget::setPosition(*own, d.contentWidth / d.scaleN, d.contentHeight / d.scaleN,
                        {x, y, anchorFractionX, anchorFractionY});
}

void gamepad__::setVisibility(double alpha, bool hitTestable) {
  if (platform::Group* own = group.get()) widget::setVisibility(*own, alpha, hitTestable);
}

void gamepad__::remove() {
  if (platform::Group* own = group.get()) own->removeSelf();
}

void gamepad__::showAt(platform::DisplayObject& image, const platform::TouchEvent& event) const {
  const platform::Point at = group->contentToLocal(event.x, event.y);
  image.x = at.x;
  image.y = at.y;
  image.isVisible = true;
}

bool gamepad__::stickTouch(const platform::TouchEvent& event) {
  platform::Sprite* stick = controlSprite.get();
  if (stick == nullptr) return false;
  if (event.phase == platform::TouchPhase::Began) {
    platform::setFocus(movementAreaL.get(), event.id);
    showAt(*stick, event);
    stick->setSequence("stop");
    stickStart = platform::Point{event.x, event.y};
  } else if (ended(event.phase)) {
    platform::setFocus(nullptr, event.id);
    endStick();
  } else if (stickStart && stick->isVisible) {
    steer(event.x - stickStart->x, event.y - stickStart->y);
  }
  return false;
}

void gamepad__::endStick() {
  if (platform::Sprite* stick = controlSprite.get()) stick->isVisible = false;
  stickStart.reset();
  latch = false;
  data().movement = Data::movementStop;
}

void gamepad__::steer(double dx, double dy) {
  Data& d = data();
  const stick_choice::Choice choice = stick_choice::choose(dx, dy, thresholds, latch);
  controlSprite->setSequence(choice.sequence);
  actor* player = hud_input::player();
  d.movement = choice.walk != 0 ? choice.walk : Data::movementStop;
  if (choice.turn != 0 && player != nullptr && player->direction != choice.turn) player->turn(choice.turn);
  if (player != nullptr && !player->isMoving && !player->stop && hud_input::movementIsDirection())
    hud_input::startStep(*player);
}

bool gamepad__::actionTouch(const platform::TouchEvent& event) {
  platform::Image* action = actionButton.get();
  if (action == nullptr) return true;
  if (event.phase == platform::TouchPhase::Began) {
    platform::setFocus(movementAreaR.get(), event.id);
    sound_service::playSound("tap");
    showAt(*action, event);
    actionStart = platform::Point{event.x, event.y};
    actionCancelled = false;
  } else if (event.phase == platform::TouchPhase::Moved && action->isVisible && actionStart) {
    if (std::abs(event.x - actionStart->x) > cancelRange ||
        std::abs(event.y - actionStart->y) > cancelRange) {
      actionCancelled = true;
      action->isVisible = false;
    }
  } else if (ended(event.phase) && actionStart) {
    platform::setFocus(nullptr, event.id);
    const bool pressed = !actionCancelled && event.phase == platform::TouchPhase::Ended;
    action->isVisible = false;
    actionStart.reset();
    actionCancelled = false;
    if (!pressed) return true;
    sound_service::playSound("tap3");
    actor* player = hud_input::player();
    if (player != nullptr && !player->isMoving && hud_input::pressActionKey(*player))
      data().movement = Data::movementStop;
  }
  return true;
}
