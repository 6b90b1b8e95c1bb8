// The menus' tab strip.
#include "module/gui/menu_tabs.h"

#include <utility>

namespace menu_tabs {

// The strip is placed inside `parent` by its height alone: with height 20 it gets y -20, so it
// stands above the parent's origin, and a changed height moves it along without further edits.
std::unique_ptr<class_tapbar> create(const std::string& chain, const std::string& menuType,
                                     std::vector<std::string> tabs, const std::string& first,
                                     std::function<void(const std::string& tab)> onTab,
                                     platform::Group& parent) {
  // tabs and onTab came in by value, so they are moved on; chain, menuType and first are only
  // borrowed for this call.
  return class_tapbar::create({.categoryList = std::move(tabs),
                               .callback = std::move(onTab),
                               .buttonChain = chain,
                               .menuType = menuType,
                               .iconWidth = 14,
                               .iconHeight = 14,
                               .tapWidth = 22,
                               .tapHeight = height,
                               .touchSound = "tap",
                               .initialSelection = first,
                               .initialAnimation = TapbarAnimation::fromLeft,
                               .yPosition = -height},
                              parent);
}

}  // namespace menu_tabs
