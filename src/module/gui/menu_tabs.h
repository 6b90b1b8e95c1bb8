#pragma once
// The tab strip the bag and the avatar screens stand above their panels:
// 22 x 20 tabs with 14 x 14 icons sliding in from the left, sound "tap".
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "module/gui/class_tapbar.h"

namespace menu_tabs {

inline constexpr double height = 20;

// The strip of button chain `chain` and icons of menu type `menuType`,
// standing on the top edge of `parent`'s panel, with `first` selected.
std::unique_ptr<class_tapbar> create(const std::string& chain, const std::string& menuType,
                                     std::vector<std::string> tabs, const std::string& first,
                                     std::function<void(const std::string& tab)> onTab,
                                     platform::Group& parent);

}  // namespace menu_tabs
