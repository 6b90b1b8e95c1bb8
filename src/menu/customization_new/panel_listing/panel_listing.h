#pragma once
// The wardrobe's left panel: category tabs over a scrolling list of
// wearable items, the player's own (wardrobe and trade selection) or a
// clothing shop's. Selecting a row shows its item in the commander.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "menu/customization_new/panel_listing/customization_item_box.h"
#include "menu/customization_new/wardrobe_links.h"
#include "module/gui/class_box.h"
#include "module/gui/class_tapbar.h"
#include "module/gui/row_window.h"
#include "platform/display.h"
#include "platform/handle.h"
#include "platform/json.h"

namespace wardrobe {

struct PanelListingOptions {
  std::string mode = "bag";  // "bag" or "store_buy"
  std::string customizationType = "clothes";
  Json shopData{};
  std::optional<std::string> preselectedTab{};
  SetCommanderView setCommanderView{};
  double xPosition = 0;
  double yPosition = 0;
  double anchorX = 0;
  double anchorY = 0;
  double width = 110;
  double height = 150;
};

// The tabs and the item ids listed under each.
struct Listing {
  std::vector<std::string> tabs;
  std::map<std::string, std::vector<Json>> items;
};

class panel_listing : public PanelListingOptions {
 public:
  static constexpr double margin = 4;

  static std::unique_ptr<panel_listing> create(PanelListingOptions options, platform::Group& parent);
  ~panel_listing();
  panel_listing(const panel_listing&) = delete;
  panel_listing& operator=(const panel_listing&) = delete;

  // The tabs and rows of a shop (by its walk) or of the player's wardrobe.
  static Listing listingOf(const std::string& mode, const Json& shopData);
  // The row a tab opens on: the worn part's (the last worn accessory's), else 1.
  int initialRow(const std::string& category) const;

  // Shows a category with the row at that index selected (none there: row 1).
  void setView(std::optional<int> index, const std::string& category, bool animate = false);
  // Selects the row at that index; none there: the commander shows "empty".
  void changeSelection(int index);
  // The worn marks of the rows, as the frame's update checks give them.
  void updateChecks(const Json& itemId, const std::string& category);
  void setPosition(double x, double y, double anchorX = 0, double anchorY = 0);
  void setVisibility(double alpha, bool hitTestable = false);
  // In mode "bag" keeps the scroll offset for the next list, then removes what it made.
  void remove();

  Listing listing;
  std::string shownTab;
  std::unique_ptr<class_tapbar> tapbar;
  std::unique_ptr<class_box> listBox;
  lazy_rows<customization_item_box> rows;
  platform::Handle<platform::Group> group;

 private:
  explicit panel_listing(PanelListingOptions options) : PanelListingOptions(std::move(options)) {}
  void build(platform::Group& parent);
  std::string firstTab() const;
  void showTab(const std::string& category);
  void scrollToStart(size_t rowCount);

  bool open = false;
};

}  // namespace wardrobe
