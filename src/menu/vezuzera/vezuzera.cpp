/*
 * Shows the tablet in the screen's top right corner and opens the game's other screens from it. A
 * press on an app fades the tablet out rather than closing it; the opened screen receives a
 * callback from backToTablet() that fades it in again. Apps that need party or ID data first send
 * a request, and startWaiting(), replyCame() and giveUp() let either a reply or a timer end that
 * wait. Keys act only while the tablet is visible, and some apps also detach the listener.
 * remove() ends it all and also clears the text writers lent to other screens.
 */
#include "menu/vezuzera/vezuzera.h"

#include <string>

#include "data/data.h"
#include "data/item_records.h"
#include "menu/atm/buy_currency_popup.h"
#include "menu/id/id.h"
#include "menu/inventory/inventory.h"
#include "menu/mon_detail/mon_detail.h"
#include "menu/pedia/panel_research.h"
#include "menu/pedia/pedia.h"
#include "menu/settings/redeem_code_popup.h"
#include "module/gui/widget.h"
#include "module/hooks.h"
#include "module/net/client.h"
#include "module/net/client_pushes.h"
#include "module/pixelFont/pixel_font_box.h"
#include "module/timeModule.h"
#include "module/tools.h"
#include "module/turnOffPopup.h"
#include "platform/console.h"
#include "platform/runtime.h"
#include "scene/world/actor/actor_registry.h"

namespace {

// The device picture's own coordinates, its top-left corner at the origin.
constexpr double deviceWidth = 96;
constexpr double textLeft = 18;
constexpr double clockY = 12;
constexpr double firstBalanceY = 21;
constexpr double balanceGap = 8;
constexpr double appSide = 21;
constexpr double firstAppX = 9;
constexpr double firstAppY = 34;
// Three columns start at 9, 37 and 65; the last ends at 86 of the picture's 96.
constexpr double appStepX = 28;
constexpr double appStepY = 30;  // a badge 3 px above its app stays clear of the label above
constexpr double faceAlpha = 0.9;

// Finds the tablet by type in the list of menus, where build() adds it and remove() takes it out;
// null when none is there.
vezuzera* shownTablet() {
  for (const auto& menu : data().menus)
    if (auto* tablet = dynamic_cast<vezuzera*>(menu.get())) return tablet;
  return nullptr;
}

double shownAlpha(bool held) {
  return held ? 1 : vezuzera::appAlpha;
}

// The server's clock fields as it sent them.
std::string clockText() {
  const Data& d = data();
  const auto part = [&](const char* field) {
    const Json* value = json::find(d.currentTime, field);
    // A string is used as it came, any other value in its JSON form, so a number 7 shows as "7"
    // without a leading zero; a missing field shows as nothing.
    return value == nullptr ? std::string() : json::asString(*value).value_or(json::dump(*value));
  };
  // secSwitch swaps the colon for a space: 12 and 30 read "12:30" or "12 30".
  return part("hours") + (d.secSwitch ? " " : ":") + part("minutes");
}

std::string balanceText(long long currency) {
  return tools::addCommas(static_cast<double>(item_records::balance(currency)));
}

}  // namespace

// One entry of the app table. The views refer to string literals, so they stay valid for the whole
// run; press serves the button and the key alike.
struct vezuzera::App {
  std::string_view label;
  std::string_view image;  // under "assets/images/tablet/apps/"
  std::string_view key;
  std::function<void(vezuzera&)> press;
  std::string badge{};  // none when empty
  std::vector<std::string> badgeTypes{};
};

namespace {

using Slot = hooks::TabletApps::Open hooks::TabletApps::*;

// Takes a pointer to the slot member rather than the slot's value, so the hook is looked up at
// each press and may be installed after the table was built. name is kept as a view and must
// outlive the table, as the literals do.
std::function<void(vezuzera&)> slotApp(Slot slot, std::string_view name, bool withKeys) {
  return [slot, name, withKeys](vezuzera& tablet) {
    tablet.openSlot(hooks::slots().tabletApps.*slot, name, withKeys);
  };
}

}  // namespace

