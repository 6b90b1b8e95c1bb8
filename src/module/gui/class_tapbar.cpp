/*
 * Builds a row of icon buttons inside a container and keeps them in a map by category name. A tap
 * raises the touched tab and passes its name to the callback, while the select look is handled by
 * the buttons' shared chain. Build sets the total width and completes the icon prefix first, since
 * placing the strip and making the tabs depend on them.
 */
#include "module/gui/class_tapbar.h"

#include "module/gui/widget.h"
#include "module/tools.h"
#include "platform/transition.h"

namespace {

constexpr double fromLeftMsPerTab = 25;
constexpr double fromRightMsPerTab = 100;

}  // namespace

std::unique_ptr<class_tapbar> class_tapbar::create(TapbarOptions options, platform::Group& parent) {
  std::unique_ptr<class_tapbar> made(new class_tapbar(std::move(options)));
  made->build(parent);
  return made;
}

class_tapbar::~class_tapbar() {
  remove();
}

void class_tapbar::build(platform::Group& parent) {
  contentWidth = tapWidth * static_cast<double>(categoryList.size());
  // Changes the option itself, so "bag" becomes "bag_", and iconPath relies on that separator
  // being there already.
  if (!menuType.empty()) menuType += "_";
  platform::Container* strip = platform::newContainer(&parent, contentWidth, tapHeight);
  strip->anchorX = strip->anchorY = 0;
  strip->addTouchListener([](const platform::TouchEvent&) { return true; });
  contentGroup = strip;
  // The last first, so each tab lies over its right neighbour.
  for (int i = static_cast<int>(categoryList.size()); i >= 1; --i) {
    const std::string& category = categoryList[static_cast<size_t>(i - 1)];
    // The names are the map's keys, so they must differ: a repeated name replaces the button
    // stored before it.
    tabButton[category] = makeTab(category, i);
    if (initialAnimation) slideIn(*tabButton[category], i);
  }
  // A name that is not among the tabs leaves the strip without an initial selection.
  if (const auto initial = tabButton.find(initialSelection); initial != tabButton.end()) {
    initial->second->group->toFront();
    changeSelectionTo(initial->second->id);
  }
  setPosition(xPosition, yPosition, anchorX, anchorY);
}

std::string class_tapbar::iconPath(const std::string& category) const {
  if (ignoreSizePath) return imageIconPath + category;
  // With menuType "bag", category "food" and no icon size, the default folder gives
  // "assets/images/gui/icon/button/bag_food". The size suffix is added only when both width and
  // height are set.
  std::string path = imageIconPath + menuType + category;
  if (iconWidth && iconHeight)
    path += "_" + tools::numberText(*iconWidth) + "x" + tools::numberText(*iconHeight);
  return path;
}

std::unique_ptr<class_button> class_tapbar::makeTab(const std::string& category, int index) {
  // Tabs are stepped by one unit less than their width, so neighbours share an edge: three tabs of
  // 22 start at 0, 21 and 42 and end at 64, inside a strip 66 wide.
  return class_button::create({.width = tapWidth,
                               .height = tapHeight,
                               .xPosition = (index - 1) * (tapWidth - 1),
                               .imageBackPath = imageBackPath,
                               .isSelectable = true,
                               .chain = buttonChain,
                               .imageIconPath = iconPath(category),
                               .iconWidth = iconWidth,
                               .iconHeight = iconHeight,
                               .iconAdjustY = 1,
                               .touchSound = touchSound,
                               .onTouch =
                                   [this, category](const platform::TouchEvent&) {
                                     // Undoes the overlap order for the chosen tab, so that its
                                     // whole edge shows over both neighbours.
                                     tabButton[category]->group->toFront();
                                     widget::invoke(callback, category);
                                   }},
                              contentGroup.get());
}

void class_tapbar::slideIn(class_button& tab, int index) const {
  // Needs initialAnimation to be set, which build checks before calling.
  const bool fromLeft = *initialAnimation == TapbarAnimation::fromLeft;
  // The tab already stands at its final place and travels there from the given x. The time grows
  // with the index, so the tabs arrive one after another: the third takes 75 ms from the left and
  // 300 ms from the right.
  platform::transition::from(
      tab.group.get(),
      {.time = (fromLeft ? fromLeftMsPerTab : fromRightMsPerTab) * index, .x = fromLeft ? 0 : contentWidth});
}

void class_tapbar::changeSelectionTo(int buttonId) {
  class_button::setSelection(buttonChain, buttonId);
}

void class_tapbar::setPosition(double x, double y, double ax, double ay) {
  if (contentGroup) widget::setPosition(*contentGroup, contentWidth, tapHeight, {x, y, ax, ay});
}

void class_tapbar::setVisibility(double alpha, bool hitTestable) {
  if (contentGroup) widget::setVisibility(*contentGroup, alpha, hitTestable);
}

void class_tapbar::remove() {
  // The buttons live inside the strip, so they go before it does.
  tabButton.clear();
  if (platform::Container* strip = contentGroup.get()) strip->removeSelf();
  contentGroup = nullptr;
}
