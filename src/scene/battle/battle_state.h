#pragma once
// The state of the one battle screen, shared by the battle module's files:
// the duel it shows, its layers, sprites, trainer bars and timers.
#include <deque>
#include <memory>
#include <optional>
#include <string_view>

#include "module/net/socket_manager.h"
#include "platform/timer.h"
#include "scene/battle/attacks/attacks_animations_special.h"
#include "scene/battle/battle_screen.h"
#include "scene/battle/duel_view.h"
#include "scene/battle/stats/monBar.h"
#include "scene/battle/vivo/vivo.h"
#include "scene/world/screen_slots.h"

namespace battle {

// The open screen as the battle pushes and the world reach it.
class Screen final : public screen_slots::BattleScreen, public screen_slots::CommandMenu {
 public:
  explicit Screen(DuelView view) : view(std::move(view)) {}

  void duelSync(const Json& push) override;
  void action(const Json& resultTable) override;
  void userLeft(const std::string& name, const Json& resultTable) override;
  void updateSwapTimer(double max, double current) override;
  void finish() override;
  void updateCatchChance(const Json& push) override;
  void setCatchCooldown(const Json& push) override;
  void updateSpectators() override;
  void spectatorEmote(const Json& emojiNum, const std::string& userName, const Json& userId) override;
  bool autoSwapButtonRemove() override;
  void fadeOutRun() override;
  void checkFadeIn() override;

  // The sprite, trainer bar and evo group of a side ("player" or "enemy").
  std::unique_ptr<vivo>& sprite(std::string_view side) { return side == "player" ? playerVivo : enemyVivo; }
  std::unique_ptr<monBar>& bar(std::string_view side) { return side == "player" ? playerBar : enemyBar; }

  DuelView view;
  bool watched = false;
  battle_screen::Layers layers;
  std::unique_ptr<vivo> playerVivo;
  std::unique_ptr<vivo> enemyVivo;
  std::unique_ptr<monBar> playerBar;
  std::unique_ptr<monBar> enemyBar;  // trainers only
  platform::ScopedTimer entranceDelay;
  platform::ScopedTimer preFinishDelay;
  // The step playing and those that arrived meanwhile, in order.
  bool stepPlaying = false;
  std::deque<Json> waitingSteps;
  platform::ScopedTimer stepDelay;
  // The sync's full-screen inferno; a new one replaces it.
  std::shared_ptr<attacks_animations_special::Effect> inferno;
  // A watcher's "spectatorLeave" reply; it goes with the screen.
  HandlerToken leaveReply;
};

// The open screen, or nullptr.
Screen* openScreen();
// A new screen of the duel of the player's record, own or watched, in place
// of any screen still open or closing (as by `close`); nothing built yet.
Screen& openNewScreen(bool watched);
// The own trainer bar, and the opponent's for a trainer, in the panel groups.
void makeBars(Screen& screen);
// A new sprite of a side's active evo (or of that party slot), handed to the attack module.
std::unique_ptr<vivo> makeSprite(Screen& screen, std::string_view side, std::optional<int> slot = {});

}  // namespace battle