const std::vector<vezuzera::App>& vezuzera::apps() {
  // Built once and never changed: the button handlers keep references to its entries. The order
  // here is the order on the screen, three to a row.
  static const std::vector<App> table{
      {"PEDIA", "pedia", "p", [](vezuzera& tablet) { tablet.openPedia(false, {}); }},
      {"EVO",
       "party",
       "e",
       [](vezuzera& tablet) { tablet.openEvo(); },
       "vezuzeraMainParty",
       {"evolutionReady", "skillReady"}},
      {"JOBS",
       "jobs",
       "j",
       slotApp(&hooks::TabletApps::jobs, "the jobs screen", false),
       "vezuzeraMainQuest",
       {"quest", "dailyJob"}},
      {"RANK", "rank", "r", slotApp(&hooks::TabletApps::league, "the league screen", false)},
      {"MAP", "map", "m", slotApp(&hooks::TabletApps::map, "the world map screen", false)},
      {"STYLE", "customization", "s", slotApp(&hooks::TabletApps::customization, "the wardrobe", true)},
      {"CHAT",
       "cont",
       "c",
       slotApp(&hooks::TabletApps::contacts, "the contacts screen", false),
       "vezuzeraMainContact",
       {"contactNotification"}},
      {"BAG", "bag", "b", [](vezuzera& tablet) { tablet.openBag(); }},
      {"ID", "id", "i", [](vezuzera& tablet) { tablet.openId(); }},
  };
  return table;
}

std::shared_ptr<vezuzera> vezuzera::create(TabletOptions options) {
  std::shared_ptr<vezuzera> made(new vezuzera(std::move(options)));
  // build() hands out shared and weak pointers to the object, which exist only once a shared_ptr
  // owns it; hence not in the constructor.
  made->build(made->preventTouchOption);
  return made;
}

vezuzera::vezuzera(TabletOptions options)
    : onRemoveCallback(std::move(options.onRemoveCallback)), preventTouchOption(options.preventTouch) {}

// Fills the hooks through which other code opens the tablet and refreshes its clock and balances.
// The clock's hook does nothing when no tablet is there, the balances' hook when the menu is of
// another type.
void vezuzera::install() {
  hudSlots().openTablet = [](TabletOptions options) -> std::shared_ptr<Menu> {
    return create(std::move(options));
  };
  hooks::slots().tick.updateTabletTime = [] {
    if (auto* tablet = shownTablet()) tablet->updateTime();
  };
  client_pushes::worldObjectSlots().updateMoney = [](Menu& tablet) {
    if (auto* own = dynamic_cast<vezuzera*>(&tablet)) own->updateMoney();
  };
}

void vezuzera::build(bool preventTouch) {
  Data& d = data();
  open = true;
  // The menu list becomes an owner, so the tablet lives on even if the caller drops the returned
  // pointer; remove() delists it.
  d.menus.push_back(shared_from_this());
  platform::Group* own = platform::newGroup(nullptr);
  group = own;
  own->xScale = own->yScale = d.scaleN;
  backdrop = class_touch_blocker::create({.background = "black",
                                          .width = d.displayWidth,
                                          .height = d.displayHeight,
                                          .touchCallback = [this] { remove(); }},
                                         own);
  face = platform::newGroup(own);
  face->x = d.displayWidth - deviceWidth;  // the screen's top right corner
  device = platform::newImage(face.get(), "assets/images/tablet/vezuzera-big.png", 0, 0);
  device->anchorX = device->anchorY = 0;
  // Reports touches on the picture as handled, so they do not reach the backdrop, which would
  // close the tablet.
  device->addTouchListener([](const platform::TouchEvent&) { return true; });
  if (d.headUpDisplay) d.headUpDisplay->manageRun("walk");
  makeCorner();
  makeFace();
  lendMoneyTexts();
  makeApps();
  // Made after the buttons, so it covers them; it has no touch callback, and the keys are still
  // attached.
  if (preventTouch)
    touchCover = class_touch_blocker::create({.width = d.displayWidth, .height = d.displayHeight}, own);
  attachKeys();
}

