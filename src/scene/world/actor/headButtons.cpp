// An interaction bubble: its looks, the stage touch area moved onto the
// normal look every frame, and the press.
#include "scene/world/actor/headButtons.h"

#include "data/data.h"
#include "module/sound/sound_service.h"
#include "platform/input.h"
#include "platform/runtime.h"
#include "platform/shapes.h"

namespace {

constexpr double restingOpacity = 0.8;
constexpr double iconScale = 0.5;

// The file of the evo's icon, or "" for an evo the catalog lacks.
std::string evoIcon(long long evoId) {
  const Json entry = json::getObject(data().evoCatalog, std::to_string(evoId));
  const Json* sprite = json::find(entry, "sprite_id");
  const auto id = sprite != nullptr ? json::asInteger(*sprite) : std::nullopt;
  return id ? "assets/images/mon/icons/" + std::to_string(*id) + ".png" : "";
}

}  // namespace

std::unique_ptr<headButtons> headButtons::create(HeadButtonOptions options, platform::Group* parent) {
  std::unique_ptr<headButtons> made(new headButtons(std::move(options)));
  made->build(parent);
  return made;
}

headButtons::~headButtons() {
  remove();
}

void headButtons::build(platform::Group* parent) {
  platform::Group* own = platform::newGroup(parent);
  own->x = x;
  own->y = y;
  buttonGroup = own;
  normalLook = buildLook(restingOpacity);
  heldLook = buildLook(1);
  heldLook->isVisible = false;
  // The group only swallows touches; the stage area acts on them.
  const auto swallow = [](const platform::TouchEvent&) { return true; };
  if (delayTouchActive)
    touchDelay = platform::timer::performWithDelay(
        *delayTouchActive,
        [this, swallow](const platform::TimerEvent&) { buttonGroup->addTouchListener(swallow); },
        {.owner = own});
  else
    own->addTouchListener(swallow);
  platform::Rect* stageArea = platform::newRect(nullptr, 0, 0, 1, 1);
  stageArea->isVisible = false;
  stageArea->isHitTestable = true;
  stageArea->addTouchListener([this](const platform::TouchEvent& event) { return touch(event); });
  area = stageArea;
  follow();
  frameListener = platform::runtime().addFrameListener([this](const platform::FrameEvent&) { follow(); });
}

platform::Group* headButtons::buildLook(double opacity) {
  platform::Group* look = platform::newGroup(buttonGroup.get());
  const std::string image = type == "onAbility" ? "blank" : type;
  platform::newImage(look, imgPath + image + ".png")->alpha = opacity;
  if (type == "onAbility" && evoId) {
    if (const std::string icon = evoIcon(*evoId); !icon.empty()) {
      platform::Image* shown = platform::newImage(look, icon);
      shown->xScale = shown->yScale = iconScale;
      shown->alpha = opacity;
    }
  }
  return look;
}

// The area lies over the normal look's screen box; it goes once the look is gone.
void headButtons::follow() {
  platform::Rect* own = area.get();
  if (own == nullptr) return;
  const platform::Group* look = normalLook.get();
  if (look == nullptr) {
    own->removeSelf();
    frameListener.reset();
    return;
  }
  const platform::Bounds box = look->contentBounds();
  own->width = box.width();
  own->height = box.height();
  own->x = (box.xMin + box.xMax) / 2;
  own->y = (box.yMin + box.yMax) / 2;
}

void headButtons::changeButtonState(std::string_view state) {
  if (normalLook.get() == nullptr || heldLook.get() == nullptr) return;
  normalLook->isVisible = state != "hold";
  heldLook->isVisible = state == "hold";
}

void headButtons::fade(std::string_view mode) {
  const bool in = mode == "in";
  if (platform::Group* own = buttonGroup.get()) own->isVisible = in;
  if (platform::Rect* own = area.get()) own->isHitTestable = in;
}

void headButtons::remove() {
  frameListener.reset();
  touchDelay.reset();
  if (platform::Rect* own = area.get()) own->removeSelf();
  if (platform::Group* own = buttonGroup.get()) own->removeSelf();
}

bool headButtons::touch(const platform::TouchEvent& event) {
  if (alpha == 0) return true;
  using platform::TouchPhase;
  const bool inside = area->contentBounds().contains({event.x, event.y});
  const bool ends = !inside || event.phase == TouchPhase::Ended || event.phase == TouchPhase::Cancelled;
  if (ends) {
    platform::setFocus(nullptr, event.id);
    holding = false;
    changeButtonState("basic");
  } else if (!holding) {
    sound_service::playSound("tap");
    holding = true;
    platform::setFocus(area.get(), event.id);
    changeButtonState("hold");
  }
  if (event.phase == TouchPhase::Began && onBegan) onBegan(event);
  if (event.phase == TouchPhase::Moved && onMoved) onMoved(event, inside);
  if (event.phase == TouchPhase::Ended && onEnded) onEnded(event);
  // A press is a touch that ends inside; a cancelled one (focus taken, a
  // reset) presses nothing. Last, as the press may remove the button.
  if (inside && event.phase == TouchPhase::Ended) {
    sound_service::playSound(touchSound);
    // A copy: the press may destroy this button and the callback with it.
    if (const auto pressed = onTouch) pressed(event);
  }
  return true;
}
