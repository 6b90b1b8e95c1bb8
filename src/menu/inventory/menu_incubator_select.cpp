// The incubator choice.
#include "menu/inventory/menu_incubator_select.h"

#include <algorithm>
#include <array>

#include "data/data.h"
#include "data/item_records.h"
#include "module/gui/widget.h"
#include "module/language_table.h"
#include "module/net/client.h"
#include "module/pixelFont/pixel_font_box.h"
#include "module/text_color.h"
#include "module/tools.h"
#include "platform/runtime.h"

namespace {

using pixel_font_box::Align;

// Virtual pixels.
constexpr double nameTop = 4;
constexpr double nameMargin = 6;
constexpr double imageSide = 28;
constexpr double imageTop = 16;
constexpr double hoursGap = 4;
constexpr double buttonWidth = 60;
constexpr double buttonHeight = 21;
constexpr double buttonBelow = 4;  // from the box's bottom
// The boxes stand from left to right in this order, with the kinds the player doesn't own left
// out.
constexpr std::array<long long, 3> incubators{item_records::incubator, item_records::incubatorOnce,
                                              item_records::incubatorFast};

struct BreedTexts {
  std::string_view language, breed;
};
constexpr std::array<BreedTexts, 12> texts{{
    {"EN-US", "BREED"},
    {"DE", "BRÜTEN"},
    {"ES", "INCUBAR"},
    {"FR", "COUVER"},
    {"IT", "COVA"},
    {"NL", "BROEDEN"},
    {"PT-PT", "CHOCAR"},
    {"PT-BR", "CHOCAR"},
    {"RU", "ВЫСИЖИВАТЬ"},
    {"SV", "KLÄCK"},
    {"PL", "WYSIADUJ"},
    {"TR", "KULUÇKA"},
}};

}  // namespace

// The hook lives in a function-local static and is handed out by reference, so its owner assigns
// it from outside while build() and remove() call it.
std::function<void(bool preventEsc)>& menu_incubator_select::handleEscape() {
  static std::function<void(bool)> hook;
  return hook;
}

// Leaves count + 1 gaps, one between neighbours and one at each end. Three boxes on a width of 320
// get (320 - 32) / 3 = 96, the full width; on 300 they shrink to about 89.3. A count of zero
// returns early, before the division.
double menu_incubator_select::widthFor(int count, double displayWidth) {
  if (count <= 0) return boxWidth;
  return std::min(boxWidth, (displayWidth - gap * (count + 1)) / count);
}

// The fast incubator halves the time: 172800 seconds give 48 hours in the other two and 24 in the
// fast one.
std::string menu_incubator_select::hoursText(double breedSeconds, long long incubatorId) {
  const double hours = breedSeconds / 3600 / (incubatorId == item_records::incubatorFast ? 2 : 1);
  return tools::numberText(hours) + "h";
}

// A missing record or a hatchTime that is not a number counts as free, and so does a hatchTime
// equal to the current timestamp.
bool menu_incubator_select::incubatorBusy() {
  const Json* record = item_records::owned(item_records::incubator);
  if (record == nullptr) return false;
  const Json& custom = item_records::field(*record, "custom_data");
  const Json& hatch = item_records::field(custom, "hatchTime");
  return hatch.is_number() && hatch.get<double>() > json::getNumber(data().currentTime, "timestamp");
}

// build() calls shared_from_this(), which needs an owning shared_ptr, so the object is wrapped
// first and built afterwards.
std::shared_ptr<menu_incubator_select> menu_incubator_select::create(IncubatorSelectOptions options) {
  std::shared_ptr<menu_incubator_select> made(new menu_incubator_select(std::move(options)));
  made->build();
  return made;
}

menu_incubator_select::~menu_incubator_select() {
  remove();
}

void menu_incubator_select::build() {
  open = true;
  Data& d = data();
  d.menus.push_back(shared_from_this());
  widget::invoke(handleEscape(), true);
  backdrop = class_touch_blocker::create({.background = "black", .touchCallback = [this] { remove(); }});
  platform::Group* own = platform::newGroup(nullptr);
  group = own;
  own->xScale = own->yScale = d.scaleN;
  std::vector<long long> owned;
  for (const long long id : incubators)
    if (item_records::owned(id) != nullptr) owned.push_back(id);
  const int count = static_cast<int>(owned.size());
  const double width = widthFor(count, d.displayWidth);
  // n boxes have n - 1 gaps between them, and the row is centred on the display. Two boxes of 96
  // make 200, so the first starts 100 left of the centre and the second 4 right of it.
  const double rowWidth = width * count + gap * (count - 1);
  for (int i = 0; i < count; ++i)
    makeBox(owned[i], d.displayCenterX - rowWidth / 2 + (width + gap) * i, width);
  // Only the release of Escape closes the choice, and only that event returns true; the press
  // before it and other keys return false.
  onKeyEvent = platform::runtime().addKeyListener([this](const platform::KeyEvent& event) {
    const bool closing = event.phase == platform::KeyPhase::Up && event.keyName == "escape";
    if (closing) remove();
    return closing;
  });
}

