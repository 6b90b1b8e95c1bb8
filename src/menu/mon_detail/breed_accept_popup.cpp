/*
 * Shows a breed confirmation in two stages. create opens the backdrop and requests the inventory;
 * the reply runs build, which fixes whether the essence suffices and then draws the egg, gene
 * pool, accept button and balance into one scaled group. Accepting runs onBreed, cancelling runs
 * onCancel, and both end in remove, which runs onRemove and releases everything. The touch blocker
 * doubles as the open flag, so a reply that finds it gone builds nothing.
 */
#include "menu/mon_detail/breed_accept_popup.h"

#include <optional>
#include <string>
#include <utility>

#include "data/data.h"
#include "menu/mon_detail/mon_detail_text.h"
#include "module/gui/popup_panel.h"
#include "module/gui/widget.h"
#include "module/net/inventory_request.h"
#include "module/pixelFont/pixel_font_box.h"
#include "module/text_color.h"
#include "module/tools.h"
#include "platform/files.h"

namespace {

using mon_detail_text::field;
using pixel_font_box::Align;

constexpr double gap = 3;  // between the box and the balance
constexpr double fundsWidth = 80;
constexpr double fundsHeight = 22;
constexpr double buttonHeight = 22;
constexpr double buttonGap = 2;
constexpr double titleWidth = 88;
constexpr double titleLineHeight = 9;
constexpr double eggCentreY = 38;
constexpr double poolWidth = 86;
constexpr double poolHeight = 26;
constexpr double poolLineHeight = 8;
constexpr double iconSide = 9;

// The downloaded picture of an item (its id as text), when it is there.
std::optional<std::string> itemPicture(const std::string& itemId) {
  const auto file = platform::files::path(platform::Folder::documents, "world/item/" + itemId + ".png");
  if (!file || !platform::files::isFile(*file)) return std::nullopt;
  return file->string();
}

// Returns null and draws nothing when the item's picture file is not there, so callers must check
// before using the result.
platform::Image* pictureAt(platform::Group* parent, const std::string& itemId, double x, double y) {
  const auto file = itemPicture(itemId);
  if (!file) return nullptr;
  platform::Image* image = platform::newImage(parent, *file);
  image->x = x;
  image->y = y;
  return image;
}

double essenceQuantity() {
  const Json entry = json::getObject(data().userInventory, std::to_string(breed_accept_popup::essenceItem));
  return json::getNumber(entry, "quantity");
}

}  // namespace

// open runs only once a shared_ptr owns the popup, because it calls shared_from_this, which throws
// without an owner.
std::shared_ptr<breed_accept_popup> breed_accept_popup::create(BreedAcceptPopupOptions options) {
  std::shared_ptr<breed_accept_popup> made(new breed_accept_popup(std::move(options)));
  made->open();
  return made;
}

breed_accept_popup::~breed_accept_popup() {
  remove();
}

void breed_accept_popup::open() {
  data().menus.push_back(shared_from_this());
  // From this line on isOpen is true, although group stays empty until the reply.
  touchBlocker = class_touch_blocker::create({.background = "black", .touchCallback = [this] { cancel(); }});
  inventoryReply = inventory_request::fetch([this] {
    inventoryReply.reset();
    // The popup may have been closed while the request ran; building then would leave a group that
    // no later remove takes down.
    if (isOpen()) build();
  });
}

void breed_accept_popup::build() {
  const Data& d = data();
  // Decided once per popup, before the button that depends on it is made: at a price of 10, a
  // balance of 9 is short and 10 is enough.
  shortOfEssence = essenceQuantity() < price;
  platform::Group* own = platform::newGroup(nullptr);
  group = own;
  own->xScale = own->yScale = d.scaleN;
  // The box is centred together with the balance beside it and the button below: by default 92 + 3
  // + 80 = 175 wide and 86 + 2 + 22 = 110 high, so the group starts 87.5 left of and 55 above the
  // centre, before scaling.
  const double wholeWidth = width + gap + fundsWidth;
  const double wholeHeight = height + buttonGap + buttonHeight;
  own->x = (d.displayCenterX - wholeWidth / 2) * d.scaleN;
  own->y = (d.displayCenterY - wholeHeight / 2) * d.scaleN;
  back = class_box::create(
      {.width = width, .height = height, .sheetImageName = "blueBoxSheet", .touchBlocker = true}, own);
  makeEgg();
  makeGenePool();
  makeAccept();
  makeBalance();
  // Escape cancels only from here on; during the wait for the inventory the backdrop is the one
  // way to cancel.
  onKeyEvent = popup_panel::closeOnEscape([this] { cancel(); });
}

void breed_accept_popup::makeEgg() {
  const std::string eggId = json::asString(eggIitemId).value_or("");
  const Json egg = json::getObject(data().itemCatalog, eggId);
  titleText =
      pixel_font_box::newTextBox("font_5normal_outlined", json::getString(egg, "item_name"),
                                 {.width = titleWidth, .lineHeight = titleLineHeight, .layer = group.get()});
  titleText->setPosition(width / 2, gap, 0.5, 0);
  titleText->drawText();
  if (!eggId.empty()) item = pictureAt(group.get(), eggId, width / 2, eggCentreY);
}

