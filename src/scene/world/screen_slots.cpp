// The screen slots of the world and their console fallbacks.
#include "scene/world/screen_slots.h"

#include <utility>

#include "platform/console.h"

namespace screen_slots {
namespace {

// Keeps one process-wide table of callables through which the world reaches its screens; an empty
// entry leads to a console line or nullptr instead of a failed call. The table is built on first
// use, so it can be filled during static initialisation too. Slots are looked up at call time, so
// one filled later takes effect from the next call.
Slots& current() {
  static Slots instance;
  return instance;
}

void missing(std::string_view what) {
  platform::console::print("Not available yet: " + std::string(what));
}

}  // namespace

Slots& slots() {
  return current();
}

// Assigning in place keeps references handed out by slots() valid.
void resetSlots() {
  current() = Slots{};
}

BattleScreen* battle() {
  const auto& slot = slots().battle.battle;
  return slot ? slot() : nullptr;
}

CommandMenu* buttons() {
  const auto& slot = slots().battle.buttons;
  return slot ? slot() : nullptr;
}

void callBattle(const std::function<void()>& slot, std::string_view what) {
  if (slot)
    slot();
  else
    missing(what);
}

void grantPopup(const GrantPopupOptions& options) {
  if (const auto& open = slots().screens.newGrantPopup) return open(options);
  const bool evo = options.theType == "mon";
  missing("the grant popup (" + std::string(evo ? "evo " : "item ") +
          (evo ? options.evoId : options.itemId).dump() + ")");
  if (options.onClose) options.onClose();
}

std::shared_ptr<Menu> newStorage(std::function<void()> onClosed) {
  // onClosed is moved from only when the slot is filled, so the fallback below can still call it.
  if (const auto& open = slots().screens.newStorage) return open(std::move(onClosed));
  missing("the storage screen");
  if (onClosed) onClosed();
  return nullptr;
}

std::shared_ptr<Menu> newTrade(const Json& tradeData) {
  if (const auto& open = slots().screens.newTrade) return open(tradeData);
  missing("the trade screen");
  return nullptr;
}

}  // namespace screen_slots
