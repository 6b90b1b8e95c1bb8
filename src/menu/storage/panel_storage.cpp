/*
 * Builds the panel that shows one storage box at a time, and reuses a single set of cells for
 * every box. A tab press stores the new boxIndex, and setView() then tells each cell which place
 * it now stands for. The cells are not children of the panel's group, so moving, fading and
 * removing are passed on to them one by one. The storage screen opens the cell layer before it
 * creates this panel.
 */
#include "menu/storage/panel_storage.h"

#include <string>

#include "data/evo_records.h"
#include "module/gui/widget.h"
#include "platform/json.h"

std::unique_ptr<panel_storage> panel_storage::create(StoragePanelOptions options, platform::Group& parent) {
  std::unique_ptr<panel_storage> made(new panel_storage(options));
  made->build(parent);
  return made;
}

panel_storage::~panel_storage() {
  remove();
}

void panel_storage::build(platform::Group& parent) {
  group = platform::newGroup(&parent);
  commanderPanel = class_box::create({.width = width,
                                      .height = height,
                                      .sheetImageName = "blueBoxSheet",
                                      .topLeftCorner = true,
                                      .touchBlocker = true},
                                     group.get());
  makeTabs();
  for (int n = 1; n <= evo_records::storageBoxPlaces; ++n)
    monBox.push_back(menu_storage::mon_box::create({.storageLocation = placeOf(n)}));
  setPosition(xPosition, yPosition, anchorX, anchorY);
}

void panel_storage::makeTabs() {
  std::vector<std::string> boxes;
  for (int box = 1; box <= evo_records::storageBoxes; ++box) boxes.push_back(std::to_string(box));
  tapbar = class_tapbar::create({.categoryList = boxes,
                                 .callback =
                                     [this](const std::string& box) {
                                       boxIndex = static_cast<int>(json::asInteger(Json(box)).value_or(1));
                                       // Harmless while monBox is still empty, since setView()
                                       // then loops over nothing.
                                       setView();
                                     },
                                 .buttonChain = "storageTaps",
                                 .iconWidth = 14,
                                 .iconHeight = 14,
                                 .tapWidth = 22,
                                 .tapHeight = 20,
                                 .touchSound = "tap",
                                 .initialSelection = "1",
                                 .initialAnimation = TapbarAnimation::fromLeft},
                                *group);
  // The strip stands on the box's top edge from its left end.
  tapbar->setPosition(0, 0, 0, 1);
}

menu_storage::StorageLocation panel_storage::placeOf(int n) const {
  // Positions run on through all boxes instead of starting again in each. With 18 places to a box,
  // cell 5 of box 3 gets 5 + 2 * 18 = 41.
  return {
      .location = "storage", .box = boxIndex, .position = n + (boxIndex - 1) * evo_records::storageBoxPlaces};
}

void panel_storage::setView() {
  for (size_t i = 0; i < monBox.size(); ++i) monBox[i]->setView(placeOf(static_cast<int>(i) + 1));
}

void panel_storage::setPosition(double x, double y, double toAnchorX, double toAnchorY) {
  place(group.get(), x, y, toAnchorX, toAnchorY);
  for (size_t i = 0; i < monBox.size(); ++i) {
    // Columns and rows count from 1 around the panel's middle, which lies at column 3.5 and row 2.
    // Cell i = 7 is column 2, row 2, so it sits at -54 and 0 from the centre.
    const auto column = static_cast<double>(i % columns) + 1;
    const auto row = static_cast<double>(i / columns) + 1;
    monBox[i]->setPosition(centreX() + (column - 3.5) * columnSpacing, middleY() + (row - 2) * rowSpacing);
  }
}

void panel_storage::setVisibility(double alpha, bool hitTestable) {
  if (group) widget::setVisibility(*group, alpha, hitTestable);
  for (const auto& cell : monBox) cell->setVisibility(alpha, hitTestable);
}

void panel_storage::remove() {
  // The parts go before the group they were built in. A second call, such as the destructor's
  // after an explicit remove(), finds everything empty and does nothing.
  tapbar.reset();
  commanderPanel.reset();
  monBox.clear();
  if (platform::Group* own = group.get()) own->removeSelf();
  group = nullptr;
}