void vezuzera::makeCorner() {
  const Data& d = data();
  settingsButton =
      class_button::create({.width = 22,
                            .height = 22,
                            .imageBackPath = "assets/images/gui/button/green_22x22",
                            .pushable = true,
                            .imageIconPath = "assets/images/gui/icon/button/settings_14x14",
                            .iconWidth = 14,
                            .iconHeight = 14,
                            .onTouch =
                                [this](const platform::TouchEvent&) {
                                  openSlot(hooks::slots().tabletApps.settings, "the settings window", false);
                                }},
                           group.get());
  if (d.isMobile) return;
  exitButton = class_button::create(
      {.width = 16,
       .height = 16,
       .yPosition = 22,
       .imageBackPath = "assets/images/gui/button/green_16x16",
       .pushable = true,
       .imageIconPath = "assets/images/gui/icon/button/turn_off",
       .iconWidth = 7,
       .iconHeight = 7,
       .onTouch = [this](const platform::TouchEvent&) { exitDialog = turnOffPopup::create(); }},
      group.get());
}

void vezuzera::makeFace() {
  platform::Image* connection =
      platform::newImage(face.get(), "assets/images/tablet/connection.png", 10, clockY);
  connection->anchorX = 0;
  connection->alpha = faceAlpha;
  timeDisplay = pixel_font_box::newTextBox(
      "font_4normal", clockText(),
      {.textAlign = pixel_font_box::Align::Left, .wordSpacing = 2, .layer = face.get()});
  timeDisplay->setPosition(textLeft, clockY, 0, 0.5);
  timeDisplay->drawText();
  moneyText1 = makeBalance(item_records::dAroz, firstBalanceY, "assets/images/money/currency_1.png");
  moneyText2 =
      makeBalance(item_records::roduv, firstBalanceY + balanceGap, "assets/images/money/currency_2.png");
}

std::unique_ptr<pixel_font_box::TextBox> vezuzera::makeBalance(long long currency, double y,
                                                               const char* icon) {
  platform::Image* picture = platform::newImage(face.get(), icon, 10, y);
  picture->width = picture->height = 7;
  picture->anchorX = 0;
  picture->alpha = faceAlpha;
  auto text = pixel_font_box::newTextBox("font_4normal", balanceText(currency),
                                         {.textAlign = pixel_font_box::Align::Left, .layer = face.get()});
  text->setPosition(textLeft, y, 0, 0.5);
  text->getGroup()->alpha = faceAlpha;
  text->drawText();
  return text;
}

// The research panel and the exchange write a new balance into the tablet's texts while it is open.
void vezuzera::lendMoneyTexts() {
  const std::weak_ptr<vezuzera> self = weak_from_this();
  // Makes a setter for one text field, chosen by member pointer. The field is read at each call,
  // so a setter that outlives the tablet, or runs after the text is gone, does nothing.
  const auto writer = [self](std::unique_ptr<pixel_font_box::TextBox> vezuzera::*field) {
    return [self, field](const std::string& text) {
      const auto tablet = self.lock();
      if (!tablet || !tablet->open || !(tablet.get()->*field)) return;
      (tablet.get()->*field)->setText(text);
      (tablet.get()->*field)->setPosition(textLeft, std::nullopt, 0, 0.5);
    };
  };
  panel_research::moneyText1 = writer(&vezuzera::moneyText1);
  panel_research::moneyText2 = writer(&vezuzera::moneyText2);
  buy_currency_popup::moneyText1() = writer(&vezuzera::moneyText1);
  buy_currency_popup::moneyText2() = writer(&vezuzera::moneyText2);
  redeem_code_popup::moneyText1() = writer(&vezuzera::moneyText1);
  redeem_code_popup::moneyText2() = writer(&vezuzera::moneyText2);
}

