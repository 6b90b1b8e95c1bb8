// The funds panel and the list of live panels.
#include "menu/inventory/panel_funds.h"

#include <string>
#include <utility>

#include "data/data.h"
#include "data/item_records.h"
#include "module/gui/widget.h"
#include "module/hooks.h"
#include "module/pixelFont/pixel_font_box.h"
#include "module/tools.h"

namespace {

constexpr double margin = 4;
constexpr double narrowWidth = 70;  // without the "+" button
constexpr double prestigeWidth = 55;
constexpr double prestigeHeight = 17;
constexpr double prestigeRaise = 12;
constexpr double iconSize = 9;
constexpr double textLeft = 13;  // from the content's left edge
constexpr double rowStep = 12;
constexpr double addSize = 12;

// The pointers do not own their panels: build() enters a panel and remove() erases it. As remove()
// also runs from the destructor, no entry outlives its panel. The map is created on first use.
std::map<int, panel_funds*>& live() {
  static std::map<int, panel_funds*> panels;
  return panels;
}

// Counts from 1 and does not reuse a number, so the map runs in order of creation and a refIndex
// of 0 means the panel was not yet built.
int nextIndex() {
  static int count = 0;
  return ++count;
}

std::string moneyIcon(const std::string& name) {
  return "assets/images/money/" + name + ".png";
}

// The panel as the evo screens hold it through their slot.
class SlotPanel : public hooks::FundsPanel {
 public:
  explicit SlotPanel(std::unique_ptr<panel_funds> panel) : panel(std::move(panel)) {}
  // Closes the panel but keeps the object; its destructor later calls remove() again, which then
  // does nothing.
  void remove() override { panel->remove(); }

 private:
  std::unique_ptr<panel_funds> panel;
};

}  // namespace

// Only position and anchors are passed on. The remaining options keep their defaults, so a panel
// made through the slot shows two currencies with the add button and has no removal callback.
void panel_funds::install() {
  hooks::slots().itemParts.panelFunds = [](const hooks::FundsPanelOptions& options, platform::Group& parent) {
    return std::unique_ptr<hooks::FundsPanel>(
        std::make_unique<SlotPanel>(create({.xPosition = options.xPosition,
                                            .yPosition = options.yPosition,
                                            .anchorX = options.anchorX,
                                            .anchorY = options.anchorY},
                                           parent)));
  };
}

std::unique_ptr<panel_funds> panel_funds::create(PanelFundsOptions options, platform::Group& parent) {
  std::unique_ptr<panel_funds> made(new panel_funds(std::move(options)));
  made->build(parent);
  return made;
}

panel_funds::~panel_funds() {
  remove();
}

void panel_funds::build(platform::Group& parent) {
  open = true;
  refIndex = nextIndex();
  live()[refIndex] = this;
  // The size must be settled first, because the box, the button and setPosition all use it. A
  // prestige shop takes precedence: with both flags set the panel is 55 wide, not 70.
  if (prestigeShop) {
    width = prestigeWidth;
    height = prestigeHeight;
  } else if (preventAddButtons) {
    width = narrowWidth;
  }
  group = platform::newGroup(&parent);
  background = class_box::create({.width = width,
                                  .height = height,
                                  .sheetImageName = "blueBoxSheet",
                                  .contentBoundaries = {margin, margin, margin, margin},
                                  .touchBlocker = true},
                                 group.get());
  if (prestigeShop) {
    addRow(item_records::dIvuz, "currency_33", 0);
  } else {
    addRow(item_records::dAroz, "currency_11", 0);
    addRow(item_records::roduv, "currency_22", rowStep);
  }
  // The button is level with the second row: 4 + 12 + 4.5 = 20.5 from the panel's top, with its
  // right edge at 80 - 4 = 76. The one-row prestige panel gets none.
  if (!prestigeShop && !preventAddButtons)
    addButton = class_button::create({.width = addSize,
                                      .height = addSize,
                                      .xPosition = width - margin,
                                      .yPosition = margin + rowStep + iconSize / 2,
                                      .anchorX = 1,
                                      .anchorY = 0.5,
                                      .imageBackPath = "assets/images/gui/button/green_12x12",
                                      .pushable = true,
                                      .imageIconPath = "assets/images/button/icons/plus_s",
                                      .iconWidth = 5,
                                      .iconHeight = 5},
                                     group.get());
  // addRow leaves the texts empty, so the balances are first drawn here, once all rows exist.
  setView();
  setPosition(xPosition, yPosition, anchorX, anchorY);
}

void panel_funds::addRow(long long currency, const std::string& icon, double top) {
  platform::Group* content = background->contentGroup;
  widget::atTopLeft(platform::newImage(content, moneyIcon(icon)), 0, top);
  rows.push_back({.currency = currency,
                  .middle = top + iconSize / 2,
                  .text = pixel_font_box::newTextBox(
                      "font_5normal", "", {.textAlign = pixel_font_box::Align::Left, .layer = content})});
}

// Balances are read afresh on each call and not kept in the rows, so a caller only has to change
// the owned items and then call this or setAllView().
void panel_funds::setView() {
  for (Row& row : rows) {
    row.text->setText(tools::addCommas(static_cast<double>(item_records::balance(row.currency))));
    // Placed after the text, whose width moves its left edge.
    row.text->setPosition(textLeft, row.middle, 0, 0.5);
    row.text->drawText();
  }
}

void panel_funds::setAllView() {
  // setView() neither lists nor delists a panel, which keeps the map unchanged during this walk.
  for (const auto& [index, panel] : live()) panel->setView();
}

const std::map<int, panel_funds*>& panel_funds::livePanels() {
  return live();
}

void panel_funds::setPosition(double x, double y, double ax, double ay) {
  xPosition = x;
  yPosition = y;
  anchorX = ax;
  anchorY = ay;
  // The raise goes into the drawn position only. For y = 30 a prestige panel stands at 18 while
  // yPosition stays 30, so placing it again with the stored values does not move it higher each
  // time.
  if (platform::Group* own = group.get())
    widget::setPosition(*own, width, height, {x, prestigeShop ? y - prestigeRaise : y, ax, ay});
}

void panel_funds::setVisibility(double alpha, bool hitTestable) {
  if (platform::Group* own = group.get()) widget::setVisibility(*own, alpha, hitTestable);
}

void panel_funds::remove() {
  if (!open) return;
  open = false;
  // The balance texts lie in the background's content group, so they are released before the
  // background.
  rows.clear();
  // Off the list before the callback runs, so a setAllView() called from there no longer reaches
  // this panel. The group and background still exist at that moment.
  live().erase(refIndex);
  widget::invoke(onRemoveCallback);
  addButton.reset();
  background.reset();
  if (platform::Group* own = group.get()) own->removeSelf();
  group = nullptr;
}
