/*
 * Runs the contacts screen around one server message. install puts the opener in the tablet's
 * slot; start registers the screen, binds the message handler and sends the request. onData stores
 * each answer in the player data and in contactsData, then callPanels rebuilds the view from them.
 * The group, the panels and the popup are replaced at each rebuild through releaseBuild, while the
 * backdrop, the key listener and the handler stay until remove.
 */
#include "menu/contacts/contacts.h"

#include <algorithm>
#include <utility>

#include "data/data.h"
#include "module/gui/widget.h"
#include "module/hooks.h"
#include "module/net/client.h"
#include "platform/console.h"
#include "platform/runtime.h"
#include "scene/world/actor_factories.h"
#include "scene/world/script/script_fields.h"

using script_fields::fieldOf;

namespace {

constexpr double centreGap = 2;

std::weak_ptr<contacts>& shownScreen() {
  // Held weakly, so remembering the screen does not keep it alive.
  static std::weak_ptr<contacts> screen;
  return screen;
}

bool emptyList(const Json& list) {
  return json::asList(list).empty();
}

}  // namespace

std::shared_ptr<contacts> contacts::init() {
  std::shared_ptr<contacts> screen(new contacts());
  // Separate from the constructor because start needs shared_from_this, which requires an owning
  // shared_ptr.
  screen->start();
  return screen;
}

std::shared_ptr<contacts> contacts::shown() {
  const std::shared_ptr<contacts> screen = shownScreen().lock();
  // A closed screen can still be locked while someone holds a reference to it, so open is checked
  // as well.
  return screen && screen->open ? screen : nullptr;
}

std::function<void()>& contacts::onRemoveCallback() {
  static std::function<void()> callback;
  return callback;
}

Json& contacts::actualSelection() {
  static Json selection;
  return selection;
}

void contacts::install() {
  hooks::slots().tabletApps.contacts = [](Menu&, std::function<void()> onRemove) -> std::shared_ptr<Menu> {
    onRemoveCallback() = std::move(onRemove);
    return init();
  };
}

void contacts::start() {
  Data& d = data();
  open = true;
  shownScreen() = weak_from_this();
  d.menus.push_back(shared_from_this());
  backdrop = class_touch_blocker::create({.background = "black", .touchCallback = [this] { remove(); }});
  onKeyEvent =
      platform::runtime().addKeyListener([this](const platform::KeyEvent& event) { return key(event); });
  const auto& link = client::socket();
  // Without a link the screen stays open with just its backdrop; a touch on that or Escape still
  // closes it.
  if (!link) return platform::console::print("getContactsData: no game link");
  // Bound before the request goes out, so the answer finds its handler.
  dataHandler = link->functionList().bind("getContactsData", [this](Json& message) { onData(message); });
  link->send({{"action", "getContactsData"}, {"space", "user"}});
}

void contacts::onData(const Json& message) {
  if (!open) return;
  Data& d = data();
  const Json lists = json::getObject(message, "contactsList");
  Json& misc = d.playerData["misc"];
  // A missing or wrongly typed misc is replaced with an object, so the keyed writes below have
  // something to write into.
  if (!misc.is_object()) misc = Json::object();
  misc["contact_list"] = json::getArray(lists, "contact_list");
  misc["contact_requests"] = fieldOf(lists, "contact_requests");
  misc["sortedList"] = json::getArray(message, "sortedList");
  contactsData = Json::object();
  // Turns the list into a lookup by user id. Records that are not objects or have no usable id are
  // left out, and of two records with the same id the later one stays.
  for (const Json& record : json::asList(fieldOf(message, "contactsData")))
    if (const auto key = actor_factories::idKey(fieldOf(record, "user_id")); key && record.is_object())
      contactsData[*key] = record;
  // Saved before callPanels destroys the list; showPanels hands it to the new one, so a server
  // message does not lose the player's selection.
  if (panelUserList) actualSelection() = panelUserList->actualSelection;
  const Json online = json::getObject(message, "onlineUsers");
  d.onlineUserList = online;
  callPanels();
}