void vezuzera::makeApps() {
  int index = 0;
  for (const App& app : apps()) {
    // Fills row by row: STYLE has index 5 and lands at x 9 + 2 * 28 = 65 and y 34 + 1 * 30 = 64.
    const double x = firstAppX + (index % 3) * appStepX;
    const double y = firstAppY + (index / 3) * appStepY;
    ++index;
    auto button =
        class_button::create({.width = appSide,
                              .height = appSide,
                              .xPosition = x,
                              .yPosition = y,
                              .alpha = appAlpha,
                              .imageBackPath = "assets/images/tablet/apps/" + std::string(app.image),
                              .pushable = true,
                              .onTouch = [this, &app](const platform::TouchEvent&) { app.press(*this); }},
                             face.get());
    // Stays valid after the button is moved below, as moving the pointer does not move the button
    // or its group.
    platform::Group* look = button->group.get();
    button->onBegan = [look](const platform::TouchEvent&) { look->alpha = shownAlpha(true); };
    // Dragging off the app dims it and dragging back brightens it while the touch lasts.
    button->onMoved = [look](const platform::TouchEvent&, bool inside) { look->alpha = shownAlpha(inside); };
    button->onCancel = [look](const platform::TouchEvent&) { look->alpha = shownAlpha(false); };
    auto label = pixel_font_box::newTextBox("font_4normal", std::string(app.label), {.layer = face.get()});
    label->setPosition(x + appSide / 2, y + appSide + 3, 0.5, 0.5);
    label->getGroup()->alpha = faceAlpha;
    label->drawText();
    if (!app.badge.empty())
      badges.push_back(class_notification_display_icon::create(
          {.id = app.badge, .notificationTypes = app.badgeTypes, .xPosition = appSide - 6, .yPosition = -3},
          *look));
    // Kept apart from the other buttons because dexButtonGroup() hands its group to callers.
    if (app.label == "PEDIA")
      dexButton = std::move(button);
    else
      appButtons.push_back(std::move(button));
    appLabels.push_back(std::move(label));
  }
}

// The exact comparison holds because fade() sets nothing but 0 and 1.
bool vezuzera::isShown() const {
  const platform::Group* own = group.get();
  return open && own != nullptr && own->alpha == 1;
}

// Any mode other than "in" hides the tablet; a hidden one stays open and keeps its objects.
void vezuzera::fade(std::string_view mode) {
  if (platform::Group* own = group.get(); open && own != nullptr) own->alpha = mode == "in" ? 1 : 0;
}

void vezuzera::updateTime() {
  if (!open || !timeDisplay) return;
  timeDisplay->setText(clockText());
  timeDisplay->setPosition(textLeft, clockY, 0, 0.5);
}

void vezuzera::updateMoney() {
  if (!open) return;
  for (auto [text, currency] :
       {std::pair{moneyText1.get(), item_records::dAroz}, std::pair{moneyText2.get(), item_records::roduv}}) {
    if (text == nullptr) continue;
    text->setText(balanceText(currency));
    text->setPosition(textLeft, std::nullopt, 0, 0.5);
  }
}

// ---- keys ----

void vezuzera::attachKeys() {
  if (keysAttached) return;  // once per detaching
  keysAttached = true;
  onKeyEvent =
      platform::runtime().addKeyListener([this](const platform::KeyEvent& event) { return key(event); });
}

void vezuzera::detachKeys() {
  keysAttached = false;
  onKeyEvent.reset();
}

// Handles key releases only, and only while visible: apps opened without detaching the keys leave
// this listener running, and the hidden tablet must not react to it.
bool vezuzera::key(const platform::KeyEvent& event) {
  if (event.phase != platform::KeyPhase::Up || !isShown()) return false;
  // The exit dialog takes the keys while it is open: one Escape closes only it.
  if (const auto dialog = exitDialog.lock(); dialog && dialog->isOpen()) return false;
  if (event.keyName == "escape") {
    remove();
    return true;
  }
  for (const App& app : apps())
    if (app.key == event.keyName) {
      app.press(*this);
      return true;
    }
  return false;
}

