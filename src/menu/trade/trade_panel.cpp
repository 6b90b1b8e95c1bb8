/*
 * Builds and updates one side's panel in a trade. create() makes the frame, name, READY button,
 * currency rows and slot boxes once, then redraw() fills in the amounts and slot pictures, and
 * runs again for each new offer. Touches go out through the option callbacks, which get a slot
 * number, a currency name or the READY state. Slots and name can be lent to another display group
 * and are put back by takeBack(). The panel's group is the parent of what it draws, and remove()
 * takes it down last.
 */
#include "menu/trade/trade_panel.h"

#include "data/data.h"
#include "data/item_records.h"
#include "menu/customization_new/mannequin_figure.h"
#include "module/gui/widget.h"
#include "module/pixelFont/pixel_font_box.h"
#include "platform/console.h"

namespace {

using trade_offers::Side;

constexpr double titleHeight = 11;
// Four slots of 21 at steps of 23 start at x 3, 26, 49 and 72; the last ends at 93, leaving 3 free
// on the right of the 96 wide panel.
constexpr double firstSlotX = 3;
constexpr double slotStep = 23;
constexpr double firstSlotY = 16;
// The row values are centre lines: an icon 7 high on row 63 has its top at 59.5.
constexpr double dcoinRowY = 63;
constexpr double roduvRowY = 70;
constexpr double currencyIconSide = 7;
constexpr double plusSide = 8;
// Larger than the 21 wide slot, so a centred evo icon reaches 2.5 past each edge.
constexpr double evoIconSide = 26;

using trade_offers::amountText;

}  // namespace

std::unique_ptr<trade_panel> trade_panel::create(TradePanelOptions options, const Json& offer,
                                                 platform::Group& parent) {
  // The constructor is private, which rules out make_unique. The panel is usable only after
  // build() has run.
  std::unique_ptr<trade_panel> made(new trade_panel(std::move(options)));
  made->build(offer, parent);
  return made;
}

trade_panel::~trade_panel() {
  remove();
}

void trade_panel::build(const Json& record, platform::Group& parent) {
  platform::Group* own = platform::newGroup(&parent);
  group = own;
  own->x = xPosition;
  own->y = yPosition;
  // Later pieces are drawn over earlier ones, so the background comes first and the slot boxes
  // come before redraw() adds their pictures. redraw() also needs both currency texts to exist.
  box = class_box::create({.width = width, .height = height, .sheetImageName = "blueBoxSheet"}, own);
  makeTitle(record);
  makeReady();
  dcoinText = makeCurrencyRow(dcoinRowY, "assets/images/money/currency_1.png", "dcoin", dcoinPlus);
  roduvText = makeCurrencyRow(roduvRowY, "assets/images/money/currency_2.png", "roduv", roduvPlus);
  makeSlots();
  redraw(record);
}

// Shared by the first layout and takeBack(), so a returned name lands where it began: centred at
// (48, 7.5), the middle of the title box.
void trade_panel::placeTitle() {
  title->setPosition(width / 2, 2 + titleHeight / 2, 0.5, 0.5);
}

void trade_panel::makeTitle(const Json& record) {
  titleBox = class_box::create({.width = width - 4,
                                .height = titleHeight,
                                .xPosition = 2,
                                .yPosition = 2,
                                .sheetImageName = "whiteBoxSheet"},
                               group.get());
  // A player's name is drawn as typed.
  title = pixel_font_box::newTextBox("font_5normal_outlined", json::getString(record, "onlineName"),
                                     {.layer = group.get(), .literal = true});
  placeTitle();
  title->drawText();
}

void trade_panel::makeReady() {
  ButtonOptions ready{.width = readyWidth,
                      .height = readyHeight,
                      .xPosition = (width - readyWidth) / 2,
                      .yPosition = height + 2,
                      .imageBackPath = "assets/images/gui/button/green_60x16",
                      .titleText = "READY"};
  if (isOwn()) {
    ready.isSelectable = true;
    ready.isUnselectable = true;
    ready.touchSound = "tap3";
    ready.preventOnBeganSound = true;
    // Selecting and unselecting report through the same callback, with true and false. Capturing
    // `this` holds because the panel owns the button and can be neither copied nor moved.
    ready.onTouch = [this](const platform::TouchEvent&) { widget::invoke(onReady, true); };
    ready.unSelect = [this](const platform::TouchEvent&) { widget::invoke(onReady, false); };
  } else {
    // No callbacks are set here, so a touch on the partner's button reports nothing;
    // setPartnerReady() changes its look.
    ready.pushable = true;
    ready.grayScale = true;
    ready.blockSound = true;
  }
  acceptButton = class_button::create(std::move(ready), group.get());
}