void contacts::releaseBuild() {
  panelChat.reset();
  panelUserList.reset();
  if (classPopup) {
    // This callback closes the whole screen, so it is unhooked first: a rebuild must drop the
    // popup and leave the screen open.
    classPopup->onCancel = nullptr;
    classPopup->remove();
  }
  classPopup.reset();
  if (platform::Group* own = group.get()) own->removeSelf();
  group = nullptr;
}

void contacts::callPanels() {
  releaseBuild();
  const Data& d = data();
  platform::Group* own = platform::newGroup(nullptr);
  group = own;
  own->xScale = own->yScale = d.scaleN;
  const Json misc = json::getObject(d.playerData, "misc");
  // The popup needs both lists empty; a pending request alone is enough to show the panels.
  if (emptyList(fieldOf(misc, "contact_list")) && emptyList(fieldOf(misc, "contact_requests")))
    return showNoContacts(*own);
  preventEsc = false;
  showPanels(*own);
}

void contacts::showNoContacts(platform::Group& own) {
  // While the popup is up, key leaves Escape unhandled. callPanels clears the flag again once a
  // later message brings contacts or requests.
  preventEsc = true;
  // The popup is shared and could outlive the screen, so its buttons hold the screen weakly and do
  // nothing once it is gone.
  const auto close = [screen = weak_from_this()] {
    if (const auto shownNow = screen.lock()) shownNow->remove();
  };
  classPopup = class_popup::create({.title = "NO CONTACTS",
                                    .message = "You don´t have any contacts yet.",
                                    .centerButtonText = "CLOSE",
                                    .centerButtonFunction = close,
                                    .onCancel = close,
                                    .preventTouchBlocker = true},
                                   &own);
}

void contacts::showPanels(platform::Group& own) {
  const Data& d = data();
  // A display 200 high gives min(192, 170) = 170; one 160 high gives 152, which leaves 4 above and
  // below.
  const double height = std::min(d.displayHeight - 8, panelMaxHeight);
  panelChat = panel_chat::init({.contactsData = contactsData,
                                .x = d.displayCenterX - centreGap,
                                .y = d.displayCenterY,
                                .width = panelWidth,
                                .height = height,
                                .anchorX = 1,
                                .anchorY = 0.5},
                               own);
  // The chat panel has to exist by now, since onSelection passes the picked record straight to it.
  panelUserList =
      panel_user_list::init({.contactsData = contactsData,
                             .x = d.displayCenterX + centreGap,
                             .y = d.displayCenterY,
                             .width = panelWidth,
                             .height = height,
                             .anchorY = 0.5,
                             .actualSelection = actualSelection(),
                             .onSelection = [this](const Json& record) { panelChat->setSelection(record); }},
                            own);
}

bool contacts::key(const platform::KeyEvent& event) {
  if (event.phase != platform::KeyPhase::Up || event.keyName != "escape") return false;
  if (preventEsc) return false;
  // The chat panel and its user box can each claim Escape for themselves, and the screen then
  // stays open.
  if (panelChat && (panelChat->preventEsc || (panelChat->userBox && panelChat->userBox->preventEsc)))
    return false;
  remove();
  return true;
}

void contacts::remove() {
  if (!open) return;
  open = false;
  // Delisting or the callback may drop the last other reference, and the lines after them still
  // use members.
  const std::shared_ptr<contacts> keep = shared_from_this();
  dataHandler = {};
  onKeyEvent.reset();
  contactsData = Json::object();
  releaseBuild();
  preventEsc = false;
  // Runs with the panels gone but the screen still listed and its backdrop still up; isOpen is
  // already false, and a remove called from the callback returns at once.
  widget::invoke(onRemoveCallback());
  data().delistMenu(this);
  backdrop.reset();
}