// ---- the apps ----

std::function<void()> vezuzera::backToTablet(bool withKeys) {
  // The screen that gets this callback may close after the tablet has; then nothing happens.
  // withKeys must match whether the opener called detachKeys(), or the keys stay off.
  const std::weak_ptr<vezuzera> self = weak_from_this();
  return [self, withKeys] {
    const auto tablet = self.lock();
    if (!tablet || !tablet->open) return;
    if (withKeys) tablet->attachKeys();
    tablet->fade("in");
  };
}

void vezuzera::openSlot(const hooks::TabletApps::Open& slot, std::string_view name, bool withKeys) {
  fade("out");
  if (withKeys) detachKeys();
  std::function<void()> back = backToTablet(withKeys);
  // With no screen installed the callback runs at once, which undoes the fade and the detaching.
  if (!slot) {
    platform::console::print("Not available yet: " + std::string(name));
    return back();
  }
  const std::shared_ptr<Menu> screen = slot(*this, std::move(back));
  if (name == "the world map screen") map = screen;
}

// There is one wait at a time: a new one overwrites the app and restarts the timer, so a reply
// meant for a different, earlier app is turned away by replyCame().
void vezuzera::startWaiting(Waiting app) {
  waiting = app;
  waitTimer.cancel();
  const std::weak_ptr<vezuzera> self = weak_from_this();
  waitTimer = platform::timer::performWithDelay(replyWaitMs, [self](const platform::TimerEvent&) {
    if (const auto tablet = self.lock()) tablet->giveUp();
  });
}

// Ends the wait only for the app it was started for. A second or late reply gets false, and its
// caller opens nothing.
bool vezuzera::replyCame(Waiting app) {
  if (waiting != app) return false;
  waiting = Waiting::none;
  waitTimer.cancel();
  return true;
}

void vezuzera::giveUp() {
  if (!open || waiting == Waiting::none) return;
  platform::console::print("The tablet's app got no reply in time");
  // Of the waiting apps only the ID card detached the keys, so only it needs them back; dropping
  // the handler keeps a late reply from opening the card.
  if (waiting == Waiting::id) {
    idReply.reset();
    attachKeys();
  }
  waiting = Waiting::none;
  fade("in");
}

void vezuzera::askParty(Waiting app, std::function<void()> openScreen) {
  fade("out");
  const auto& link = client::socket();
  if (!link) {
    platform::console::print("getUserParty: no game link");
    return fade("in");
  }
  startWaiting(app);
  // The handler uses this directly; remove() drops the token, so the binding ends with the tablet.
  partyReply = link->functionList().bind("getUserParty", [this, app, openScreen](Json& message) {
    const Json* result = json::find(message, "result");
    // A malformed reply does not end the wait, so the timer still brings the tablet back.
    if (result == nullptr || !result->is_array())
      return platform::console::print("getUserParty reply without a party list");
    Data& d = data();
    // Stored even when the wait is over: a late party list still refreshes the data, though no
    // screen opens.
    d.playerParty = *result;
    if (app == Waiting::evo && d.headUpDisplay) d.headUpDisplay->updateSummonIcon();
    if (replyCame(app)) openScreen();
  });
  link->send({{"action", "getUserParty"}});
}

void vezuzera::openPedia(bool preventTouch, std::function<void()> onInitCallback) {
  askParty(Waiting::pedia, [this, preventTouch, onInitCallback] {
    if (const auto shown = pediaScreen.lock(); shown && shown->isOpen()) return;
    const std::weak_ptr<vezuzera> self = weak_from_this();
    pediaScreen = ::pedia::init({.preventTouch = preventTouch,
                                 .onInitCallback = onInitCallback,
                                 .onRemoveCallback = [self, back = backToTablet(false)] {
                                   // Forgotten before the tablet fades in, so pedia() no longer
                                   // finds the closing screen.
                                   if (const auto tablet = self.lock()) tablet->pediaScreen.reset();
                                   back();
                                 }});
  });
}

