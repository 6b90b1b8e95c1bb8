/*
 * Shows one candy with the number owned and sends the request to insert it. build reads the count,
 * lists the popup on data().menus and lays out the box; insert sends, closes the popup and then
 * runs the opener's callback. The bag's count is not touched on that path: takeCandyFromInventory
 * is the separate step that lowers it. Closing goes through remove, which the open flag limits to
 * one run.
 */
#include "menu/mon_detail/ravuzedu_popup.h"

#include <utility>

#include "data/data.h"
#include "menu/mon_detail/detail_popup.h"
#include "menu/mon_detail/mon_detail_text.h"
#include "module/gui/widget.h"
#include "module/net/client.h"
#include "module/pixelFont/pixel_font_box.h"
#include "module/sound/sound_service.h"
#include "module/text_color.h"
#include "platform/console.h"

namespace {

using pixel_font_box::Align;

constexpr double iconBoxSide = 24;
// The icon box spans 4 to 28, which leaves a gap of 2.5 before the text; at the default width the
// name then has 110 - 30.5 - 4 = 75.5 to itself.
constexpr double textLeft = 30.5;

}  // namespace

void takeCandyFromInventory(long long itemId) {
  Json& inventory = data().userInventory;
  const std::string key = std::to_string(itemId);
  if (!inventory.is_object() || !inventory.contains(key)) return;
  // A quantity of 3 is stored as 2; 1 gives 0 and the whole entry goes, so a candy that ran out
  // has no record in the bag.
  const long long left = json::getInt(inventory[key], "quantity") - 1;
  if (left <= 0) {
    inventory.erase(key);
    return;
  }
  inventory[key]["quantity"] = left;
}

std::shared_ptr<ravuzedu_popup> ravuzedu_popup::init(RavuzeduPopupOptions options) {
  std::shared_ptr<ravuzedu_popup> made(new ravuzedu_popup(std::move(options)));
  // build calls shared_from_this, which needs a shared_ptr to own the popup already, so its work
  // cannot move into the constructor.
  made->build();
  return made;
}

ravuzedu_popup::~ravuzedu_popup() {
  remove();
}

void ravuzedu_popup::build() {
  open = true;
  Data& d = data();
  d.menus.push_back(shared_from_this());
  const std::string id = std::to_string(cubeItemId);
  const Json owned = json::getObject(d.userInventory, id);
  quantity = json::getInt(owned, "quantity");
  detail_popup::Frame frame = detail_popup::make(width, height, [this] { remove(); });
  backdrop = std::move(frame.backdrop);
  back = std::move(frame.back);
  platform::Group* own = frame.group;
  group = own;
  iconBox = class_box::create({.width = iconBoxSide,
                               .height = iconBoxSide,
                               .xPosition = 4,
                               .yPosition = 5,
                               .sheetImageName = "whiteBoxSheet"},
                              own);
  if (const auto image = mon_detail_text::itemImage(cubeItemId)) {
    platform::Image* candy = platform::newImage(iconBox->group.get(), *image);
    candy->x = iconBoxSide / 2;
    candy->y = iconBoxSide / 2;
  } else {
    platform::console::print("Candy popup: no picture of the candy " + id);
  }
  const Json* item = json::find(d.itemCatalog, id);
  nameText = pixel_font_box::newTextBox(
      "font_5normal_outlined", item != nullptr ? json::getString(*item, "item_name") : "",
      {.width = width - textLeft - 4, .textAlign = Align::Left, .layer = own, .literal = true});
  nameText->setPosition(textLeft, 7, 0, 0);
  nameText->drawText();
  platform::Image* bag = platform::newImageRect(own, "assets/images/gui/icon/other/bag_8x8.png", 8, 8);
  bag->anchorX = 0;
  bag->anchorY = 0;
  bag->x = textLeft;
  bag->y = 18;
  quantityText = pixel_font_box::newTextBox("font_5normal", inBlack("x " + std::to_string(quantity)),
                                            {.textAlign = Align::Left, .layer = own});
  quantityText->setPosition(39.5, 18, 0, 0);
  quantityText->drawText();
  insertButton = class_button::create({.width = 102,
                                       .height = 21,
                                       .xPosition = 4,
                                       .yPosition = 32,
                                       .imageBackPath = "assets/images/gui/button/green_86x21",
                                       .titleText = "INSERT RAVUZEDU",
                                       .grayScale = quantity <= 0,
                                       .onTouch = [this](const platform::TouchEvent&) { insert(); }},
                                      own);
}

// The client keeps its own change: the server's answer is not awaited.
void ravuzedu_popup::insert() {
  // Tests the quantity read in build, so a greyed button sends nothing even if its touch arrives
  // here.
  if (quantity <= 0) return;
  sound_service::playSound("switch_on");
  const Json owned = json::getObject(data().userInventory, std::to_string(cubeItemId));
  client::send({{"action", "userInsertDivOrov"},
                {"space", "user"},
                {"uniqueId", monUniqueId},
                {"cubeId", cubeItemId},
                {"cubeInventoryId", json::find(owned, "inventory_id") ? owned["inventory_id"] : Json()},
                {"slotIndex", candyIndex}});
  // Copied out because remove destroys the button whose handler is running and may let go of the
  // last reference to the popup; nothing after it uses a member.
  const std::function<void()> inserted = onRavuzeduInsert;
  remove();
  widget::invoke(inserted);
}

void ravuzedu_popup::remove() {
  if (!open) return;
  open = false;
  // Keeps the popup alive to the end of this function while delistMenu and whenClosed may drop
  // references to it; empty when the destructor is the caller.
  const std::shared_ptr<ravuzedu_popup> keep = weak_from_this().lock();
  insertButton.reset();
  quantityText.reset();
  nameText.reset();
  iconBox.reset();
  back.reset();
  backdrop.reset();
  if (platform::Group* own = group.get()) own->removeSelf();
  data().delistMenu(this);
  widget::invoke(std::exchange(whenClosed, nullptr));
}
