#pragma once
// The fixture's shops and their keepers on map 1, at (20, 17) to (28, 17)
// below the town's pond: a bar with three drinks (one listed twice), a shop
// with a "3"-limited item, an unlimited one and a bundle, a rotator, a
// prestige shop priced in D-Ivuz and a sell shop. Each keeper's script is
// one "Shopkeeper" step that waits for the shop to close. The game server
// side applies purchases, exchanges and sales to its inventory.
#include <string>
#include <string_view>
#include <vector>

#include "platform/json.h"

namespace support {

class LinkServer;
class ScriptServer;
class World;

struct ShopKeepers {
  static constexpr long long bar = 70;
  static constexpr long long limited = 71;
  static constexpr long long rotator = 72;
  static constexpr long long prestige = 73;
  static constexpr long long sell = 74;
};

// The items of the shops.
struct ShopItems {
  static constexpr long long juice = 700;  // the bar's first drink, also listed last
  static constexpr long long tea = 701;
  static constexpr long long cocoa = 702;
  static constexpr long long coin = 703;      // at most 3 a player
  static constexpr long long ballPack = 704;  // a bundle of five Capture Balls
  static constexpr long long crown = 705;     // priced in D-Ivuz
};

// The shop record a keeper opens.
Json shopRecord(long long keeper);
// The currency exchange's offers ("DC", index 1 and 2), as the exchange list gives them.
Json exchangeOffer(long long index);
// The shop items' catalog entries and the player's bought counts.
void addShopRecords(World& world);
// Where the keepers stand on row 17 of map 1.
struct KeeperPlace {
  long long id;
  int x;
};
const std::vector<KeeperPlace>& keeperPlaces();
// The keepers' scripts.
void addShopScripts(ScriptServer& scripts);

// The game server's "purchaseItem" (shops and the exchange) and "sellItem",
// applied to the inventory rows in arrival order and each answered at once.
class ShopDesk {
 public:
  void install(LinkServer& game, World& world, Json& inventory);
  // The next sale is refused with failReason 2 and leftPossibleAmount 40.
  void refuseNextSale() { refuseSale = true; }

 private:
  Json purchase(const Json& message);
  Json sale(const Json& message);
  Json* row(std::string_view field, const Json& value);
  void add(long long itemId, long long units);

  World* world = nullptr;
  Json* rows = nullptr;
  bool refuseSale = false;
  long long nextInventoryId = 700;
};

}  // namespace support
