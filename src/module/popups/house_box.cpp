/*
 * Builds one selectable row from a contact record and puts it into a scroll view. create() stores
 * the options and build() fills the row's group from back to front: touch panel, selection light,
 * name, avatar. The panel reports a touch through onTouch, and the selection light is switched
 * separately with setSelection(). Everything hangs on the one group, which remove() takes down.
 */
#include "module/popups/house_box.h"

#include "module/assets/preloadSheets.h"
#include "module/gui/list_row.h"
#include "module/gui/widget.h"
#include "module/pixelFont/pixel_font_box.h"

namespace {

constexpr double nameLeft = 28;
constexpr double frameSize = 21;
constexpr platform::Point framePlace{1.5, 1};
constexpr double avatarX = 12;

// Smaller bodies stand higher in the frame, so their faces show.
double avatarY(const Json& contact) {
  const Json* bodyType = json::find(contact, "body_type");
  // A contact without a body type gets an empty name and so the default height of 18.
  const std::string body = bodyType != nullptr ? preloadSheets::bodyTypeName(*bodyType) : "";
  if (body == "child") return 16;
  if (body == "senior") return 12;
  return 18;
}

}  // namespace

std::unique_ptr<house_box> house_box::create(HouseBoxOptions options, ::scrollView& parent) {
  std::unique_ptr<house_box> made(new house_box(std::move(options)));
  made->build(parent);
  return made;
}

house_box::~house_box() {
  remove();
}

void house_box::build(::scrollView& parent) {
  platform::Group* own = platform::newGroup(nullptr);
  group = own;
  parent.insert(*own);
  own->x = x;
  own->y = y;
  makeTouchArea(parent);
  // Made after the panel and before the name and avatar, so the light covers the panel but not
  // them.
  selectionLight =
      class_box::create({.width = width, .height = height, .sheetImageName = "mon_box_selected_sheet"}, own);
  setSelection(false);
  makeName();
  makeAvatar();
}

// A vertical drag goes on to the scroll view; a touch that ends on the row chooses it.
void house_box::makeTouchArea(::scrollView& parent) {
  backPanel = list_row::makePanel(
      width, height, "mon_box_sheet", parent, [this] { widget::invoke(onTouch); }, group.get());
}

void house_box::makeName() {
  nameDisplay = pixel_font_box::newTextBox(
      "font_7normal_outlined", json::getString(contactsData, "user_name"),
      {.textAlign = pixel_font_box::Align::Left, .letterSpacing = -1, .layer = group.get(), .literal = true});
  // Anchored at its left edge and vertical middle, so names of different lengths start at the same
  // x; a row 23 high puts the middle at 12.5.
  nameDisplay->setPosition(nameLeft, height / 2 + 1, 0, 0.5);
  nameDisplay->drawText();
}

void house_box::makeAvatar() {
  platform::Container* frame = widget::atTopLeft(platform::newContainer(group.get(), frameSize, frameSize),
                                                 framePlace.x, framePlace.y);
  avatarFrame = frame;
  platform::Group* figure = platform::newGroup(frame);
  figure->x = avatarX;
  figure->y = avatarY(contactsData);
  avatarGroup = figure;
  avatar::createSpriteLayers(*this, contactsData, *figure);
}

void house_box::setSelection(bool on) {
  // The light is gone after remove(), and the call then does nothing.
  if (selectionLight) selectionLight->setVisibility(on ? 1 : 0, true);
}

// Also run by the destructor. The parts go before the group that holds them, and a second call
// finds only empty handles.
void house_box::remove() {
  nameDisplay.reset();
  selectionLight.reset();
  backPanel.reset();
  if (platform::Group* own = group.get()) own->removeSelf();
  group = nullptr;
}
