// The bag's item rows and the module list of the rows drawn last.
#include "menu/inventory/panel_listing/class_itembox.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "data/data.h"
#include "data/item_records.h"
#include "menu/inventory/shop_parts.h"
#include "module/gui/list_row.h"
#include "module/gui/widget.h"
#include "module/language_table.h"
#include "module/text_color.h"

namespace {

constexpr double iconBoxSide = 18;
constexpr double iconSide = 16;
constexpr double inset = 3;
// Texts start at 3 + 18 + 3 = 24, a gap of 3 right of the icon box.
constexpr double textLeft = inset + iconBoxSide + 3;
constexpr double nameRoom = 26;  // the row's width less this is the name's
constexpr double nameMiddle = 7;
constexpr double lineMiddle = 17;
constexpr double fadeWait = 100;  // ms per index before a row fades in
constexpr double fadeStep = 10;
constexpr int fadeSteps = 10;

struct RowTexts {
  std::string_view language, ready;
};
// The size in the type goes with the number of lines: a line too many does not compile, while one
// too few leaves an empty entry at the end.
constexpr std::array<RowTexts, 12> rowTexts{{
    {"EN-US", "READY"},
    {"DE", "BEREIT"},
    {"ES", "LISTO"},
    {"FR", "PRÊT"},
    {"IT", "PRONTO"},
    {"NL", "KLAAR"},
    {"PT-PT", "PRONTO"},
    {"PT-BR", "PRONTO"},
    {"RU", "ГОТОВО"},
    {"SV", "KLAR"},
    {"PL", "GOTOWE"},
    {"TR", "HAZIR"},
}};

// The pointers do not own their rows: create() adds a row and remove() takes it out, also when the
// row is destroyed. Timers and selection reach the rows through this list.
std::vector<class_itembox*>& live() {
  static std::vector<class_itembox*> rows;
  return rows;
}

std::string twoDigits(long long value) {
  return (value < 10 ? "0" : "") + std::to_string(value);
}

// The egg's hatchTime, when it still lies in the owned eggs with one.
std::optional<double> hatchTimeOf(const Json& inventoryId) {
  // Looked up anew on every call, so an egg that has left the owned eggs is noticed at the next
  // tick. A hatchTime that is not a number counts as none.
  const Json* egg = item_records::egg(inventoryId);
  const Json* custom = egg != nullptr ? json::find(*egg, "custom_data") : nullptr;
  const Json* hatch = custom != nullptr ? json::find(*custom, "hatchTime") : nullptr;
  if (hatch == nullptr || !hatch->is_number()) return std::nullopt;
  return hatch->get<double>();
}

}  // namespace

std::unique_ptr<class_itembox> class_itembox::create(ItemboxOptions options, ::scrollView& list,
                                                     platform::Group& layer) {
  std::unique_ptr<class_itembox> made(new class_itembox(std::move(options)));
  made->build(list, layer);
  // Listed only after build() has finished, so no walk over the live rows meets a half-made one.
  live().push_back(made.get());
  return made;
}

class_itembox::~class_itembox() {
  remove();
}

const std::vector<class_itembox*>& class_itembox::liveRows() {
  return live();
}

// Both times are in seconds. 3725 left gives 1 hour and 62 - 60 = 2 minutes, shown as "1:02" or "1
// 02"; 125 left gives "2:05", where the colon flag has no effect. At exactly hatchTime it still
// shows "0:00", and the ready word comes only after that.
std::string class_itembox::countdown(double hatchTime, double now, bool colon) {
  if (hatchTime < now) return std::string(language_table::pick(rowTexts, data().playerLanguage()).ready);
  const auto left = static_cast<long long>(std::floor(hatchTime - now));
  const long long hours = left / 3600;
  const long long minutes = left / 60 - 60 * hours;
  const long long seconds = left - 60 * (left / 60);
  if (hours > 0) return std::to_string(hours) + (colon ? ":" : " ") + twoDigits(minutes);
  return std::to_string(minutes) + ":" + twoDigits(seconds);
}

void class_itembox::build(::scrollView& list, platform::Group& layer) {
  itemCatalogData = item_records::catalogEntry(item_id);
  // The touch handler copies the index and not the row's pointer; changeSelection then finds the
  // row in the live list.
  list_row::Selectable made = list_row::makeSelectable(
      width, height, y, list, [i = index] { changeSelection(i); }, layer);
  platform::Group* own = made.group;
  group = own;
  back = std::move(made.back);
  frame = std::move(made.frame);
  // Needs the frame assigned just above. A redrawn list gets its selection back by index, not by
  // item.
  setSelected(data().lastBagBox == index);
  iconBox = list_row::iconCell(item_records::iconFile(item_id), iconBoxSide, iconSide, inset, *own);
  const std::string name = itemCatalogData ? json::getString(*itemCatalogData, "item_name") : std::string();
  nameText = list_row::nameLine(name, width - nameRoom, textLeft, nameMiddle, 0.5, *own);
  // The shop mode is tested first, so an egg on sale shows its price and not a hatching time.
  if (inventoryMode == "store_buy")
    makeShopLine();
  else if (item_records::category(item_id) == "egg")
    makeEggLine();
  else
    makeCountLine();
  if (fadeIn) startFadeIn();
}

