#pragma once
// The bag's left half: a tab bar of item kinds over a scrolling list of item
// rows. The tab, the selected row and the bag's scroll offset are kept in
// the shared record for the next opening.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "menu/inventory/panel_listing/class_itembox.h"
#include "module/gui/class_box.h"
#include "module/gui/class_tapbar.h"
#include "module/gui/row_window.h"
#include "platform/display.h"
#include "platform/handle.h"
#include "platform/json.h"

struct PanelListingOptions {
  std::string inventoryMode = "bag";  // "bag", "store_buy" or "store_sell"
  Json shopData{};
  SetCommanderView setCommanderView{};
  std::optional<std::string> preselectedTab{};
  double xPosition = 0;
  double yPosition = 0;
  double anchorX = 0;
  double anchorY = 0;
  double width = 110;
  double height = 153;
};

// What one row stands for.
struct ItemSource {
  Json item_id{};
  Json inventory_id{};  // eggs
  Json itemData{};
};

class panel_listing : public PanelListingOptions {
 public:
  // Builds the tabs and the list in `parent` and shows the first tab.
  static std::unique_ptr<panel_listing> create(PanelListingOptions options, platform::Group& parent);
  ~panel_listing();
  panel_listing(const panel_listing&) = delete;
  panel_listing& operator=(const panel_listing&) = delete;

  // Fills the list with the rows of that tab and selects the row at that
  // index (none, or none standing there: the first).
  void setView(std::optional<int> index, const std::string& tab, bool animate = false);
  // The built row of that item, if any.
  class_itembox* rowOf(const Json& itemId) const;
  // A new owned count of an item, for its row now or when the row is built.
  void refreshQuantity(const Json& itemId, long long quantity);
  void setPosition(double x, double y, double anchorX = 0, double anchorY = 0);
  void setVisibility(double alpha, bool hitTestable = false);
  // In the bag keeps the scroll offset for the next bag, then removes what it made.
  void remove();

  // The tabs of a use, in tab order; in the bag those with content.
  static std::vector<std::string> tabsOf(const std::string& inventoryMode, const Json& shopData);
  // The rows of a tab in list order.
  static std::vector<ItemSource> sourcesOf(const std::string& tab, const std::string& inventoryMode,
                                           const Json& shopData);

  std::vector<std::string> categoryList;
  std::string shownTab;
  std::unique_ptr<class_tapbar> tapbar;
  std::unique_ptr<class_box> listBox;
  std::vector<ItemSource> shownSources;  // the shown tab's rows, in list order
  lazy_rows<class_itembox> itembox;
  platform::Handle<platform::Group> group;

 private:
  explicit panel_listing(PanelListingOptions options) : PanelListingOptions(std::move(options)) {}
  void build(platform::Group& parent);
  std::string firstTab() const;
  void scrollToStart(size_t rows);
  std::unique_ptr<class_itembox> makeRow(size_t i, platform::Group& layer);

  bool open = false;
  bool fadeInRows = false;  // rows built by the setView now running fade in
};
