/*
 * Runs the trade screen from its first request until it closes. open() closes other menus, freezes
 * the player and starts a chain of three requests, each sent from the reply before it; the last
 * reply calls build(), which makes both offer panels and binds the handlers of the running trade.
 * From then on refreshData() brings every changed offer into tradeData and its panel. `current`
 * tells loading, editing and closed apart, and remove() frees the player again however the screen
 * ends.
 */
#include "menu/trade/trade.h"

#include "data/data.h"
#include "data/party_reply.h"
#include "menu/customization_new/customization.h"
#include "menu/evo_detail/evo_detail.h"
#include "menu/inventory/inventory.h"
#include "menu/mon_detail/mon_detail.h"
#include "menu/trade/trade_done_popup.h"
#include "menu/trade/trade_final_popup.h"
#include "module/buyItemMenu.h"
#include "module/gui/widget.h"
#include "module/input/numPad.h"
#include "module/net/client.h"
#include "module/textbox/textboxClass.h"
#include "platform/console.h"
#include "platform/runtime.h"
#include "scene/world/actor/actor.h"
#include "scene/world/actor/actor_menu_pose.h"
#include "scene/world/actor/actor_registry.h"
#include "scene/world/screen_slots.h"

namespace {

using trade_offers::Side;

constexpr double quitSide = 16;

// Every open menu goes, the last opened first; a removal may take others with it.
void closeOpenMenus() {
  std::vector<std::shared_ptr<Menu>>& menus = data().menus;
  // Goes by index because remove() may shrink the list under the loop. If closing the last of five
  // menus leaves two, indexes 3 and 2 are skipped and the loop goes on at 1.
  for (size_t i = menus.size(); i-- > 0;) {
    if (i >= menus.size()) continue;
    // The local pointer keeps the menu alive through its own remove(), and the emptied slot cannot
    // be closed twice. Slots still empty are erased after the loop.
    if (const std::shared_ptr<Menu> menu = std::exchange(menus[i], nullptr)) menu->remove();
  }
  std::erase(menus, nullptr);
}

// The record with the same opponent is replaced; a side not yet held is added.
void replaceOffer(Json& pair, const Json& offer) {
  if (!pair.is_array()) pair = Json::array();
  // An offer without an opponentId matches nothing and is added at the end.
  const Json* opponent = json::find(offer, "opponentId");
  for (Json& held : pair)
    if (opponent != nullptr && json::find(held, "opponentId") != nullptr && held["opponentId"] == *opponent) {
      held = offer;
      return;
    }
  pair.push_back(offer);
}

}  // namespace

std::shared_ptr<trade> trade::create(TradeOptions options, platform::Group* parent) {
  std::shared_ptr<trade> made(new trade(std::move(options)));
  made->open(parent);
  return made;
}

void trade::install() {
  screen_slots::slots().screens.newTrade = [](const Json& pair) -> std::shared_ptr<Menu> {
    return create({.tradeData = pair});
  };
}

trade::trade(TradeOptions options) : TradeOptions(std::move(options)) {}

trade::~trade() {
  remove();
}

void trade::open(platform::Group* parent) {
  Data& d = data();
  // Must come before this screen enters the list, or it would close itself.
  closeOpenMenus();
  d.menus.push_back(shared_from_this());
  platform::Group* own = platform::newGroup(parent);
  group = own;
  // Inside a parent the screen takes over the parent's scale; only on its own does it set the
  // display's scale.
  if (parent != nullptr) {
    parent->toFront();
  } else {
    own->xScale = own->yScale = d.scaleN;
  }
  blocker = class_touch_blocker::create(
      {.background = "black", .width = d.displayWidth, .height = d.displayHeight}, own);
  content = platform::newGroup(own);
  setPosition(d.displayCenterX, d.displayCenterY, 0.5, 0.5);
  freezePlayer();
  const std::weak_ptr<trade> self = weak_from_this();
  // Holds the screen weakly, so it cannot keep a closed trade alive. build() stops it once the
  // data is in.
  loadingTimer = platform::timer::performWithDelay(loadingWaitMs, [self](const platform::TimerEvent&) {
    if (const auto screen = self.lock()) screen->giveUpLoading();
  });
  fetchParty();
}

void trade::setPosition(double x, double y, double anchorX, double anchorY) {
  // Turns the anchor point into the top left corner: with a width of 200, x = 240 and anchorX =
  // 0.5 give 140.
  xPosition = x - width * anchorX;
  yPosition = y - height * anchorY;
  if (platform::Group* box = content.get()) {
    box->x = xPosition;
    box->y = yPosition;
  }
}

void trade::freezePlayer() {
  if (actor* player = actor_registry::player()) {
    player->turn();
    actor_menu_pose::menuPose(*player);
    player->stop = true;
  }
  if (const auto& hud = data().headUpDisplay) hud->fade("out");
}

