/*
 * Plays the other side of a trade inside the test game server. A request or acceptance from the
 * player runs start, which builds two offers that cross-name each other; slot and currency changes
 * then edit the player's offer and echo it, clearing both READY flags. Two READY flags lead to the
 * final pair when confirming is on, two accepts to the exchange, which rewrites the server's party
 * and empties both offers. Player messages and test pushes change the same flags and meet in
 * readyChanged and acceptChanged. Handlers keep the partner's address, so it must live as long as
 * its server answers.
 */
#include "support/partner.h"

#include <map>
#include <memory>

#include "menu/trade/trade_offers.h"
#include "support/link_server.h"
#include "support/wardrobe_fixture.h"

namespace support {

namespace {

// An empty object marks a free slot. All eight are present from the start, so box 1 to 8 can be
// written straight to index 0 to 7.
Json emptyOffer(const std::string& opponentId, const std::string& onlineName) {
  return {{"opponentId", opponentId},
          {"onlineName", onlineName},
          {"dcoin", 0},
          {"roduv", 0},
          {"items", Json::array({Json::object(), Json::object(), Json::object(), Json::object(),
                                 Json::object(), Json::object(), Json::object(), Json::object()})}};
}

// Boxes count from 1 and the items array from 0; callers subtract 1 only after this check.
bool validBox(const Json& message) {
  const long long box = json::getInt(message, "box");
  return box >= 1 && box <= 8;
}

// Her evo: a variant of the fixture's line 3.
Json herEvo() {
  return {{"unique_id", 9001}, {"evo_id", 3},  {"variant", 301},      {"lvl", 12},
          {"hp", 40},          {"hp_left", 3}, {"nickname", "Pebble"}};
}

// One partner per game server, kept beside it.
std::map<const LinkServer*, std::unique_ptr<TradePartner>>& partners() {
  static std::map<const LinkServer*, std::unique_ptr<TradePartner>> byServer;
  return byServer;
}

}  // namespace

TradePartner& installTradePartner(LinkServer& game, const Json& player, Json& party) {
  auto& partner = partners()[&game];
  // The partner of an earlier install on this server is destroyed here, so references to it end,
  // and its settings and withheld answers go with it.
  partner = std::make_unique<TradePartner>();
  partner->install(game, player, party);
  return *partner;
}

TradePartner& partnerOf(const LinkServer& game) {
  auto& partner = partners()[&game];
  // A server without a partner gets an unconnected one, whose pushes go nowhere. Settings made on
  // it are lost once installTradePartner puts a new partner in its place.
  if (!partner) partner = std::make_unique<TradePartner>();
  return *partner;
}

Json itemSlot(long long itemId, long long quantity) {
  return {{"itemType", "item"}, {"itemId", itemId}, {"quantity", quantity}};
}

// The id is repeated beside the record, so that partyAfter can match an offered evo without
// opening evoData; a record without an id gives null.
Json evoSlot(const Json& evo) {
  return {{"itemType", "evo"}, {"uniqueId", evo.value("unique_id", Json())}, {"evoData", Json::array({evo})}};
}

void TradePartner::install(LinkServer& game, const Json& player, Json& party) {
  server = &game;
  // The party is kept by pointer and rewritten by the exchange, so it must outlive the partner;
  // the player's name and ids are read only once, here.
  serverParty = &party;
  const Json misc = json::getObject(player, "misc");
  followerId = misc.value("follower_id", Json());
  playerName = json::getString(misc, "user_name");
  playerId = json::asString(misc.value("user_id", Json())).value_or("");
  game.on("requestTrade", [this](Peer&, const Json& message) {
    if (json::asString(message.value("opponentUserId", Json())) == std::to_string(userId)) start();
  });
  game.on("acceptTrade", [this](Peer&, const Json&) { start(); });
  game.on("insertTradeItem", [this](Peer&, const Json& message) { insert(message); });
  game.on("removeTradeItem", [this](Peer&, const Json& message) {
    if (!validBox(message)) return;
    own["items"][json::getInt(message, "box") - 1] = Json::object();
    echoOwn();
  });
  game.on("tradeReady", [this](Peer&, const Json& message) {
    ownIsReady = json::getBool(message, "ready");
    // pushReady runs readyChanged itself. If that brings the confirmation, both flags are cleared
    // again, and the call below finds nothing left to do.
    if (mirroring) pushReady(ownIsReady);
    readyChanged();
  });
  game.on("finalTradeAccept", [this](Peer&, const Json& message) {
    ownHasAccepted = json::getBool(message, "ready");
    // The return matters: pushAccept already runs acceptChanged, and with "tradeDone" withheld the
    // accept flags stay set, so a second run would send "tradeInTransaction" twice.
    if (mirroring && ownHasAccepted) return pushAccept(true);
    acceptChanged();
  });
  // While she follows the player she types along and answers each line.
  game.on("uChat", [this](Peer&, const Json& message) {
    if (!mirroring || !json::getBool(message, "trade")) return;
    if (json::getBool(message, "typing")) pushTyping(true);
    if (json::getBool(message, "stopTyping")) pushTyping(false);
    if (json::getBool(message, "chatSend")) pushChat("Sounds good!");
  });
  game.on("doNotTrade", [this](Peer&, const Json&) {
    // Withholding is tested first, so a withheld refusal stays unanswered even while refusals are
    // set to fail.
    if (holds("doNotTrade")) return;
    if (refusalFails) return push({{"action", "doNotTradeFail"}});
    backToEditing();
  });
  // An empty own offer means that no trade is running; insert ignores changes until the next
  // start.
  game.on("stopTrade", [this](Peer&, const Json&) { own = hers = Json::object(); });
  game.on("getUntradeableData", [this](Peer& peer, const Json&) {
    if (holds("getUntradeableData")) return;
    peer.send({{"action", "getUntradeableData"},
               {"untradeableData",
                {{"untradeableItemsPermanent", {{"17", lockedRoduv}}},
                 {"untradeable72", Json::array({{{"untradeable_items", {{"16", lockedDAroz}}},
                                                 {"untradeable_evo", Json::array({lockedEvo})},
                                                 {"purchase_time", 1767254400 - 3600}}})},
                 {"untradeableEvoPermanent", Json::array({permanentEvo})}}}});
  });
}

void TradePartner::start() {
  // Each offer names the other side as its opponent: the player's own carries her id, hers carries
  // the player's.
  own = emptyOffer(std::to_string(userId), playerName);
  hers = emptyOffer(playerId, name);
  ownIsReady = herReady = ownHasAccepted = herAccepted = false;
  // Filling comes before the push, so that "startTrade" already carries the filled offers.
  if (fillOnStart) fillBoth();
  // Withholding stops only the message. The offers and flags are already reset, so a test can
  // still push changes or release the answer for a later trade.
  if (!holds("startTrade")) push({{"action", "startTrade"}, {"tradeData", pair(true)}});
  // Not shown: the screen is still fetching.
  if (mirroring) pushChat("Hello! Let us trade.");
}

Json TradePartner::pair(bool ownFirst) const {
  return ownFirst ? Json::array({own, hers}) : Json::array({hers, own});
}

// An item or evo into a slot, or a currency's new total; both sides' READY reset.
void TradePartner::insert(const Json& message) {
  // Without a running trade there is no slot list to write to.
  if (!own.is_object() || own.empty()) return;
  const std::string currency = json::getString(message, "currency");
  if (currency == "dcoin" || currency == "roduv") {
    own[currency] = json::getInt(message, "quantity");
  } else if (!validBox(message)) {
    return;
  } else if (json::getString(message, "itemType") == "evo") {
    const Json* uniqueId = json::find(message, "uniqueId");
    // The record comes from the server's party and not from the message. An unknown id leaves the
    // slot as it was, but the offer is still echoed and READY still falls.
    for (const Json& evo : *serverParty)
      if (uniqueId != nullptr && evo.value("unique_id", Json()) == *uniqueId)
        own["items"][json::getInt(message, "box") - 1] = evoSlot(evo);
  } else {
    own["items"][json::getInt(message, "box") - 1] =
        itemSlot(json::getInt(message, "itemId"), json::getInt(message, "quantity"));
  }
  echoOwn();
}

void TradePartner::echoOwn() {
  // The flags fall even when the echo is withheld, because the offer has changed on the server
  // either way.
  ownIsReady = herReady = false;
  if (!holds("insertTradeItem")) push({{"action", "insertTradeItem"}, {"userTradesData", own}});
}

void TradePartner::setSlot(int box, Json slotRecord) {
  // Outside a trade her offer has no items, and the call does nothing; the same goes for a box
  // outside 1 to 8.
  if (box >= 1 && box <= 8 && hers.is_object() && json::has(hers, "items"))
    hers["items"][box - 1] = std::move(slotRecord);
}

void TradePartner::setCurrencies(long long dcoin, long long roduv) {
  hers["dcoin"] = dcoin;
  hers["roduv"] = roduv;
}

// Changes the stored offers only; outside start, a push such as pushPair must follow for the
// player to see them. Her boxes 1, 2 and 5 are filled, which leaves a gap at 3 and 4.
void TradePartner::fillBoth() {
  setSlot(1, evoSlot(herEvo()));
  setSlot(2, itemSlot(WardrobeItems::beret, 1));
  setSlot(5, itemSlot(1, 3));
  setCurrencies(1200, 15);
  if (own.empty()) return;
  own["items"][0] = itemSlot(WardrobeItems::topHat, 1);
  // The second party evo is offered; a party of one leaves box 2 as it was.
  if (serverParty->size() > 1) own["items"][1] = evoSlot((*serverParty)[1]);
  own["dcoin"] = 500;
  own["roduv"] = 20;
}

void TradePartner::pushInvitation() {
  push({{"action", "requestTrade"}, {"hostUserId", std::to_string(userId)}, {"opponentUserId", playerId}});
}

void TradePartner::pushHerOffer() {
  ownIsReady = herReady = false;
  push({{"action", "insertTradeItem"}, {"userTradesData", hers}});
}

void TradePartner::pushPair(bool ownFirst) {
  ownIsReady = herReady = false;
  push({{"action", "insertTradeItem"}, {"tradeData", pair(ownFirst)}});
}

void TradePartner::pushReady(bool ready) {
  // The flag is set before the check, and "tradeButton" goes out before a possible "tradeReady",
  // so the player sees her READY first.
  herReady = ready;
  push({{"action", "tradeButton"}, {"ready", ready}});
  readyChanged();
}

// Both READY: the final pair to both.
void TradePartner::readyChanged() {
  // Without confirming both flags simply stay set, so a test can look at READY alone.
  if (!confirming || !ownIsReady || !herReady) return;
  // Accepts are cleared too, so that one given before this confirmation cannot count towards it.
  ownIsReady = herReady = ownHasAccepted = herAccepted = false;
  push({{"action", "tradeReady"}, {"tradeData", pair(true)}});
}

void TradePartner::pushAccept(bool accepted) {
  herAccepted = accepted;
  push({{"action", "updateFinalPopupCheck"}, {"ready", accepted}});
  acceptChanged();
}

void TradePartner::acceptChanged() {
  if (!ownHasAccepted || !herAccepted) return;
  push({{"action", "tradeInTransaction"}});
  // With "tradeDone" withheld the trade stays in its transaction, offers and accepts intact, until
  // a test calls pushDone.
  if (!holds("tradeDone")) pushDone();
}

void TradePartner::pushDone() {
  bool followerGiven = false;
  // The new party must be worked out first: it reads both offers and the old party, which the next
  // lines overwrite.
  Json party = partyAfter(followerGiven);
  if (serverParty != nullptr) *serverParty = party;
  // The follower has left with the trade, so a later exchange must not report it again.
  if (followerGiven) followerId = nullptr;
  own = hers = Json::object();
  ownHasAccepted = herAccepted = false;
  push({{"action", "tradeDone"},
        {"party", std::move(party)},
        {"followerRemoved", followerGiven},
        {"followerTraded", followerGiven}});
}

// Builds the party without changing anything: kept evos stay in their order and hers follow at the
// end. With evos 1, 2 and 3, the player offering 2 and her offering 9001, the result is 1, 3,
// 9001.
Json TradePartner::partyAfter(bool& followerGiven) const {
  // A slot without a uniqueId never matches; otherwise an evo lacking an id could be taken for
  // offered, null being equal to null.
  const auto offered = [](const Json& offer, const Json& evo) {
    for (const Json& slotRecord : json::asList(json::getArray(offer, "items")))
      if (json::getString(slotRecord, "itemType") == "evo" && json::find(slotRecord, "uniqueId") != nullptr &&
          slotRecord["uniqueId"] == evo.value("unique_id", Json()))
        return true;
    return false;
  };
  Json party = Json::array();
  for (const Json& evo : serverParty != nullptr ? *serverParty : Json::array()) {
    if (!offered(own, evo)) {
      party.push_back(evo);
    } else if (evo.value("unique_id", Json()) == followerId) {
      // Set only when the follower is among the offered evos; the flag is never cleared here, so
      // the caller starts it at false.
      followerGiven = true;
    }
  }
  for (const Json& slotRecord : json::asList(json::getArray(hers, "items")))
    if (json::getString(slotRecord, "itemType") == "evo")
      party.push_back(trade_offers::offeredEvo(slotRecord));
  return party;
}

void TradePartner::pushRefusal() {
  // Goes past the doNotTrade handler, so neither withhold nor failRefusals holds back her own
  // refusal.
  backToEditing();
}

void TradePartner::backToEditing() {
  // Only the flags fall; both offers stay as they were and are sent again with the message.
  ownIsReady = herReady = ownHasAccepted = herAccepted = false;
  push({{"action", "doNotTrade"}, {"tradeData", pair(true)}});
}

void TradePartner::pushChat(const std::string& text) {
  push({{"action", "uChat"}, {"userId", userId}, {"trade", true}, {"text", text}, {"chatSend", true}});
}

void TradePartner::pushTyping(bool typing) {
  // The state is told by which key is present, and its value is true both times: false sends
  // "stopTyping": true.
  push({{"action", "uChat"}, {"userId", userId}, {"trade", true}, {typing ? "typing" : "stopTyping", true}});
}

void TradePartner::pushStop() {
  own = hers = Json::object();
  push({{"action", "stopTrade"}});
}

void TradePartner::push(const Json& message) {
  // A partner made by partnerOf without an install has no server, and its messages are dropped.
  if (server != nullptr) server->pushAll(message);
}

}  // namespace support