void vezuzera::openEvo() {
  askParty(Waiting::evo, [this] {
    mon_detail& screen = mon_detail::module();
    if (screen.isOpen()) return;
    // The module is shared, so the way back is set anew before each opening.
    screen.onRemoveCallback = backToTablet(false);
    screen.init(1);
  });
}

void vezuzera::openBag() {
  fade("out");
  detachKeys();
  const std::function<void()> back = backToTablet(true);
  inventoryObject = inventory::create({.inventoryMode = "bag",
                                       .fromTablet = true,
                                       .vezuzeraRef = weak_from_this(),
                                       .onRemoveCallback = back});
  if (const auto& hud = data().headUpDisplay) hud->updateSummonIcon();
}

void vezuzera::openId() {
  fade("out");
  detachKeys();
  const auto& link = client::socket();
  if (!link) {
    platform::console::print("getIdData: no game link");
    return backToTablet(true)();
  }
  startWaiting(Waiting::id);
  idReply = link->functionList().bind("getIdData", [this](Json& reply) {
    // One card per press: the handler ends with this reply.
    const HandlerToken done = std::move(idReply);
    if (!replyCame(Waiting::id)) return;
    Json result = json::getObject(reply, "result");
    result["server_id"] = data().lastServerId;
    id::init({.contactData = std::move(result),
              .customization = json::getObject(data().playerData, "customization"),
              .openedFromVezuzera = true,
              .onRemoveCallback = backToTablet(true)});
  });
  // Without a player actor the request goes out with a null userId.
  const actor* player = actor_registry::player();
  link->send(
      {{"action", "getIdData"}, {"space", "user"}, {"userId", player != nullptr ? player->userId : Json()}});
}

// ---- the script's hold on the tablet ----

platform::Group* vezuzera::dexButtonGroup() {
  return open && dexButton ? dexButton->group.get() : nullptr;
}

void vezuzera::pressDexButton(bool preventTouch, std::function<void()> onInitCallback) {
  if (open) openPedia(preventTouch, std::move(onInitCallback));
}

// The weak pointer can still lock after the screen has closed, hence the isOpen() check as well.
script_screens::ScriptedPedia* vezuzera::pedia() {
  const auto shown = pediaScreen.lock();
  return shown && shown->isOpen() ? shown.get() : nullptr;
}

// ---- closing ----

void vezuzera::remove() {
  if (!open) return;
  // Keeps the tablet alive to the end of this function, as the callback or delistMenu() can
  // release its last owner.
  const std::shared_ptr<vezuzera> keep = weak_from_this().lock();
  detachKeys();
  // Runs while the tablet still counts as open and its display objects exist; open turns false
  // only below.
  widget::invoke(onRemoveCallback);
  Data& d = data();
  d.playSpawnTimer();
  timeModule::startTime();
  open = false;
  // The timer and both reply bindings go before the parts they would act on; the reply handlers
  // hold a plain this.
  waitTimer.cancel();
  partyReply.reset();
  idReply.reset();
  badges.clear();
  backdrop.reset();
  settingsButton.reset();
  exitButton.reset();
  dexButton.reset();
  appButtons.clear();
  appLabels.clear();
  timeDisplay.reset();
  moneyText1.reset();
  moneyText2.reset();
  touchCover.reset();
  // These writers live outside the tablet, so destroying it would not clear them.
  for (auto* field : {&panel_research::moneyText1, &panel_research::moneyText2,
                      &buy_currency_popup::moneyText1(), &buy_currency_popup::moneyText2(),
                      &redeem_code_popup::moneyText1(), &redeem_code_popup::moneyText2()})
    *field = nullptr;
  d.delistMenu(this);
  // Removed last, after the parts inside it have been released.
  if (platform::Group* own = group.get()) own->removeSelf();
  group = nullptr;
}