// Undoes freezePlayer(). The player is looked up afresh and may be missing, in which case only the
// display fades back in.
void trade::releasePlayer() {
  if (actor* player = actor_registry::player()) {
    player->inMenu = false;
    player->turn(std::nullopt, {.removeInMenu = true});
    player->stop = false;
  }
  if (const auto& hud = data().headUpDisplay) hud->fade("in");
}

void trade::send(Json message) const {
  // The message is taken by value, so the caller's own copy stays as it was.
  message["space"] = "user";
  client::send(std::move(message));
}

// ---- the opening fetches, each sent from the previous reply ----

// The party reply outlives the screen: a late one still brings the party and the summon icon up to date.
void trade::fetchParty() {
  const auto& link = client::socket();
  if (!link) return platform::console::print("getUserParty: no game link");
  // The handler owns its own token through this shared pointer, so the binding lasts until the
  // reply comes, even if the screen closes earlier.
  auto reply = std::make_shared<HandlerToken>();
  const std::weak_ptr<trade> self = weak_from_this();
  *reply = link->functionList().bind("getUserParty", [reply, self](Json& message) {
    // Moving the token into a local ends that self-ownership, and the binding is released only
    // when the handler is finished.
    const HandlerToken done = std::move(*reply);
    Data& d = data();
    // A refused party reply ends the chain here; the loading timer then closes the screen.
    if (!party_reply::take(message)) return;
    if (d.headUpDisplay) d.headUpDisplay->updateSummonIcon();
    // The party is already updated at this point; only the next request depends on the screen
    // still being open.
    if (const auto screen = self.lock(); screen && screen->isOpen()) screen->fetchInventory();
  });
  link->send({{"action", "getUserParty"}});
}

void trade::fetchInventory() {
  const auto& link = client::socket();
  if (!link) return;
  // Unlike the party reply, this token belongs to the screen, so remove() drops the handler and
  // `this` stays valid inside it.
  inventoryReply = link->functionList().bind("getUserInventory", [this](Json& message) {
    const HandlerToken done = std::move(inventoryReply);
    // Eggs are kept by their inventory id, as every other screen reads them.
    data().loadInventoryData(json::getObject(message, "result"));
    fetchUntradeable();
  });
  send({{"action", "getUserInventory"}, {"inMenu", true}});
}

void trade::fetchUntradeable() {
  const auto& link = client::socket();
  if (!link) return;
  untradeableReply = link->functionList().bind("getUntradeableData", [this](Json& message) {
    const HandlerToken done = std::move(untradeableReply);
    untradeableData = json::getObject(message, "untradeableData");
    build();
  });
  send({{"action", "getUntradeableData"}});
}

void trade::giveUpLoading() {
  // Does nothing if the build or a close came first.
  if (current != State::loading) return;
  platform::console::print("The trade screen got no answer in time");
  send({{"action", "stopTrade"}});
  remove();
}

// ---- the build ----

void trade::build() {
  Data& d = data();
  current = State::editing;
  // refreshData() ignores every offer until this is set, so it has to come before the call further
  // down.
  built = true;
  loadingTimer.reset();
  const Json empty = Json::object();
  for (const Side side : {Side::own, Side::partner}) {
    // A side without an offer still gets its panel, drawn from an empty object.
    const Json* offer = trade_offers::offerOf(tradeData, side);
    const bool own = side == Side::own;
    // Index 0 is the player's own panel on the left, index 1 the partner's, flush with the right
    // edge; the "tradeButton" handler relies on that order.
    parts[own ? 0 : 1] =
        trade_panel::create({.side = side,
                             .xPosition = own ? 0 : width - trade_panel::width,
                             .onSlot = [this, side](int slot) { slotTouched(side, slot); },
                             .onPlus = [this](const std::string& currency) { openPad(currency); },
                             .onReady =
                                 [this](bool ready) {
                                   send({{"action", "tradeReady"}, {"ready", ready}});
                                 }},
                            offer != nullptr ? *offer : empty, *content);
  }
  arrows = platform::newImage(content.get(), "menu/trade/arrows.png", width / 2, trade_panel::height / 2);
  // Added to the group and not to `content`, because its position is counted from the display's
  // corner and must not shift with the centred panels.
  quitButton = class_button::create({.width = quitSide,
                                     .height = quitSide,
                                     .xPosition = d.displayWidth - quitSide - 2,
                                     .yPosition = 2,
                                     .imageBackPath = "assets/images/gui/button/green_16x16",
                                     .pushable = true,
                                     .imageIconPath = "menu/trade/close",
                                     .iconWidth = 7,
                                     .iconHeight = 7,
                                     .onTouch = [this](const platform::TouchEvent&) { quit(); }},
                                    group.get());
  buildChat();
  bindTradeHandlers();
  refreshData(tradeData);
  listen();
  // Published last, so whoever finds the trade here finds it fully built.
  d.tradeMenu = shared_from_this();
}

