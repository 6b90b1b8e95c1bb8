#pragma once
// The calls the world's pushes and keys make into screens still to come:
// the battle module with its screen and command menu, the storage screen,
// the grant popup and the trade screen. Each slot stays empty until its
// screen fills it; the calls at the end say on the console what is missing.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "data/screens.h"
#include "platform/json.h"

namespace screen_slots {

// The open battle screen, as the battle pushes drive it.
class BattleScreen {
 public:
  virtual ~BattleScreen() = default;
  // The periodic state of both sides.
  virtual void duelSync(const Json& push) = 0;
  // Plays one battle step.
  virtual void action(const Json& resultTable) = 0;
  // The named player has left the duel.
  virtual void userLeft(const std::string& name, const Json& resultTable) = 0;
  virtual void updateSwapTimer(double max, double current) = 0;
  virtual void finish() = 0;
  // {classicChance, proChance}
  virtual void updateCatchChance(const Json& push) = 0;
  // {catchCoolDown}
  virtual void setCatchCooldown(const Json& push) = 0;
  // Shows the count of `spectators` of the battle record.
  virtual void updateSpectators() = 0;
  virtual void spectatorEmote(const Json& emojiNum, const std::string& userName, const Json& userId) = 0;
};

// The battle screen's command menu.
class CommandMenu {
 public:
  virtual ~CommandMenu() = default;
  // Hides the party list; whether it was shown.
  virtual bool autoSwapButtonRemove() = 0;
  // Hides the Run button.
  virtual void fadeOutRun() = 0;
  // Fades the own commands in.
  virtual void checkFadeIn() = 0;
};

struct Battle {
  // The battle module: the screen of the own duel from `duel` of the
  // player's record, and that of a watched duel.
  std::function<void()> startUp;
  std::function<void()> spectatorJoin;
  // Both active evos brought in: the "initDuel" push.
  std::function<void(const Json& push)> initDuel;
  // "player" or "enemy" is ready.
  std::function<void(std::string_view side)> firstEvoReady;
  // The open battle screen and its command menu, or nullptr.
  std::function<BattleScreen*()> battle;
  std::function<CommandMenu*()> buttons;
};

struct GrantPopupOptions {
  Json itemId{};
  int quantity = 1;
  std::string theType = "item";  // or "currency", or "mon" for an evo
  std::string text = "get";      // or "lose"
  std::function<void()> onClose{};
  Json spriteId{};  // "mon": the evo's sprite and species
  Json evoId{};
};

struct Screens {
  // The storage screen on its backdrop; it lists itself on `menus` and
  // calls onClosed once when it closes.
  std::function<std::shared_ptr<Menu>(std::function<void()> onClosed)> newStorage;
  // A modal "You receive" popup; onClose after it is tapped away.
  std::function<void(const GrantPopupOptions& options)> newGrantPopup;
  // The trade screen for the two offers; it lists itself on `menus`.
  std::function<std::shared_ptr<Menu>(const Json& tradeData)> newTrade;
};

struct Slots {
  Battle battle;
  Screens screens;
};

Slots& slots();
// Every slot empty again (tests).
void resetSlots();

// ---- calls with their fallbacks ----

// The open battle screen and command menu, or nullptr.
BattleScreen* battle();
CommandMenu* buttons();
// Calls a battle module slot, or says on the console that it is missing.
void callBattle(const std::function<void()>& slot, std::string_view missing);
// Without a grant popup the grant is said on the console and onClose runs
// at once, so a chain of popups never leaves the player held.
void grantPopup(const GrantPopupOptions& options);
// The screen, or nullptr (with a console line) while there is none.
// Without the storage screen onClosed runs at once.
std::shared_ptr<Menu> newStorage(std::function<void()> onClosed = {});
std::shared_ptr<Menu> newTrade(const Json& tradeData);

}  // namespace screen_slots
