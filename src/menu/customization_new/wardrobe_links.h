#pragma once
// What the wardrobe's panels hand each other: the frame's forwarding
// functions and the one thing the checkout asks of the screen.
#include <functional>
#include <optional>
#include <string>

#include "platform/json.h"

namespace wardrobe {

// Shows an item in the commander; a null id is "empty" (preview and checkout hidden).
using SetCommanderView = std::function<void(const Json& itemId)>;
// Shows a category in the listing with the row at that index selected.
using SetListingView =
    std::function<void(std::optional<int> index, const std::string& category, bool animate)>;
// The worn marks after an equip or unequip: the preview's mark, and per row
// the accessory list or the one row of that item id (0: none).
using UpdateChecks = std::function<void(bool visible, const Json& itemId, const std::string& category)>;

// The screen as the checkout sees it.
class WardrobeScreen {
 public:
  virtual ~WardrobeScreen() = default;
  // The trade pick: `onSelect`, then the screen closes.
  virtual void selectItem(const Json& itemId, long long quantity) = 0;
};

}  // namespace wardrobe
