#pragma once
// The fixture's trade partner: the second player "Alice" (user 45) accepts
// every trade at once. The game server keeps both offers, echoes each change
// of the player's own offer and answers the trade locks; both READY bring the
// final confirmation, both accepts the exchange of the offered evos, and a
// refusal by either the way back to editing. Tests (and the test-server
// program) push her offer, her READY, accept and refusal, her chat and her
// leaving, and may withhold any of her answers.
#include <set>
#include <string>

#include "platform/json.h"

namespace support {

class LinkServer;

class TradePartner {
 public:
  static constexpr long long userId = 45;
  static constexpr const char* name = "Alice";
  // Items and evos of the player's locks: Roduv locked for good, D-Aroz and
  // party evo 2 for 72 hours after a purchase, party evo 3 for good.
  static constexpr long long lockedRoduv = 30;
  static constexpr long long lockedDAroz = 500;
  static constexpr long long lockedEvo = 2;
  static constexpr long long permanentEvo = 3;

  // `party` is the game server's party, whose records go into the own offer.
  void install(LinkServer& game, const Json& player, Json& party);

  // The offers as the server holds them: the player's names Alice as its opponent.
  Json& ownOffer() { return own; }
  Json& partnerOffer() { return hers; }
  // Both offers in the order given (own first, or hers first).
  Json pair(bool ownFirst = true) const;
  bool ownReady() const { return ownIsReady; }
  bool ownAccepted() const { return ownHasAccepted; }

  // Her offer: a slot record (empty object to clear it) and the currencies.
  void setSlot(int box, Json slotRecord);
  void setCurrencies(long long dcoin, long long roduv);
  // A filled offer on each side, for the screenshots: her evo, a hat, a
  // potion and both currencies; the player's hat, evo and currencies.
  void fillBoth();
  // Every trade starts with both offers filled so.
  void fillBothOnStart(bool on) { fillOnStart = on; }

  // ---- pushes to the player ----
  void pushInvitation();  // her "requestTrade"; the player's "acceptTrade" starts the trade
  void pushHerOffer();    // as `userTradesData` of "insertTradeItem"
  void pushPair(bool ownFirst = true);
  void pushReady(bool ready);  // "tradeButton"
  void pushStop();             // "stopTrade"
  // Her accept in the confirmation ("updateFinalPopupCheck"); with the player's the exchange runs.
  void pushAccept(bool accepted);
  // Her refusal: both back to editing ("doNotTrade").
  void pushRefusal();
  // The exchange's end, "tradeDone", when it was withheld.
  void pushDone();
  // Her chat in the trade ("uChat" with `trade`).
  void pushChat(const std::string& text);
  void pushTyping(bool typing);
  // The player's refusals are answered "doNotTradeFail" from now on (or again "doNotTrade");
  // withhold("doNotTrade") leaves them unanswered.
  void failRefusals(bool on) { refusalFails = on; }
  // Both READY bring the final confirmation from now on (not by default, so
  // that READY alone can be watched).
  void confirmWhenReady(bool on) { confirming = on; }
  // She says hello as the trade starts, and follows the player's READY, accept
  // and chat; both READY bring the confirmation.
  void mirrorPlayer(bool on) { mirroring = confirming = on; }
  // The answers to this action (one of hers) are held back until released.
  void withhold(const std::string& action) { withheld.insert(action); }
  void release(const std::string& action) { withheld.erase(action); }

 private:
  bool holds(const std::string& action) const { return withheld.contains(action); }
  void start();
  void insert(const Json& message);
  void echoOwn();
  void push(const Json& message);
  void readyChanged();
  void acceptChanged();
  void backToEditing();
  // The party after the exchange: the player's offered evos out, hers in.
  Json partyAfter(bool& followerGiven) const;

  LinkServer* server = nullptr;
  Json* serverParty = nullptr;
  Json followerId;
  std::string playerName;
  std::string playerId;
  Json own = Json::object();
  Json hers = Json::object();
  bool ownIsReady = false;
  bool herReady = false;
  bool ownHasAccepted = false;
  bool herAccepted = false;
  bool refusalFails = false;
  bool mirroring = false;
  bool confirming = false;
  bool fillOnStart = false;
  std::set<std::string> withheld;
};

// Installs the partner of that game server (in place of one installed
// before on a server at the same place) and gives it.
TradePartner& installTradePartner(LinkServer& game, const Json& player, Json& party);
// The partner installed on that game server.
TradePartner& partnerOf(const LinkServer& game);

// A slot record as the server sends it.
Json itemSlot(long long itemId, long long quantity);
Json evoSlot(const Json& evo);

}  // namespace support
