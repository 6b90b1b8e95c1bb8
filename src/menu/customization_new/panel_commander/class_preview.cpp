// The wardrobe's avatar preview.
#include "menu/customization_new/panel_commander/class_preview.h"

#include "data/avatar_records.h"
#include "data/data.h"
#include "data/item_records.h"
#include "module/gui/widget.h"
#include "module/pixelFont/pixel_font_box.h"
#include "module/text_color.h"

namespace wardrobe {
namespace {

using pixel_font_box::Align;

// Shows the selected item on a figure of the player, with its name, owned count and worn mark.
// setView tries the part on a copy of the outfit kept in the shared data, rebuilds the figure's
// layers from it and then turns them to the facing, which is shared as well. A touch on the figure
// advances that facing and calls turnSprite alone, so the layers stay. Trying something on leaves
// the player's real outfit record unchanged.
constexpr double nameRoom = 4;
constexpr double nameMiddle = 4;
constexpr double countMiddle = 12;
constexpr double figureTop = 54;
constexpr double wornTop = 16;
constexpr double arrowTop = 78;
constexpr double arrowAlpha = 0.3;

// Returned by value, because the preview reads the real outfit and changes only the temporary one.
Json playerRecord() {
  return json::getObject(data().playerData, "customization");
}

// A bundle counts what it holds.
long long ownedCount(const Json& itemId) {
  // For a bundle the quantity is looked up under the entry's own itemId field, not under the id
  // passed in. An item without a catalog entry is counted directly.
  const Json* entry = item_records::catalogEntry(itemId);
  if (entry != nullptr && json::find(*entry, "Bundle") != nullptr)
    return item_records::quantity(item_records::field(*entry, "itemId"));
  return item_records::quantity(itemId);
}

}  // namespace

std::unique_ptr<class_preview> class_preview::create(PreviewOptions options, platform::Group& parent) {
  std::unique_ptr<class_preview> made(new class_preview(std::move(options)));
  made->build(parent);
  return made;
}

class_preview::~class_preview() {
  remove();
}

void class_preview::build(platform::Group& parent) {
  open = true;
  platform::Group* own = platform::newGroup(&parent);
  group = own;
  own->x = xPosition;
  own->y = yPosition;
  // At the default width the name gets 94 - 4 = 90 on a single line, and a longer one is cut off
  // with dots.
  nameText = pixel_font_box::newTextBox("font_7normal_outlined", "",
                                        {.width = width - nameRoom,
                                         .textAlign = Align::Left,
                                         .displayedLinesNum = 1,
                                         .layer = own,
                                         .literal = true,
                                         .textCutOff = true,
                                         .textCutOffText = "..."});
  widget::atTopLeft(platform::newImage(own, "assets/images/gui/icon/other/bag_8x8.png"), 0, countMiddle - 4);
  countText = pixel_font_box::newTextBox("font_5normal", "", {.textAlign = Align::Left, .layer = own});
  // The layers live in a group of their own, so they can be rebuilt without touching the texts and
  // marks around them.
  platform::Group* shown = platform::newGroup(own);
  shown->x = width / 2;
  shown->y = figureTop;
  figure = shown;
  // The figure turns on a touch that ends on it.
  platform::Rect* touchArea =
      platform::newRect(shown, 0, 0, preloadSheets::avatarFrameSize, preloadSheets::avatarFrameSize);
  // An undrawn rectangle would take no touches by itself, so hit testing is switched on
  // explicitly.
  touchArea->isVisible = false;
  touchArea->isHitTestable = true;
  touchArea->addTouchListener([this](const platform::TouchEvent& event) {
    if (event.phase == platform::TouchPhase::Ended) {
      // The facing is stored in the shared data, so it carries over to the next item and to a
      // later preview.
      data().customizationMenuDirection = nextDirection(data().customizationMenuDirection);
      turnSprite(data().customizationMenuDirection);
    }
    return true;
  });
  wornMark = platform::newImage(own, "menu/customization_new/check.png");
  wornMark->anchorX = 1;
  wornMark->x = width;
  wornMark->y = wornTop;
  turnArrow = platform::newImage(own, "menu/first_customization/turn.png");
  turnArrow->x = width / 2;
  turnArrow->y = arrowTop;
  turnArrow->alpha = arrowAlpha;
}

void class_preview::setView(const Json& itemId) {
  Data& d = data();
  const Json partId = item_records::partId(itemId);
  const Json* part = avatar_records::part(partId);
  const bool accessory = part != nullptr && json::getString(*part, "category") == "accessoires";
  // In the bag, parts add up: a hat and then a shirt show both together. Choosing glasses next
  // starts again from the outfit really worn and adds only the glasses. The shop starts afresh for
  // each item.
  if (mode == "store_buy" || accessory || !d.temporaryCustomization.is_object())
    d.temporaryCustomization = Data::deepCopy(playerRecord());
  d.temporaryCustomization = avatar_records::putOn(d.temporaryCustomization, partId);
  if (platform::Group* shown = figure.get())
    avatar::createSpriteLayers(*this, d.temporaryCustomization, *shown, {.animate = false});
  const Json* entry = item_records::catalogEntry(itemId);
  // An item missing from the catalog gets an empty name, which also clears the one before.
  nameText->setText(entry ? json::getString(*entry, "item_name") : std::string());
  nameText->setPosition(0, nameMiddle, 0, 0.5);
  nameText->drawText();
  countText->setText(inBlack("x" + std::to_string(ownedCount(itemId))));
  countText->setPosition(10, countMiddle, 0, 0.5);
  countText->drawText();
  // Asks the real record, not the temporary outfit, in which the part has just been put on.
  showWorn(avatar_records::worn(playerRecord(), partId));
  // Comes last because the layers were just rebuilt and have to be set to the current facing.
  turnSprite(d.customizationMenuDirection);
}

void class_preview::showWorn(bool worn) {
  // The mark is null after remove, and a late call is then ignored.
  if (wornMark != nullptr) wornMark->isVisible = worn;
}

void class_preview::turnSprite(int direction) {
  // Facing 3 gives the sequence "5-3".
  const std::string sequence = "5-" + std::to_string(direction);
  for (platform::Sprite* layer : layers()) {
    // These layers are left out and keep the sequence they have.
    if (layer == mimic.get() || layer == colorLeft.get() || layer == colorRight.get()) continue;
    layer->setSequence(sequence);
    layer->play();
  }
}

void class_preview::setVisibility(double alpha, bool hitTestable) {
  if (platform::Group* own = group.get()) widget::setVisibility(*own, alpha, hitTestable);
}

void class_preview::remove() {
  if (!open) return;
  open = false;
  nameText.reset();
  countText.reset();
  // Both images belong to the group, so the pointers are cleared and the objects go with it. The
  // temporary outfit in the shared data is left in place.
  wornMark = turnArrow = nullptr;
  if (platform::Group* own = group.get()) own->removeSelf();
  group = nullptr;
  figure = nullptr;
}

}  // namespace wardrobe
