// The avatar screens' tab strip.
#include "menu/customization_new/customization_tabs.h"

#include <utility>

namespace wardrobe {

std::unique_ptr<class_tapbar> customizationTabs(std::vector<std::string> tabs, const std::string& first,
                                                std::function<void(const std::string& tab)> onTab,
                                                platform::Group& parent) {
  return class_tapbar::create({.categoryList = std::move(tabs),
                               .callback = std::move(onTab),
                               .buttonChain = "customizationBar",
                               .menuType = "customization",
                               .iconWidth = 14,
                               .iconHeight = 14,
                               .tapWidth = 22,
                               .tapHeight = tabHeight,
                               .touchSound = "tap",
                               .initialSelection = first,
                               .initialAnimation = TapbarAnimation::fromLeft,
                               .yPosition = -tabHeight},
                              parent);
}

}  // namespace wardrobe