std::unique_ptr<pixel_font_box::TextBox> trade_panel::makeCurrencyRow(double y, const std::string& icon,
                                                                      const std::string& currency,
                                                                      std::unique_ptr<class_button>& plus) {
  widget::atTopLeft(platform::newImageRect(group.get(), icon, currencyIconSide, currencyIconSide), 5,
                    y - currencyIconSide / 2);
  auto text = pixel_font_box::newTextBox("font_4normal", "",
                                         {.textAlign = pixel_font_box::Align::Left, .layer = group.get()});
  // On the partner's panel `plus` stays null. The currency is captured by copy, since the
  // parameter is a reference that may be gone by the time of a touch.
  if (isOwn())
    plus = class_button::create(
        {.width = plusSide,
         .height = plusSide,
         .xPosition = width - plusSide - 4,
         .yPosition = y - plusSide / 2,
         .imageBackPath = "menu/trade/plus_button",
         .onTouch = [this, currency](const platform::TouchEvent&) { widget::invoke(onPlus, currency); }},
        group.get());
  return text;
}

void trade_panel::makeSlots() {
  for (int number = 1; number <= trade_offers::slotCount; ++number) {
    const platform::Point corner = slotCorner(number);
    boxes[static_cast<size_t>(number) - 1] = class_box::create(
        {.width = slotSide,
         .height = slotSide,
         .xPosition = corner.x,
         .yPosition = corner.y,
         .sheetImageName = "whiteBoxSheet",
         .onEnded = [this, number](const platform::TouchEvent&) { widget::invoke(onSlot, number); }},
        group.get());
  }
}

// Takes slots 1 to 8 without checking. Slot 6 has index 5, so column 1 and row 1, which gives (26,
// 39).
platform::Point trade_panel::slotCorner(int slot) const {
  const int index = slot - 1;
  return {firstSlotX + (index % 4) * slotStep, firstSlotY + (index / 4) * slotStep};
}

// The box first, so that its pictures stay in front of it.
void trade_panel::moveSlot(int slot, platform::Group& into, platform::Point corner) {
  const auto index = static_cast<size_t>(slot) - 1;
  for (platform::DisplayObject* piece : {static_cast<platform::DisplayObject*>(boxes[index]->group.get()),
                                         static_cast<platform::DisplayObject*>(itemIcons[index].get())}) {
    // The picture group may be gone, but the box is used unchecked, so this must not run after
    // remove().
    if (piece == nullptr) continue;
    // Inserting moves the piece out of its former group; x and y are set afterwards because they
    // count from the new parent's origin.
    into.insert(*piece);
    piece->x = corner.x;
    piece->y = corner.y;
  }
}

// Lend after the last redraw: drawSlot() makes new pictures on the panel, not in the group that
// borrowed the slot.
void trade_panel::lendSlot(int slot, platform::Group& into, platform::Point corner) {
  moveSlot(slot, into, corner);
}

void trade_panel::lendTitle(platform::Group& into, platform::Point at, double anchorX) {
  title->insertInto(into);
  title->setPosition(at.x, at.y, anchorX, 0);
}

// Moves every slot, lent or not, so a needless or repeated call does no harm. Call it while the
// borrowing group still exists.
void trade_panel::takeBack() {
  platform::Group* own = group.get();
  if (own == nullptr) return;
  for (int slot = 1; slot <= trade_offers::slotCount; ++slot) moveSlot(slot, *own, slotCorner(slot));
  title->insertInto(*own);
  placeTitle();
}

void trade_panel::redraw(const Json& record) {
  offer = record;
  // Both currency rows take the same steps. The text is placed by its left edge at x 14, just
  // right of the icon, which spans 5 to 12.
  for (auto [text, currency, y] :
       {std::tuple{dcoinText.get(), "dcoin", dcoinRowY}, std::tuple{roduvText.get(), "roduv", roduvRowY}}) {
    text->setText(amountText(record, currency));
    text->setPosition(14, y, 0, 0.5);
    text->drawText();
  }
  for (int number = 1; number <= trade_offers::slotCount; ++number)
    drawSlot(number, trade_offers::slot(record, number));
}

