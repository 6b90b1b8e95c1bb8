// The first pick's trainer bars and the entrance of the first evos: through
// the portal, or, after both active evos fell, by a quick swap of the
// sprites on the field.
#include <string>

#include "data/data.h"
#include "module/hooks.h"
#include "module/net/client.h"
#include "scene/battle/battle.h"
#include "scene/battle/battle_slots.h"
#include "scene/battle/battle_state.h"
#include "scene/battle/duel_codec.h"
#include "scene/battle/duel_requests.h"

namespace battle {
namespace {

constexpr double barsDelayMs = 200;
constexpr double statsCallbackMs = 200;
const std::string fadeInStatsTimer = "fadeInStats";

battle_slots::Panels& panels() {
  return battle_slots::slots().panels;
}

// The panel of a side refreshed, faded in and filled.
void showPanel(std::string_view side) {
  hooks::callSlot(panels().refresh, side);
  hooks::callSlot(panels().fade, side, "in");
  hooks::callSlot(panels().fill, side);
}

// After the own evo's entrance, unless the screen shows someone else's duel.
void resumeAfterEntrance() {
  // Looked up anew, since the screen may have closed while the entrance ran.
  const Screen* screen = openScreen();
  if (screen != nullptr && !screen->watched) client::send(duel_requests::resume());
}

// Sets the side's active slot from `initEvos`; false when the push names none.
bool takeSlot(Screen& screen, int position, const std::map<long long, long long>& slots) {
  const auto slot = slots.find(position);
  Json* user = screen.view.user(position);
  if (slot == slots.end() || user == nullptr) return false;
  (*user)["activeMonIndex"] = slot->second;
  return true;
}

// Brings a side's evo in: a sprite swapped to the new slot where one stands
// after both fell, else a new sprite through the portal.
void bringIn(Screen& screen, std::string_view side, bool bothKo, vivo::Callback entered) {
  // A reference to the screen's own pointer, so that the new sprite below replaces the old one in
  // the screen itself.
  std::unique_ptr<vivo>& sprite = screen.sprite(side);
  const int slot = static_cast<int>(json::getInt(*screen.view.userOfSide(side), "activeMonIndex"));
  // A standing sprite is kept and only changes its slot. Without one the portal is used even after
  // both fell.
  if (bothKo && sprite) return sprite->swapQuick(slot, std::move(entered));
  if (sprite) sprite->remove();
  sprite = makeSprite(screen, side);
  sprite->portalShow(std::move(entered));
}

// Both ways end in the resume request. After a double knock-out it goes out at once; otherwise
// showOwnStats sends it 200 ms later as its callback.
void ownEntered(bool bothKo) {
  if (!bothKo) return showOwnStats(resumeAfterEntrance);
  showPanel("player");
  resumeAfterEntrance();
}

void trainerEntrance(Screen& screen, bool bothKo) {
  screen.enemyBar->showReady();
  screen.playerBar->showReady();
  // The timer is kept in the screen, and the callback looks the screen up again rather than
  // holding the reference, which may be dead after 200 ms.
  screen.entranceDelay = platform::timer::performWithDelay(barsDelayMs, [bothKo](const auto&) {
    Screen* open = openScreen();
    if (open == nullptr) return;
    for (const char* side : {"player", "enemy"})
      if (open->bar(side)) open->bar(side)->fade("out");
    bringIn(*open, "enemy", bothKo, [] { showPanel("enemy"); });
    // Only the own entrance leads to the resume request; the enemy's just shows its panel.
    bringIn(*open, "player", bothKo, [bothKo] { ownEntered(bothKo); });
  });
}

// Only the own evo enters here; the opponent's slot and sprite are left as they are. Unlike the
// trainer entrance it starts without the 200 ms delay.
void wildEntrance(Screen& screen, bool bothKo) {
  if (!screen.watched) hooks::callSlot(battle_slots::slots().commands.normalizeRun);
  screen.playerBar->showReady();
  screen.playerBar->fade("out");
  bringIn(screen, "player", bothKo, [bothKo] { ownEntered(bothKo); });
}

}  // namespace

void initDuel(const Json& push) {
  Screen* screen = openScreen();
  if (screen == nullptr || !screen->playerBar) return;
  const auto slots = duel_codec::initEvos(push);
  const bool bothKo = json::getBool(push, "bothKo");
  if (!takeSlot(*screen, screen->view.playerActorId, slots)) return;
  // `at` cannot throw here, because takeSlot has just found this position.
  screen->playerBar->uncover(static_cast<int>(slots.at(screen->view.playerActorId)));
  // makeBars gives a bar only to a trainer, so a missing enemy bar means a wild opponent.
  if (!screen->enemyBar) return wildEntrance(*screen, bothKo);
  if (!takeSlot(*screen, screen->view.opponentActorId, slots)) return;
  screen->enemyBar->uncover(static_cast<int>(slots.at(screen->view.opponentActorId)));
  trainerEntrance(*screen, bothKo);
}

void firstEvoReady(std::string_view side) {
  Screen* screen = openScreen();
  if (screen == nullptr) return;
  if (const std::unique_ptr<monBar>& bar = screen->bar(side == "player" ? "player" : "enemy"))
    bar->showReady();
}

void updateSwapTimer(double max, double current) {
  Screen* screen = openScreen();
  if (screen == nullptr) return;
  for (const char* side : {"player", "enemy"})
    if (screen->bar(side)) screen->bar(side)->updateSwapTimerBar(max, current);
}

void showOwnStats(std::function<void()> callback) {
  hooks::callSlot(panels().fade, "player", "in");
  hooks::callSlot(panels().refresh, "player");
  hooks::callSlot(panels().directFill, "player");
  // One named timer serves all calls: a second call within 200 ms cancels the first, whose
  // callback then never runs.
  platform::TimerHandle& timer = data().timers.named[fadeInStatsTimer];
  timer.cancel();
  timer = platform::timer::performWithDelay(statsCallbackMs, [callback = std::move(callback)](const auto&) {
    if (openScreen() == nullptr) return;
    // A callback replaces the refresh of the effect icons; it does not come on top of it.
    if (callback) return callback();
    for (const char* side : {"player", "enemy"}) hooks::callSlot(panels().refreshIcons, side);
  });
}

// The enemy's sprite is built anew on every call. The own one must already exist, and without it
// neither sprite nor panel is shown.
void showActiveEvo(std::string_view side) {
  Screen* screen = openScreen();
  if (screen == nullptr || screen->view.userOfSide(side) == nullptr) return;
  std::unique_ptr<vivo>& sprite = screen->sprite(side);
  if (side == "enemy") {
    if (sprite) sprite->remove();
    sprite = makeSprite(*screen, "enemy");
    sprite->fade("in");
  }
  if (!sprite) return;
  if (platform::Image* image = sprite->image.get()) image->alpha = 1;
  // resumeIfReady acknowledges a step only while both sprites are active, so an evo shown without
  // an entrance has to be marked here.
  sprite->active = true;
  showPanel(side);
}

// The side must have a user in the duel, which is read unchecked. Without `slot` the record's
// active index is used, so a new index must be stored before the call.
std::unique_ptr<vivo> makeSprite(Screen& screen, std::string_view side, std::optional<int> slot) {
  const Json* user = screen.view.userOfSide(side);
  platform::Group* group =
      (side == "player" ? screen.layers.playerEvoGroup : screen.layers.enemyEvoGroup).get();
  std::unique_ptr<vivo> made =
      vivo::create({.trainer = std::string(side),
                    .num = slot.value_or(static_cast<int>(json::getInt(*user, "activeMonIndex"))),
                    .party = json::getArray(*user, "party")},
                   group);
  // The attacks get a plain pointer while the caller owns the sprite, so every new sprite has to
  // be announced here to replace the earlier one.
  hooks::callSlot(battle_slots::slots().attacks.evoSprite, side, made.get());
  return made;
}

// A wild opponent is skipped and its bar stays null; initDuel and the knock-outs depend on that.
void makeBars(Screen& screen) {
  for (const char* side : {"player", "enemy"}) {
    const Json* user = screen.view.userOfSide(side);
    if (user == nullptr || (side == std::string_view("enemy") && !DuelView::isTrainer(*user))) continue;
    platform::Group* parent =
        (side == std::string_view("player") ? screen.layers.playerStatsGroup : screen.layers.enemyStatsGroup)
            .get();
    const Json* party = json::find(*user, "party");
    screen.bar(side) = monBar::create(
        {.name = json::getString(*user, "name"), .party = party, .trainer = side, .anchorX = 0.5}, parent);
  }
}

}  // namespace battle