void trade::listen() {
  onKeyEvent =
      platform::runtime().addKeyListener([this](const platform::KeyEvent& event) { return key(event); });
}

void trade::bindTradeHandlers() {
  const auto& link = client::socket();
  if (!link) return;
  FunctionList& handlers = link->functionList();
  insertReply = handlers.bind("insertTradeItem", [this](Json& message) {
    // The reply carries either one changed offer or, under "tradeData", a list of them;
    // refreshData() accepts both forms.
    const Json* single = json::find(message, "userTradesData");
    refreshData(single != nullptr ? *single : json::getArray(message, "tradeData"));
  });
  buttonReply = handlers.bind(
      "tradeButton", [this](Json& message) { parts[1]->setPartnerReady(json::getBool(message, "ready")); });
  readyReply = handlers.bind("tradeReady", [this](Json& message) {
    // Item pickers and detail views are closed first, so none stays open beside the final popup.
    closeChildren();
    showFinalPopup(json::getArray(message, "tradeData"));
  });
}

void trade::refreshData(const Json& offers) {
  if (!built || !isOpen()) return;
  // Any change withdraws the ready mark on both sides, so nobody stays ready for an offer that has
  // since changed.
  for (const auto& part : parts) part->clearReady();
  if (trade_offers::isSingleOffer(offers)) {
    const Side side = trade_offers::sideOf(offers);
    replaceOffer(tradeData, offers);
    panel(side)->redraw(offers);
    if (side == Side::partner) closeViewsOfEmptied(offers);
    return;
  }
  // A side that is missing from the list keeps its held offer and its drawing.
  for (const Side side : {Side::own, Side::partner})
    if (const Json* offer = trade_offers::offerOf(offers, side)) {
      replaceOffer(tradeData, *offer);
      panel(side)->redraw(*offer);
    }
}

// ---- keys and closing ----

bool trade::onTop() const {
  // Children are held weakly: one that has gone counts as closed, just like one that reports
  // itself closed.
  const auto isOpenChild = [](const auto& weak) {
    const auto child = weak.lock();
    return child && child->isOpen();
  };
  return built && isOpen() && !hidden && !showFinalPopupGroup && !donePopup && !isOpenChild(numPad) &&
         !isOpenChild(buyItemMenu) && !isOpenChild(evoDetail);
}

bool trade::key(const platform::KeyEvent& event) {
  // While a popup or one of these children is open, keys are left unhandled here, so Escape does
  // not end the trade beneath it.
  if (event.phase != platform::KeyPhase::Up || !onTop()) return false;
  if (event.keyName == "escape") {
    quit();
    return true;
  }
  if (event.keyName == "c") {
    callChatKeyboard();
    return true;
  }
  return false;
}

void trade::quit() {
  // The server is told which stage was broken off: the final popup has its own stop message, and
  // the editing stage uses another.
  if (showFinalPopupGroup) {
    send({{"action", "stopOnFinalPopup"}});
    closeFinalPopup();
  } else {
    send({{"action", "stopTrade"}});
  }
  remove();
}

void trade::closeChildren() {
  // The flag is cleared before the call, so the shared detail module is closed once and only if
  // this screen had marked it open.
  if (std::exchange(monDetail, false)) mon_detail::module().remove();
  const auto close = [](const auto& weak) {
    if (const auto child = weak.lock(); child && child->isOpen()) child->remove();
  };
  close(inventoryObject);
  close(customizationObject);
  close(evoDetail);
  close(buyItemMenu);
  close(numPad);
}

void trade::remove() {
  if (current == State::closed) return;
  // delistMenu() and the reset of tradeMenu may drop the last owners while members are still in
  // use. In the destructor this is null.
  const std::shared_ptr<trade> keep = weak_from_this().lock();
  // Set before any part is taken down, so a child that calls back into remove() while closing
  // returns at once.
  current = State::closed;
  loadingTimer.reset();
  // The reply handlers go before the panels, because they write to `parts`.
  inventoryReply.reset();
  untradeableReply.reset();
  insertReply.reset();
  buttonReply.reset();
  readyReply.reset();
  releaseFinalHandlers();
  closeFinalPopup();
  donePopup.reset();
  removeChat();
  blocker.reset();
  for (auto& part : parts) part.reset();
  quitButton.reset();
  closeChildren();
  onKeyEvent.reset();
  Data& d = data();
  d.delistMenu(this);
  if (platform::Group* own = group.get()) own->removeSelf();
  group = nullptr;
  // Cleared only if it still names this screen, so a newer trade registered there is left alone.
  if (d.tradeMenu.get() == this) d.tradeMenu.reset();
  releasePlayer();
}
