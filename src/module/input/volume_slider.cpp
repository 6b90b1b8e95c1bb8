/*
 * Draws a horizontal volume slider from one image sheet and turns drags of its thumb into a value
 * from 0 to 1. build lays out the track, the fill and the thumb in one group. Both a drag and
 * setVolumeSelectorPosition place the thumb through moveThumb, but only a drag calls onAdjust. The
 * dragging flag ties the moves to a touch that began on the thumb.
 */
#include "module/input/volume_slider.h"

#include <algorithm>
#include <cmath>

#include "module/gui/widget.h"
#include "module/sound/sound_service.h"
#include "platform/input.h"
#include "platform/shapes.h"

namespace {

constexpr double cap = 3;

std::shared_ptr<const platform::ImageSheet> sliderSheet() {
  static const auto sheet = [] {
    auto made = std::make_shared<platform::ImageSheet>();
    made->path = "menu/settings/images/widget-slider_new.png";
    // Frames are picked by number from 1, in this order: left end, middle, right end, fill, thumb.
    // The widths add up to the sheet's 30.
    made->frames = {{0, 0, 3, 12}, {3, 0, 8, 12}, {11, 0, 3, 12}, {14, 0, 8, 12}, {22, 0, 8, 12}};
    made->sheetContentWidth = 30;
    made->sheetContentHeight = 12;
    return made;
  }();
  return sheet;
}

}  // namespace

std::unique_ptr<volume_slider> volume_slider::create(VolumeSliderOptions options, platform::Group* parent) {
  std::unique_ptr<volume_slider> made(new volume_slider(std::move(options)));
  made->build(parent);
  return made;
}

volume_slider::~volume_slider() {
  remove();
}

void volume_slider::build(platform::Group* parent) {
  platform::Group* own = platform::newGroup(parent);
  group = own;
  const auto part = [&](int frame, double x, double partWidth) {
    return widget::atTopLeft(platform::newImageRect(own, sliderSheet(), frame, partWidth, 12), x, 0);
  };
  volumeBarS = part(1, 0, cap);
  volumeBarM = part(2, cap, width - 2 * cap);
  volumeBarE = part(3, width - cap, cap);
  volumeCore = part(4, cap, 1);
  selector = platform::newImageRect(own, sliderSheet(), 5, 8, 12);
  selector->anchorX = 0.5;
  selector->anchorY = 0;
  selector->y = -1;
  moveThumb(cap);
  selector->addTouchListener([this](const platform::TouchEvent& event) { return drag(event); });
  setPosition(xPosition, yPosition);
}

void volume_slider::moveThumb(double x) {
  selector->x = x;
  // The fill starts at x 3, so it ends 3 past the thumb's centre. That is still beneath the thumb,
  // which is 8 wide and centred on x.
  volumeCore->width = x;
}

void volume_slider::setVolumeSelectorPosition(double value) {
  if (group) moveThumb(cap + value * (width - 2 * cap));
}

bool volume_slider::drag(const platform::TouchEvent& event) {
  using platform::TouchPhase;
  if (event.phase == TouchPhase::Began) {
    selector->toFront();
    platform::setFocus(selector, event.id);
    dragging = true;
    return true;
  }
  // Without a touch that began here the event is claimed but moves nothing.
  if (!dragging) return true;
  if (event.phase == TouchPhase::Moved) {
    const double x = std::clamp(group->contentToLocal(event.x, event.y).x, cap, width - cap);
    moveThumb(x);
    // At width 120 the thumb runs from 3 to 117. At x 41 the share is 38 / 114, about 0.333, so
    // onAdjust gets 0.33 and 33.
    const double share = (x - cap) / (width - 2 * cap);
    const int percent = std::min(100, static_cast<int>(std::floor(share * 100 + 0.5)));
    widget::invoke(onAdjust, std::floor(share * 100 + 0.5) / 100, percent);
    return true;
  }
  // Every phase other than began and moved ends the drag and gives the focus back; onAdjust isn't
  // called again.
  dragging = false;
  platform::setFocus(nullptr, event.id);
  if (playSoundOnRelease) sound_service::playSound("tap3");
  return true;
}

void volume_slider::setPosition(double x, double y, std::optional<double> ax, std::optional<double> ay) {
  if (group) widget::setPosition(*group, width, height, {x, y, ax.value_or(anchorX), ay.value_or(anchorY)});
}

void volume_slider::remove() {
  if (platform::Group* own = group.get()) own->removeSelf();
  group = nullptr;
  volumeBarS = volumeBarM = volumeBarE = volumeCore = selector = nullptr;
}