void trade_panel::drawSlot(int number, const Json& slotRecord) {
  const auto index = static_cast<size_t>(number) - 1;
  // The quantity label sits inside the old picture group, so it is released before that group is
  // removed.
  quantityTexts[index].reset();
  if (platform::Group* old = itemIcons[index].get()) old->removeSelf();
  platform::Group* icons = platform::newGroup(group.get());
  // A group is made for an empty slot too, so lending and taking back treat filled and empty slots
  // alike.
  itemIcons[index] = icons;
  const platform::Point corner = slotCorner(number);
  icons->x = corner.x;
  icons->y = corner.y;
  const std::string type = json::getString(slotRecord, "itemType");
  if (type == "item") return drawItem(index, *icons, slotRecord);
  if (type == "evo") {
    const auto icon = trade_offers::evoIcon(trade_offers::offeredEvo(slotRecord));
    if (!icon)
      return platform::console::print("An offered evo without a sprite in slot " + std::to_string(number));
    platform::Image* picture = platform::newImageRect(icons, *icon, evoIconSide, evoIconSide);
    picture->x = picture->y = slotSide / 2;
    return;
  }
  // Reached by an empty slot or an unknown type. The own panel shows a grey plus there; the
  // partner's slot stays blank.
  if (isOwn()) platform::newImage(icons, "menu/trade/plus_grey.png", slotSide / 2, slotSide / 2);
}

void trade_panel::drawItem(size_t index, platform::Group& icons, const Json& slotRecord) {
  const Json itemId = item_records::field(slotRecord, "itemId");
  const Json partId = item_records::partId(itemId);
  // Wearables are drawn on a mannequin, at a height set by the part's category. Other items use
  // their icon file, raised by 2 to leave room for the quantity. With neither, the quantity is
  // still drawn.
  if (!partId.is_null()) {
    mannequin_figure::draw(icons, slotSide, partId, trade_offers::wearableY(partId));
  } else if (const auto file = item_records::iconFile(itemId)) {
    platform::newImage(&icons, *file, slotSide / 2, slotSide / 2 - 2);
  }
  auto label = pixel_font_box::newTextBox(
      "font_4normal", trade_offers::inBlack("x" + std::to_string(json::getInt(slotRecord, "quantity"))),
      {.layer = &icons});
  // Anchored at its bottom centre, so the label ends 1 above the slot's lower edge.
  label->setPosition(slotSide / 2, slotSide - 1, 0.5, 1);
  label->drawText();
  quantityTexts[index] = std::move(label);
}

// Sets the flag and the look directly and does not call onReady itself. Does nothing once the
// button is gone.
void trade_panel::clearReady() {
  if (!acceptButton) return;
  acceptButton->selected = false;
  acceptButton->changeButtonState(class_button::State::Basic);
  if (!isOwn()) acceptButton->setGrayScale(true);
}

void trade_panel::setPartnerReady(bool ready) {
  // The own toggle follows the player's touches, so a partner's state must not overwrite it.
  if (!acceptButton || isOwn()) return;
  acceptButton->selected = ready;
  acceptButton->setGrayScale(!ready);
  acceptButton->changeButtonState(ready ? class_button::State::Hold : class_button::State::Basic);
}

// Also run by the destructor, so it has to bear a second call: resetting empty pointers does
// nothing, and the groups are tested for null. Widgets go before the group they were drawn in, the
// open slot menu first. The slot pictures are not removed one by one, as they stand in the panel's
// group; take lent slots back beforehand.
void trade_panel::remove() {
  overlayButtons.clear();
  overlayBox.reset();
  overlayTouchBlocker.reset();
  if (platform::Group* menu = overlay.get()) menu->removeSelf();
  quantityTexts = {};
  title.reset();
  dcoinText.reset();
  roduvText.reset();
  acceptButton.reset();
  dcoinPlus.reset();
  roduvPlus.reset();
  boxes = {};
  titleBox.reset();
  box.reset();
  if (platform::Group* own = group.get()) own->removeSelf();
}