void class_itembox::makeShopLine() {
  const auto price = item_records::shopPrice(shopData, item_id).value_or(item_records::ShopPrice{});
  detailIcon =
      widget::atTopLeft(platform::newImage(group.get(), shop_parts::currencyIconFile(price.currency)),
                        textLeft, lineMiddle - 3.5);
  detailText = list_row::blackText(std::to_string(price.price), textLeft + 9, lineMiddle, 0, *group);
  refreshStock();
  if (json::find(itemData, "Bundle") != nullptr)
    bundleText = list_row::blackText("x" + std::to_string(json::getInt(itemData, "itemQuantity")),
                                     inset + iconBoxSide, inset + iconBoxSide - 3, 1, *group);
}

void class_itembox::refreshStock() {
  const auto left = item_records::remaining(shopData, item_id);
  // Without a remaining count for the item, no stock mark is made and one already drawn is left as
  // it is.
  if (!left) return;
  // The icon is made once and kept, so repeated refreshes replace only the text.
  if (!stockIcon) {
    stockIcon = platform::newImage(group.get(), "assets/images/gui/icon/other/stock_7x7.png");
    stockIcon->anchorX = 1;
    stockIcon->x = width - inset;
    stockIcon->y = lineMiddle;
  }
  stockText = list_row::blackText("x" + std::to_string(*left), width - inset - 9, lineMiddle, 1, *group);
}

void class_itembox::makeEggLine() {
  // An egg without a hatchTime gets no detail text, and updateTime() later skips the row for that
  // reason.
  if (!hatchTimeOf(inventory_id)) return;
  detailIcon = widget::atTopLeft(platform::newImageRect(group.get(), "assets/images/other/clock.png", 7, 7),
                                 textLeft, lineMiddle - 3.5);
  detailText = list_row::blackText("", textLeft + 9, lineMiddle, 0, *group);
  updateTime();
}

void class_itembox::makeCountLine() {
  detailIcon = widget::atTopLeft(platform::newImage(group.get(), "assets/images/gui/icon/other/bag_8x8.png"),
                                 textLeft, lineMiddle - 4);
  detailText = list_row::blackText("", textLeft + 10, lineMiddle, 0, *group);
  refreshQuantity(json::getInt(itemData, "quantity"));
}

void class_itembox::updateTime() {
  const auto hatchTime = hatchTimeOf(inventory_id);
  if (!detailText || !hatchTime) return;
  // Flipped on each call, so the separator of an hours display blinks at the pace of the caller's
  // ticks.
  colonShown = !colonShown;
  detailText->setText(
      inBlack(countdown(*hatchTime, json::getNumber(data().currentTime, "timestamp"), colonShown)));
  detailText->drawText();
}

// Changes the drawn text only; itemData keeps the quantity it had.
void class_itembox::refreshQuantity(long long quantity) {
  if (!detailText) return;
  detailText->setText(inBlack("x" + std::to_string(quantity)));
  detailText->drawText();
}

void class_itembox::updateLiveTimers() {
  for (class_itembox* row : live()) row->updateTime();
}

void class_itembox::changeSelection(int index) {
  // The commander may redraw the list, which empties the live rows.
  class_itembox* chosen = nullptr;
  // Every row is set, so the old selection is cleared in the same pass. An index that matches no
  // row leaves none selected and the commander untouched.
  for (class_itembox* row : live()) {
    row->setSelected(row->index == index);
    if (row->index == index) chosen = row;
  }
  // Stored before the commander is called, so a list redrawn from there already marks the new row.
  data().lastBagBox = index;
  if (chosen && chosen->setCommanderView) {
    // The call may destroy the chosen row, and with it the function being run and the record it
    // was given. Both are therefore copied first, and the row is not used after the call.
    const SetCommanderView show = chosen->setCommanderView;
    const Json record = chosen->itemData;
    show(chosen->itemCatalogData, &record);
  }
}

void class_itembox::setSelected(bool on) {
  selected = on;
  if (frame) frame->setVisibility(on ? 1 : 0, false);
}

// Rows appear one after another: index 3 waits 300 ms, then gains 0.1 alpha in each of ten 10 ms
// steps. Both timers hold a plain pointer to the row, so remove() must drop their handles.
void class_itembox::startFadeIn() {
  group->alpha = 0;
  fadeWaiting = platform::timer::performWithDelay(fadeWait * index, [this](const platform::TimerEvent&) {
    fading = platform::timer::performWithDelay(fadeStep,
                                               [this](const platform::TimerEvent&) {
                                                 if (platform::Group* own = group.get())
                                                   own->alpha = std::min(1.0, own->alpha + 0.1);
                                               },
                                               {.iterations = fadeSteps});
  });
}

void class_itembox::remove() {
  // There is no open flag here: a second call finds nothing to erase and only empty members, so
  // the destructor may follow an explicit remove.
  std::erase(live(), this);
  fadeWaiting.reset();
  fading.reset();
  nameText.reset();
  detailText.reset();
  stockText.reset();
  bundleText.reset();
  iconBox.reset();
  frame.reset();
  back.reset();
  // These images lie in the row's group and go with it, so only the pointers are cleared.
  detailIcon = stockIcon = nullptr;
  if (platform::Group* own = group.get()) own->removeSelf();
  group = nullptr;
}
