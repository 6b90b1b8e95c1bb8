/*
 * Keeps a strip and its cells together although the cells are not children of the strip's group:
 * placement, visibility and removal are applied to the group and to the cells separately.
 */
#include "menu/party/partybar.h"

#include "module/gui/widget.h"

std::unique_ptr<partybar> partybar::create(StoragePanelOptions options, platform::Group& parent) {
  std::unique_ptr<partybar> made(new partybar(options));
  made->build(parent);
  return made;
}

partybar::~partybar() {
  remove();
}

void partybar::build(platform::Group& parent) {
  group = platform::newGroup(&parent);
  commanderPanel = class_box::create(
      {.width = width, .height = height, .sheetImageName = "blueBoxSheet", .touchBlocker = true},
      group.get());
  for (int k = 1; k <= places; ++k)
    monBox.push_back(
        menu_storage::mon_box::create({.storageLocation = {.location = "party", .position = k}}));
  setPosition(xPosition, yPosition, anchorX, anchorY);
}

void StoragePanelOptions::place(platform::Group* layer, double x, double y, double toAnchorX,
                                double toAnchorY) {
  xPosition = x;
  yPosition = y;
  anchorX = toAnchorX;
  anchorY = toAnchorY;
  if (layer != nullptr) widget::setPosition(*layer, width, height, {x, y, anchorX, anchorY});
}

void partybar::setPosition(double x, double y, double toAnchorX, double toAnchorY) {
  // Goes first, since centreX() and middleY() below read the placement it stores.
  place(group.get(), x, y, toAnchorX, toAnchorY);
  // k - 2 runs from -2 to 2, so the five cells stand at -72, -36, 0, 36 and 72 from the bar's
  // centre.
  for (size_t k = 0; k < monBox.size(); ++k)
    monBox[k]->setPosition(centreX() + (static_cast<double>(k) - 2) * cellSpacing, middleY());
}

void partybar::setVisibility(double alpha, bool hitTestable) {
  if (group) widget::setVisibility(*group, alpha, hitTestable);
  for (const auto& cell : monBox) cell->setVisibility(alpha, hitTestable);
}

// The destructor runs this too, so a second call has to find empty members and a null group.
void partybar::remove() {
  commanderPanel.reset();
  monBox.clear();
  if (platform::Group* own = group.get()) own->removeSelf();
  group = nullptr;
}
