#pragma once
// The box panel of the storage screen: a strip of ten box tabs over a panel
// with the 18 cells of the box on show, in three rows of six.
#include <memory>
#include <vector>

#include "menu/party/partybar.h"
#include "menu/storage/mon_box.h"
#include "module/gui/class_box.h"
#include "module/gui/class_tapbar.h"
#include "platform/display.h"
#include "platform/handle.h"

class panel_storage : public StoragePanelOptions {
 public:
  static constexpr int columns = 6;
  static constexpr int rows = 3;
  static constexpr double columnSpacing = 36;
  static constexpr double rowSpacing = 28;

  // The panel in `parent`, its cells in the cell layer of the open storage screen.
  static std::unique_ptr<panel_storage> create(StoragePanelOptions options, platform::Group& parent);
  ~panel_storage();
  panel_storage(const panel_storage&) = delete;
  panel_storage& operator=(const panel_storage&) = delete;

  // Shows box boxIndex in the cells.
  void setView();
  void setPosition(double x, double y, double anchorX = 0, double anchorY = 0);
  void setVisibility(double alpha, bool hitTestable = false);
  // Removes the tab strip, the box and the cells, then the layer.
  void remove();

  int boxIndex = 1;
  platform::Handle<platform::Group> group;
  std::unique_ptr<class_tapbar> tapbar;
  std::unique_ptr<class_box> commanderPanel;
  std::vector<std::unique_ptr<menu_storage::mon_box>> monBox;  // in reading order

 private:
  explicit panel_storage(StoragePanelOptions options) : StoragePanelOptions(options) {}
  void build(platform::Group& parent);
  void makeTabs();
  // The place cell n (from 1) shows in the box on show.
  menu_storage::StorageLocation placeOf(int n) const;
};