void menu_incubator_select::makeBox(long long incubatorId, double x, double width) {
  Box box;
  box.incubatorId = incubatorId;
  // Only the permanent incubator can be busy; the other two kinds are used up by count, so they
  // show a quantity instead.
  box.busy = incubatorId == item_records::incubator && incubatorBusy();
  box.frame = class_box::create({.width = width,
                                 .height = boxHeight,
                                 .xPosition = x,
                                 .yPosition = data().displayCenterY - boxHeight / 2,
                                 .sheetImageName = "blueBoxSheet",
                                 .touchBlocker = true},
                                group.get());
  platform::Group* inside = box.frame->group.get();
  const Json* entry = item_records::catalogEntry(incubatorId);
  box.name = pixel_font_box::newTextBox("font_5normal_outlined",
                                        entry != nullptr ? json::getString(*entry, "item_name") : "",
                                        {.width = width - nameMargin,
                                         .displayedLinesNum = 1,
                                         .layer = inside,
                                         .textCutOff = true,
                                         .textCutOffText = "..."});
  box.name->setPosition(width / 2, nameTop, 0.5, 0);
  box.name->drawText();
  box.imageBox = class_box::create({.width = imageSide,
                                    .height = imageSide,
                                    .xPosition = width / 2,
                                    .yPosition = imageTop,
                                    .anchorX = 0.5,
                                    .sheetImageName = "whiteBoxSheet"},
                                   inside);
  if (const auto icon = item_records::iconFile(incubatorId)) box.imageBox->callImage(*icon);
  const double imageRight = width / 2 + imageSide / 2;
  // The count sits in the lower right corner of the image, anchored by its own lower right corner
  // so that longer numbers grow to the left.
  if (incubatorId != item_records::incubator) {
    box.count = pixel_font_box::newTextBox("font_5normal",
                                           inBlack("x" + std::to_string(item_records::quantity(incubatorId))),
                                           {.layer = inside});
    box.count->setPosition(imageRight, imageTop + imageSide, 1, 1);
    box.count->drawText();
  }
  // The base time comes from the egg's catalog entry; the incubator's kind only decides whether
  // hoursText() halves it.
  const double breedTime = json::getNumber(item_records::field(itemCatalogData, "custom_data"), "breedTime");
  box.hours = pixel_font_box::newTextBox("font_5normal", inBlack(hoursText(breedTime, incubatorId)),
                                         {.layer = inside});
  box.hours->setPosition(width / 2, imageTop + imageSide + hoursGap, 0.5, 0);
  box.hours->drawText();
  // Anchored at its bottom edge: 98 - 4 = 94, so with a height of 21 the button spans 73 to 94,
  // below the hours line that starts at 48.
  box.breed = class_button::create(
      {.width = buttonWidth,
       .height = buttonHeight,
       .xPosition = width / 2,
       .yPosition = boxHeight - buttonBelow,
       .anchorX = 0.5,
       .anchorY = 1,
       .imageBackPath = "assets/images/gui/button/green_60x21",
       .pushable = true,
       .titleText = std::string(language_table::pick(texts, data().playerLanguage()).breed),
       .titleFont = "font_8black",
       .grayScale = box.busy,
       .onTouch =
           [this, incubatorId, busy = box.busy](const platform::TouchEvent&) {
             // busy is a copy taken when the box was made, so a touch on a greyed button sends
             // nothing.
             if (!busy) breed(incubatorId);
           }},
      inside);
  if (box.busy) {
    box.frame->setGrey();
    box.imageBox->setGrey();
  }
  // The touch handler captures this and plain values, not the local box, so moving the box into
  // the vector leaves the handler valid.
  boxes.push_back(std::move(box));
}

// The record is looked up again at the press, because the item may have gone since the boxes were
// made. A request already waiting blocks a second one.
void menu_incubator_select::breed(long long incubatorId) {
  const Json* incubator = item_records::owned(incubatorId);
  if (incubator == nullptr || waiting) return;
  waiting = class_touch_blocker::create({});
  // Without this limit a lost reply would leave the blocker over the screen. After it the boxes
  // stay and BREED can be pressed again.
  waitLimit =
      platform::timer::performWithDelay(replyWaitMs, [this](const platform::TimerEvent&) { stopWaiting(); });
  // Both ids are inventory ids, naming the owned records and not the item kinds.
  client::send({{"action", "userBreedEgg"},
                {"space", "user"},
                {"incubatorInventoryId", item_records::field(*incubator, "inventory_id")},
                {"eggInventoryId", item_records::field(itemUserData, "inventory_id")}});
}

void menu_incubator_select::stopWaiting() {
  waitLimit.reset();
  waiting.reset();
}

// Clearing open first makes later calls return at once, including the one from the destructor.
void menu_incubator_select::remove() {
  if (!open) return;
  open = false;
  // Delisting below can drop the last outside reference, so this one keeps the object alive to the
  // end of the method. During destruction lock() gives an empty pointer, where shared_from_this()
  // would throw.
  const std::shared_ptr<menu_incubator_select> keep = weak_from_this().lock();
  onKeyEvent.reset();
  stopWaiting();
  widget::invoke(handleEscape(), false);
  data().delistMenu(this);
  // The boxes' widgets are freed while the group they were made in still exists; the group goes
  // after them.
  boxes.clear();
  backdrop.reset();
  if (platform::Group* own = group.get()) own->removeSelf();
  group = nullptr;
  // Called last, when the screen is fully taken down and Escape is handed back, so the callback
  // finds the choice closed.
  widget::invoke(onRemove);
}
