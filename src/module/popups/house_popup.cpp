/*
 * Shows a modal list of houses and reports one choice or a cancel. build() puts up the backdrop
 * and the scrolling box, fills the box with the player's own row and the friends' rows, then
 * listens for Escape. A touched row leads to choose(), the backdrop and Escape to cancel(); both
 * run the caller's callback first and then remove(). install() hooks the chooser into the map
 * manager.
 */
#include "module/popups/house_popup.h"

#include "data/data.h"
#include "module/gui/popup_panel.h"
#include "module/gui/widget.h"
#include "module/pixelFont/pixel_font_box.h"
#include "platform/runtime.h"
#include "scene/world/map/map_manager.h"

namespace {

constexpr double backdropAlpha = 0.8;
constexpr BoxContentBoundaries listMargins{.up = 5, .right = 1, .down = 5, .left = 1};
// The list, in virtual pixels from the scroll view's top-left corner.
constexpr double homeTitleTop = 2;
constexpr double homeRowTop = 14;
constexpr double friendsTitleTop = 42;
constexpr double firstFriendTop = 55;
// Rows are 23 high, so a step of 25 leaves a gap of 2; the third friend starts at 55 + 2 * 25 =
// 105.
constexpr double rowStep = 25;
constexpr double rowLeft = 4;
constexpr double rowHeight = 23;
// The same in every language.
constexpr std::string_view homeTitle = "HOME";
constexpr std::string_view friendsTitle = "VISIT FRIENDS";

constexpr double chooserWidth = 120;
constexpr double chooserHeight = 123;

// The player's own avatar record, under the player's online name.
Json ownRecord() {
  const Json& player = data().playerData;
  Json record = json::getObject(player, "customization");
  // The name goes under the key a friend's contact uses, so makeRow() can treat the player's own
  // record like any other.
  record["user_name"] = json::getString(json::getObject(player, "misc"), "user_name");
  return record;
}

Json ownUserId() {
  // Held in a local because id points into it until the return value has been made. Without a
  // stored id the home row hands back an empty Json.
  const Json place = json::getObject(data().playerData, "localization");
  const Json* id = json::find(place, "user_id");
  return id != nullptr ? *id : Json();
}

}  // namespace

std::shared_ptr<house_popup> house_popup::init(HousePopupOptions options, platform::Group* parent) {
  std::shared_ptr<house_popup> made(new house_popup(std::move(options)));
  // Built only once the shared_ptr owns the object, as weak_from_this() in choose() and cancel()
  // finds no owner before that.
  made->build(parent);
  return made;
}

house_popup::~house_popup() {
  remove();
}

void house_popup::build(platform::Group* parent) {
  touchBlocker = popup_panel::makeBackdrop(background, backdropAlpha, [this] { cancel(); });
  group = popup_panel::makeGroup(parent);
  // Must exist before any title or row is made, since makeTitle() and makeRow() reach through back
  // for its scroll view.
  back = class_box::create({.width = width,
                            .height = height,
                            .sheetImageName = "blueBoxSheet",
                            .contentBoundaries = listMargins,
                            .scrollAble = true,
                            .touchBlocker = true},
                           group.get());
  titleText = makeTitle(homeTitle, homeTitleTop);
  homeBox = makeRow(ownUserId(), ownRecord(), homeRowTop);
  titleText2 = makeTitle(friendsTitle, friendsTitleTop);
  makeFriendRows();
  setPosition(x, y, anchorX, anchorY);
  onKeyEvent = platform::runtime().addKeyListener([this](const platform::KeyEvent& event) {
    // Acts when the key is let go. Other keys return false and are left for other listeners.
    if (event.phase != platform::KeyPhase::Up || event.keyName != "escape") return false;
    cancel();
    return true;
  });
}

std::unique_ptr<pixel_font_box::TextBox> house_popup::makeTitle(std::string_view title, double top) {
  auto made = pixel_font_box::newTextBox(
      "font_5normal", title, {.width = width, .letterSpacing = 1, .wordSpacing = 3, .displayedLinesNum = 1});
  back->scrollView->insert(*made->getGroup());
  made->setPosition(width / 2, top, 0.5, 0);
  made->drawText();
  return made;
}

std::unique_ptr<house_box> house_popup::makeRow(const Json& userId, Json contact, double top) {
  ::scrollView& list = *back->scrollView;
  return house_box::create({.index = userId,
                            .contactsData = std::move(contact),
                            .x = rowLeft,
                            .y = top,
                            .width = list.window().width - 2 * rowLeft,
                            .height = rowHeight,
                            .onTouch = [this, userId] { choose(userId); }},
                           list);
}

// One row per friend, in the caller's order; a contact without a user id
// has no house to hand back, and a friend listed twice is shown once.
void house_popup::makeFriendRows() {
  double top = firstFriendTop;
  for (const Json& contact : json::asList(contactsData)) {
    const Json* id = json::find(contact, "user_id");
    const auto key = id != nullptr ? json::asString(*id) : std::nullopt;
    // The text form of the id serves only as the map key; the row hands back the id as it stood in
    // the contact. A skipped contact does not move top, so no gap appears: A, one without id, A
    // again and B give rows at 55 and 80.
    if (!key || userBox.contains(*key)) continue;
    userBox[*key] = makeRow(*id, contact, top);
    top += rowStep;
  }
}

void house_popup::choose(const Json& userId) {
  // The caller may let go of the chooser in its callback.
  const std::shared_ptr<house_popup> keep = weak_from_this().lock();
  // Must come before remove(): userId refers to the copy held by the row's callback, and remove()
  // destroys that row.
  widget::invoke(onSelection, userId);
  remove();
}

void house_popup::cancel() {
  // Keeps the object alive until remove() has run, even if onCancel drops the last outside
  // reference.
  const std::shared_ptr<house_popup> keep = weak_from_this().lock();
  widget::invoke(onCancel);
  remove();
}

void house_popup::setPosition(double atX, double atY, double ax, double ay) {
  if (back) back->setPosition(atX, atY, ax, ay);
}

// Rows and titles go before the box whose scroll view holds them. Each step accepts an empty
// member, so the destructor, or a callback that already removed the chooser, can lead here again.
// Neither onSelection nor onCancel is called from here.
void house_popup::remove() {
  touchBlocker.reset();
  userBox.clear();
  homeBox.reset();
  onKeyEvent.reset();
  titleText.reset();
  titleText2.reset();
  back.reset();
  if (platform::Group* own = group.get()) own->removeSelf();
  group = nullptr;
}

namespace house_popup_module {

void install() {
  mapManagerSlots().housePopup = [](HouseChooserOptions chooser) -> std::shared_ptr<Menu> {
    // The centre is read each time a chooser opens, not once at installation, so it follows the
    // current display values.
    const Data& d = data();
    return house_popup::init({.contactsData = std::move(chooser.contacts),
                              .x = d.displayCenterX,
                              .y = d.displayCenterY,
                              .anchorX = 0.5,
                              .anchorY = 0.5,
                              .width = chooserWidth,
                              .height = chooserHeight,
                              .onSelection = std::move(chooser.onSelect),
                              .onCancel = std::move(chooser.onCancel)});
  };
}

}  // namespace house_popup_module
