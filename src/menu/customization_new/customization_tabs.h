#pragma once
// The tab strip the avatar screens share above their panels: the chain
// "customizationBar", the icons of menu type "customization", 22 x 20 tabs
// with 14 x 14 icons sliding in from the left, sound "tap".
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "module/gui/class_tapbar.h"

namespace wardrobe {

inline constexpr double tabHeight = 20;

// The strip standing on the top edge of `parent`'s panel, with `first` selected.
std::unique_ptr<class_tapbar> customizationTabs(std::vector<std::string> tabs, const std::string& first,
                                                std::function<void(const std::string& tab)> onTab,
                                                platform::Group& parent);

}  // namespace wardrobe
