/*
 * Builds a scrolling list from the player's title ids and the title catalog, and turns a tap into
 * a server request. The tap itself changes no mark: choose() sends the id, and the reply handler
 * writes the confirmed title into the player data, then updates the marks and the ID card through
 * a weakly remembered open list. That reply path is static, so it also works after the list has
 * closed. Escape and the backdrop both end in remove().
 */
#include "menu/user_title_select/user_title_select.h"

#include <utility>

#include "data/data.h"
#include "menu/id/id.h"
#include "module/gui/popup_panel.h"
#include "module/gui/widget.h"
#include "module/net/client.h"
#include "module/net/socket_manager.h"
#include "module/pixelFont/pixel_font_box.h"
#include "platform/console.h"
#include "platform/runtime.h"

namespace {

constexpr double side = 90;
constexpr double firstRowTop = 20;
constexpr double rowStep = 18;
constexpr double contentInset = 1;  // the list starts 1 in from the box

std::weak_ptr<user_title_select>& shownList() {
  static std::weak_ptr<user_title_select> shown;
  return shown;
}

// The latest tap's handler answers every later reply, also after the list has closed.
HandlerToken& replyHandler() {
  static HandlerToken token;
  return token;
}

// Null when the player data names no selected title, and then no row starts with a mark.
Json selectedTitle() {
  const Json* look = json::find(data().playerData, "customization");
  const Json* selected = look ? json::find(*look, "user_title_id") : nullptr;
  return selected ? *selected : Json();
}

}  // namespace

std::shared_ptr<user_title_select> user_title_select::init(UserTitleSelectOptions options) {
  std::shared_ptr<user_title_select> list(new user_title_select(std::move(options)));
  // build() calls shared_from_this() and weak_from_this(), which need an existing shared owner, so
  // it cannot run in the constructor.
  list->build();
  return list;
}

void user_title_select::build() {
  const Data& d = data();
  open = true;
  shownList() = weak_from_this();
  platform::Group* own = popup_panel::openOnBackdrop(shared_from_this(), backdrop, [this] { remove(); });
  group = own;
  back = class_box::create({.width = side,
                            .height = side,
                            .xPosition = d.displayCenterX,
                            .yPosition = d.displayCenterY,
                            .anchorX = 0.5,
                            .anchorY = 0.5,
                            .sheetImageName = "blueBoxSheet",
                            .scrollAble = true,
                            .touchBlocker = true},
                           own);
  ::scrollView& list = *back->scrollView;
  headline = pixel_font_box::newTextBox("font_5normal_outlined", "SELECT TITLE");
  list.insert(*headline->getGroup());
  headline->setPosition(list.window().width / 2, 6, 0.5, 0);
  headline->drawText();
  makeRows();
  onKeyEvent =
      platform::runtime().addKeyListener([this](const platform::KeyEvent& event) { return key(event); });
}

void user_title_select::makeRows() {
  const Json titles = json::getArray(json::getObject(data().playerData, "misc"), "user_titles");
  const Json selected = selectedTitle();
  double top = firstRowTop;
  // Walks the stored ids backwards, so the last one stored stands at the top.
  for (auto title = titles.rbegin(); title != titles.rend(); ++title) {
    const Json* entry = json::find(data().catalogUserTitle, json::asString(*title).value_or(""));
    if (entry == nullptr) {
      platform::console::print("Title list: user title not in the catalog: " + json::dump(*title));
      // Skips without advancing top, so an unknown title leaves no gap.
      continue;
    }
    const Json titleId = *title;
    // The list's content starts 1 inside the box, so box position 3, 20 becomes 2, 19 in the list;
    // the next row lies at 37.
    box.push_back(user_title_box::create({.x = 3 - contentInset,
                                          .y = top - contentInset,
                                          .titleText = json::getString(*entry, "title_text"),
                                          .userTitleId = titleId,
                                          .selectedUserTitleId = selected,
                                          .onTouchEnd = [this, titleId] { choose(titleId); }},
                                         *back->scrollView));
    top += rowStep;
  }
}

void user_title_select::choose(const Json& titleId) {
  lastTapped = titleId;
  const auto& link = client::socket();
  if (!link) return platform::console::print("updateUserTitle: no game link");
  // A new tap replaces the token of the earlier one. The handler captures nothing, since it can
  // run after the list is destroyed.
  replyHandler() = link->functionList().bind("updateUserTitle", [](Json& reply) { onReply(reply); });
  link->send({{"action", "updateUserTitle"}, {"space", "user"}, {"titleId", titleId}});
}

void user_title_select::onReply(const Json& reply) {
  if (json::getBool(reply, "fail")) return;
  const Json* titleId = json::find(reply, "titleId");
  if (titleId == nullptr) return platform::console::print("updateUserTitle reply without a titleId");
  Json& look = data().playerData["customization"];
  // A customization that is missing or not an object becomes an empty object first, so the
  // assignment below has something to write to.
  if (!look.is_object()) look = Json::object();
  look["user_title_id"] = *titleId;
  if (const std::shared_ptr<user_title_select> shown = shownList().lock(); shown && shown->open)
    shown->showChoice(*titleId);
}

void user_title_select::showChoice(const Json& titleId) {
  for (const auto& row : box) row->setChecked(row->userTitleId == lastTapped);
  // The card may be gone by now; the marks in the list are updated either way.
  const std::shared_ptr<id> card = idMenu.lock();
  if (!card || !card->isOpen()) return;
  card->contactData["user_title_id"] = titleId;
  card->callUserTitle();
}

bool user_title_select::key(const platform::KeyEvent& event) {
  if (event.phase != platform::KeyPhase::Up || event.keyName != "escape") return false;
  remove();
  return true;
}

void user_title_select::remove() {
  if (!open) return;
  // Cleared first, so a nested call from the callback returns at once.
  open = false;
  // Holds the object until the end, because dropping it from the menu list may release its last
  // owner.
  const std::shared_ptr<user_title_select> keep = shared_from_this();
  headline.reset();
  box.clear();
  back.reset();
  onKeyEvent.reset();
  widget::invoke(onRemoveCallback);
  data().delistMenu(this);
  backdrop.reset();
  if (platform::Group* own = group.get()) own->removeSelf();
  group = nullptr;
}
