#pragma once
// The party bar of the storage screen: a strip at the bottom edge with the
// five party cells side by side.
#include <memory>
#include <vector>

#include "menu/storage/mon_box.h"
#include "module/gui/class_box.h"
#include "platform/display.h"
#include "platform/handle.h"

// Where a panel of the storage screen stands, and its size.
struct StoragePanelOptions {
  double xPosition = 0;
  double yPosition = 0;
  double anchorX = 0;
  double anchorY = 0;
  double width = 220;
  double height = 40;

  double centreX() const { return xPosition - anchorX * width + width / 2; }
  double middleY() const { return yPosition - anchorY * height + height / 2; }
  // Keeps the placement; the layer follows it.
  void place(platform::Group* layer, double x, double y, double toAnchorX, double toAnchorY);
};

class partybar : public StoragePanelOptions {
 public:
  static constexpr int places = 5;
  static constexpr double cellSpacing = 36;

  // The bar in `parent`, its cells in the cell layer of the open storage screen.
  static std::unique_ptr<partybar> create(StoragePanelOptions options, platform::Group& parent);
  ~partybar();
  partybar(const partybar&) = delete;
  partybar& operator=(const partybar&) = delete;

  void setPosition(double x, double y, double anchorX = 0, double anchorY = 0);
  void setVisibility(double alpha, bool hitTestable = false);
  // Removes the box and the cells, then the layer.
  void remove();

  platform::Handle<platform::Group> group;
  std::unique_ptr<class_box> commanderPanel;
  std::vector<std::unique_ptr<menu_storage::mon_box>> monBox;

 private:
  explicit partybar(StoragePanelOptions options) : StoragePanelOptions(options) {}
  void build(platform::Group& parent);
};
