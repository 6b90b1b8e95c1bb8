#pragma once
// The tab strip the avatar screens share above their panels: the menus'
// strip with the chain "customizationBar" and the icons of menu type
// "customization".
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "module/gui/class_tapbar.h"
#include "module/gui/menu_tabs.h"

namespace wardrobe {

inline constexpr double tabHeight = menu_tabs::height;

// The strip standing on the top edge of `parent`'s panel, with `first` selected.
std::unique_ptr<class_tapbar> customizationTabs(std::vector<std::string> tabs, const std::string& first,
                                                std::function<void(const std::string& tab)> onTab,
                                                platform::Group& parent);

}  // namespace wardrobe
