// The avatar screens' tab strip.
#include "menu/customization_new/customization_tabs.h"

#include <utility>

namespace wardrobe {

// Takes the tab names and the callback by value and moves them on, so a caller can hand over
// temporaries without a copy. The caller owns the returned strip.
std::unique_ptr<class_tapbar> customizationTabs(std::vector<std::string> tabs, const std::string& first,
                                                std::function<void(const std::string& tab)> onTab,
                                                platform::Group& parent) {
  return menu_tabs::create("customizationBar", "customization", std::move(tabs), first, std::move(onTab),
                           parent);
}

}  // namespace wardrobe
