#pragma once
// The trade on the real client in the fixture world: the trade screen opened
// with the fixture's partner Alice, with helpers that tap its pieces, release
// keys and read what the game server received.
#include <functional>
#include <string>

#include "menu/trade/trade.h"
#include "support/partner.h"
#include "support/script_world.h"

namespace support {

// The player holds 1500 D-Aroz, so that 500 are left beside the 72-hour lock.
inline World tradeWorld() {
  World world = World::standard();
  world.player()["inventory"][0]["quantity"] = 1500;
  return world;
}

class TradeInWorld : public ScriptWorld {
 protected:
  using Side = trade_offers::Side;

  explicit TradeInWorld(World world = tradeWorld()) : ScriptWorld(std::move(world)) {}

  TradePartner& partner() { return partnerOf(game()); }
  static trade* screen() { return dynamic_cast<trade*>(data().tradeMenu.get()); }
  static bool editing() { return screen() != nullptr && screen()->state() == trade::State::editing; }
  void requestTrade() {
    client::send({{"action", "requestTrade"}, {"space", "user"}, {"opponentUserId", "45"}});
  }
  trade& startTrade() {
    requestTrade();
    EXPECT_TRUE(h.runUntil(editing, 300));
    return *screen();
  }
  void release(const std::string& key) {
    platform::runtime().input().key({.phase = platform::KeyPhase::Down, .keyName = key});
    h.step();
    platform::runtime().input().key({.phase = platform::KeyPhase::Up, .keyName = key});
    h.step();
  }
  template <class Screen>
  static Screen* shown() {
    for (const auto& menu : data().menus)
      if (auto* open = dynamic_cast<Screen*>(menu.get()); open != nullptr && open->isOpen()) return open;
    return nullptr;
  }
  void tapSlot(trade& open, Side side, int slot) { tap(*open.panel(side)->boxes[slot - 1]->group); }
  void waitFor(const std::function<bool()>& done) { ASSERT_TRUE(h.runUntil(done, 300)); }
  size_t menuButtons(trade& open, Side side) { return open.panel(side)->overlayButtons.size(); }
  std::string slotType(trade& open, Side side, int slot) {
    return json::getString(trade_offers::slot(open.panel(side)->offer, slot), "itemType");
  }
  bool released() {
    const actor* own = player();
    return own != nullptr && !own->stop && !own->inMenu && hudAlpha() == 1;
  }
  size_t uTurnsOutOfMenu() {
    size_t count = 0;
    for (const Json& turn : sent("uTurn")) count += json::getBool(turn, "removeInMenu");
    return count;
  }
};

}  // namespace support