// Draws one centred line of the gene pool. messageBack must exist already, since the text goes
// into its group.
std::unique_ptr<pixel_font_box::TextBox> breed_accept_popup::line(const std::string& text, double y) {
  auto box = pixel_font_box::newTextBox("font_5normal", inBlack(text), {.layer = messageBack->group.get()});
  box->setPosition(poolWidth / 2, y, 0.5, 0);
  box->drawText();
  return box;
}

void breed_accept_popup::makeGenePool() {
  const Data& d = data();
  const Json egg = json::getObject(d.itemCatalog, json::asString(eggIitemId).value_or(""));
  // The prefix takes two lookups: the egg item's custom_data gives evoId, and that species'
  // catalog entry gives the short text put before both parents' ids.
  const std::string species = field(json::getObject(egg, "custom_data"), "evoId");
  const std::string prefix = json::getString(json::getObject(d.evoCatalog, species), "short");
  messageBack = class_box::create({.width = poolWidth,
                                   .height = poolHeight,
                                   .xPosition = width / 2,
                                   .yPosition = height - poolHeight - gap,
                                   .anchorX = 0.5,
                                   .sheetImageName = "whiteBoxSheet"},
                                  group.get());
  // Three lines of height 8 start at 1, 9 and 17, so the last ends at 25, inside the box height of
  // 26.
  line1 = line("GEN POOL:", 1);
  line2 = line(prefix + json::asString(publicId1).value_or(""), 1 + poolLineHeight);
  line3 = line(prefix + json::asString(publicId2).value_or(""), 1 + 2 * poolLineHeight);
}

void breed_accept_popup::makeAccept() {
  const auto folder = platform::files::path(platform::Folder::documents, "world/item");
  const bool hasIcon = itemPicture(std::to_string(essenceItem)).has_value();
  acceptButton = class_button::create({.width = width,
                                       .height = buttonHeight,
                                       .yPosition = height + buttonGap,
                                       .imageBackPath = "assets/images/gui/button/green_92x22",
                                       .pushable = true,
                                       .imageIconPath = hasIcon ? std::to_string(essenceItem) : "",
                                       .sourceFolderImage = folder ? folder->string() : "",
                                       .iconWidth = iconSide,
                                       .iconHeight = iconSide,
                                       .titleText = std::to_string(price),
                                       .titleFont = "font_8black",
                                       .grayScale = shortOfEssence,
                                       .onTouch =
                                           [this](const platform::TouchEvent&) {
                                             // grayScale sets the look, while the refusal is made
                                             // here: when essence is short the popup stays open
                                             // and no callback runs.
                                             if (shortOfEssence) return;
                                             widget::invoke(onBreed);
                                             remove();
                                           }},
                                      group.get());
}

void breed_accept_popup::makeBalance() {
  fundsBack = class_box::create({.width = fundsWidth,
                                 .height = fundsHeight,
                                 .xPosition = width + gap,
                                 .sheetImageName = "blueBoxSheet"},
                                group.get());
  platform::Group* inside = fundsBack->group.get();
  essenceImage = pictureAt(inside, std::to_string(essenceItem), gap + iconSide / 2, fundsHeight / 2);
  // Brings the picture to 9 by 9 whatever the size of its file; it is null when there is no
  // picture.
  if (essenceImage != nullptr) essenceImage->width = essenceImage->height = iconSide;
  EssenceQuantityText =
      pixel_font_box::newTextBox("font_7normal_outlined", tools::addCommas(essenceQuantity()),
                                 {.textAlign = Align::Right, .layer = inside});
  // Anchored by its right edge at 80 - 6 = 74, so longer amounts grow to the left, towards the
  // icon.
  EssenceQuantityText->setPosition(fundsWidth - 2 * gap, fundsHeight / 2, 1, 0.5);
  EssenceQuantityText->drawText();
}

// The caller gets onCancel first and then onRemove through remove. Accepting goes to remove
// directly, so onCancel is not run for it.
void breed_accept_popup::cancel() {
  if (!isOpen()) return;
  widget::invoke(onCancel);
  remove();
}

void breed_accept_popup::remove() {
  if (!isOpen()) return;
  // Holds the popup alive to the end of this method, as delisting may drop the last reference. In
  // the destructor lock gives null, where shared_from_this would throw.
  const std::shared_ptr<breed_accept_popup> keep = weak_from_this().lock();
  // Cleared before any callback so that isOpen is already false: an onRemove that calls remove
  // again returns at once. The popup is still on the menu list while onRemove runs.
  touchBlocker.reset();
  inventoryReply.reset();
  widget::invoke(onRemove);
  onKeyEvent.reset();
  data().delistMenu(this);
  // The texts, button and boxes are released before the group they were drawn into.
  EssenceQuantityText.reset();
  line1.reset();
  line2.reset();
  line3.reset();
  titleText.reset();
  acceptButton.reset();
  messageBack.reset();
  fundsBack.reset();
  back.reset();
  if (platform::Group* own = group.get()) own->removeSelf();
  group = nullptr;
}
