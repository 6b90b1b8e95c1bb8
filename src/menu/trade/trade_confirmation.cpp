// The trade screen's way from both READY to the end: the final confirmation
// in place of the panels, the accept toggle and the refusal, the server's
// answers to both, the progress popup and the completed exchange.
#include "data/data.h"
#include "menu/trade/trade.h"
#include "menu/trade/trade_done_popup.h"
#include "menu/trade/trade_final_popup.h"
#include "module/net/client.h"
#include "platform/console.h"
#include "scene/world/actor/actor.h"
#include "scene/world/actor/actor_follow.h"
#include "scene/world/actor/actor_registry.h"

using trade_offers::Side;

// The order matters: an earlier confirmation first returns its borrowed pieces, then refreshData
// redraws the complete panels and stores the pair, and only then is the new popup built from
// tradeData.
void trade::showFinalPopup(const Json& pair) {
  if (!built || !isOpen()) return;
  closeChildren();
  removeOverlay();
  closeFinalPopup();
  refreshData(pair);
  showPanels(false);
  doNotTradeSent = false;
  // The popup receives bare pointers to the panels and callbacks on a bare this, so it must not
  // outlive the screen or its panels.
  showFinalPopupGroup =
      trade_final_popup::create({.tradeData = tradeData,
                                 .ownPanel = panel(Side::own),
                                 .partnerPanel = panel(Side::partner),
                                 .onAccept =
                                     [this](bool accepted) {
                                       send({{"action", "finalTradeAccept"}, {"ready", accepted}});
                                     },
                                 .onRefuse = [this] { refuse(); }},
                                *group);
  bindFinalHandlers();
  // The popup was just added to the same group and would otherwise cover the chat.
  if (platform::Group* chat = chatGroup.get()) chat->toFront();
  placeTyping();
}

// The exchange sets the flag and returns its old value, so a second tap sends nothing.
// "doNotTradeFail", backToEditing and a new confirmation clear it again.
void trade::refuse() {
  if (std::exchange(doNotTradeSent, true)) return;
  send({{"action", "doNotTrade"}});
}

// Without a socket nothing is bound. The callbacks use a bare this, so the tokens must be released
// before the screen goes.
void trade::bindFinalHandlers() {
  const auto& link = client::socket();
  if (!link) return;
  FunctionList& handlers = link->functionList();
  finalCheckReply = handlers.bind("updateFinalPopupCheck", [this](Json& message) {
    if (showFinalPopupGroup) showFinalPopupGroup->showPartnerTick(json::getBool(message, "ready"));
  });
  doNotTradeReply = handlers.bind(
      "doNotTrade", [this](Json& message) { backToEditing(json::getArray(message, "tradeData")); });
  doNotTradeFailReply = handlers.bind("doNotTradeFail", [this](Json&) { doNotTradeSent = false; });
  // closeFinalPopup leaves the panels hidden, so the progress popup takes the place of the
  // confirmation without the offers showing in between.
  inTransactionReply = handlers.bind("tradeInTransaction", [this](Json&) {
    closeFinalPopup();
    showOnDonePopup();
  });
  doneReply = handlers.bind("tradeDone", [this](Json& message) { tradeDone(message); });
}

void trade::backToEditing(const Json& pair) {
  // The panels need their lent pieces back before refreshData redraws them.
  closeFinalPopup();
  refreshData(pair);
  showScreen(true);
  doNotTradeSent = false;
}

void trade::closeFinalPopup() {
  if (!showFinalPopupGroup) return;
  closeChildren();
  for (const auto& part : parts) {
    if (!part) continue;
    closeOverlay(*part);
    // The pieces must return while the popup's group still exists, because the reset below removes
    // that group with whatever it holds.
    part->takeBack();
  }
  showFinalPopupGroup.reset();
  // Runs after the reset: placeTyping tests showFinalPopupGroup and now moves the indicators back
  // over the panels.
  placeTyping();
}

// Only the party, the follower and the summon icon change here; the
// inventory is fetched again by the next screen that shows it.
void trade::tradeDone(const Json& message) {
  Data& d = data();
  // Without a usable list the old party stays, and the exchange is still shown as completed.
  if (const Json* party = json::find(message, "party"); party != nullptr && party->is_array()) {
    d.playerParty = *party;
  } else {
    platform::console::print("tradeDone without a party list");
  }
  if (json::getBool(message, "followerRemoved") && d.playerData["misc"].is_object())
    d.playerData["misc"].erase("follower_id");
  if (d.headUpDisplay) d.headUpDisplay->updateSummonIcon();
  if (json::getBool(message, "followerTraded"))
    if (actor* follower = actor_registry::of(d.actors.follower)) actor_follow::summon(*follower, "hide");
  closeFinalPopup();
  showOnDonePopup(true);
}

void trade::showOnDonePopup(bool done) {
  if (!built || !isOpen()) return;
  // The popup is made once and reused, so "tradeDone" turns a running progress popup into the
  // completed one. It also works when no "tradeInTransaction" came before. The locked pointer in
  // onClosed keeps the screen alive until remove returns.
  if (!donePopup) {
    const std::weak_ptr<trade> self = weak_from_this();
    donePopup = trade_done_popup::create({.onClosed =
                                              [self] {
                                                if (const auto screen = self.lock()) screen->remove();
                                              }},
                                         *group);
  }
  donePopup->show(done);
}

void trade::releaseFinalHandlers() {
  finalCheckReply.reset();
  doNotTradeReply.reset();
  doNotTradeFailReply.reset();
  inTransactionReply.reset();
  doneReply.reset();
}
