// A swap result: the side's evo leaves through the portal (unless it fell),
// the trainer bar shows the party, and the incoming evo enters with its
// panel, or, forced, the side's trainer picks.
#include <string>

#include "data/data.h"
#include "scene/battle/attacks/attacks.h"
#include "scene/battle/battle_state.h"
#include "scene/battle/battle_steps.h"
#include "scene/battle/buttons/buttons.h"
#include "scene/battle/stats/stats.h"

namespace battle_steps {
namespace {

using battle::openScreen;
using battle::Screen;

// A swap is played as an exit followed by an entrance. playSwap finds the side, ownSwap or foeSwap
// sends a visible sprite through the portal, and entrance then brings in the new evo while a timer
// updates the record and the panel beside it. The later callbacks ask for the open screen again,
// since it may have closed in between. The step is ended by stepEnded where a trainer has to pick,
// and otherwise through resumeIfReady once the sprite has entered.
constexpr double panelDelayMs = 300;
constexpr pixel_font_box::Rgb sunGold{1, 0.87, 0.13};

// Named per side, so that two swaps of one step keep their own.
std::string panelTimerName(std::string_view side) {
  return "fadeInStats " + std::string(side);
}

Json* sideUser(Screen& screen, std::string_view side) {
  return screen.view.user(side == "player" ? screen.view.playerActorId : screen.view.opponentActorId);
}

// The index is set before activeEvo is asked, so that `hp_left` and `enLeft` land on the incoming
// evo and not on the one leaving. A key the order doesn't give keeps the value the party already
// has.
void takeIncoming(Screen& screen, std::string_view side, const SwapOrder& order) {
  Json* user = sideUser(screen, side);
  if (user == nullptr) return;
  (*user)["activeMonIndex"] = order.index;
  Json* evo = DuelView::activeEvo(*user);
  if (evo == nullptr || !order.incoming.is_object()) return;
  for (const char* key : {"hp_left", "enLeft"})
    if (const Json* value = json::find(order.incoming, key)) (*evo)[key] = *value;
}

void showIncomingPanel(std::string_view side) {
  if (stats* shown = panel(side)) {
    shown->fade("in");
    shown->refresh();
    shown->fill();
  }
}

// The sun raises the incoming evo's HP maximum, shown in gold.
void sunBoosted(std::string_view side, const Json& sunBoost) {
  // The evo is looked up once for the whole list, so with two records both write to the same evo
  // and the later `hpMax` stands. `userIndex` goes to hpBoost alone; the side decides whose record
  // and panel change.
  Screen* screen = openScreen();
  Json* user = screen != nullptr ? sideUser(*screen, side) : nullptr;
  Json* evo = user != nullptr ? DuelView::activeEvo(*user) : nullptr;
  for (const Json& record : json::asList(sunBoost)) {
    attacks::hpBoost({.userIndex = static_cast<int>(json::getInt(record, "userIndex")),
                      .power = json::find(record, "power") ? record["power"] : Json(0)});
    if (evo != nullptr) {
      (*evo)["hpMax"] = json::find(record, "hpMax") ? record["hpMax"] : Json();
      (*evo)["sunHpGained"] = true;
    }
    if (stats* shown = panel(side)) {
      shown->refresh();
      shown->hpClr = sunGold;
      shown->directFill();
    }
  }
}

void entrance(std::string_view sideName, const SwapOrder& order) {
  Screen* screen = openScreen();
  if (screen == nullptr) return;
  const std::string side(sideName);
  if (screen->bar(side)) screen->bar(side)->fade("out");
  // A panel step still pending for this side is cancelled first; otherwise an older order could
  // fire later and put its own slot back as the active one.
  platform::TimerHandle& timer = data().timers.named[panelTimerName(side)];
  timer.cancel();
  // The side is captured as a string and the order as a copy, because the callback runs 300 ms
  // later, when the caller's arguments may be gone.
  timer = platform::timer::performWithDelay(panelDelayMs, [side, order](const auto&) {
    if (Screen* open = openScreen()) {
      takeIncoming(*open, side, order);
      showIncomingPanel(side);
    }
  });
  const auto entered = [side, sunBoost = order.sunBoost] {
    sunBoosted(side, sunBoost);
    resumeIfReady();
  };
  std::unique_ptr<vivo>& sprite = screen->sprite(side);
  if (sprite) return sprite->swapQuick(order.index, entered);
  // Without a sprite the record must change at once, since makeSprite builds from the side's
  // active evo. The timer later writes the same index and values again, which changes nothing.
  takeIncoming(*screen, side, order);
  sprite = battle::makeSprite(*screen, side);
  sprite->portalShow(entered);
}

// A missing panel, one without a group and one at alpha 0 all count as hidden. ownSwap takes that
// as a sign that no evo is left to send out and goes straight to the entrance.
bool panelShown(std::string_view side) {
  const stats* shown = panel(side);
  return shown != nullptr && shown->group && shown->group->alpha > 0;
}

// Needs the own trainer bar, which playSwap checks before it calls. The bar is uncovered at the
// slot only when the order isn't forced, as a forced one leaves the choice open.
void ownSwap(Screen& screen, const SwapOrder& order) {
  if (!order.forced) screen.playerBar->uncover(order.index);
  if (!panelShown("player") || !screen.playerVivo) return entrance("player", order);
  panel("player")->fade("out");
  screen.playerBar->fade("in");
  screen.playerVivo->portalHide([order] {
    Screen* open = openScreen();
    if (open == nullptr) return;
    if (!order.forced) return entrance("player", order);
    if (!open->watched) buttons::fadeKoSwap("in");
    // No entrance follows a forced exit, so the step is ended here; without this the waiting steps
    // would never start.
    stepEnded();
  });
}

// A forced order splits by the foe's type: for "human" the step ends after the exit, while for
// "npc" the bar uncovers the slot once it has faded in and the entrance follows. With slot 3
// forced on an npc, slot 3 is uncovered and then enters; on a human nothing enters yet.
void foeSwap(Screen& screen, const SwapOrder& order) {
  monBar* bar = screen.enemyBar.get();
  const Json* foe = screen.view.opponent();
  const std::string type = foe != nullptr ? json::getString(*foe, "type") : "";
  if (bar != nullptr && !order.forced) bar->uncover(order.index);
  if (stats* shown = panel("enemy")) shown->fade("out");
  if (bar != nullptr && order.forced)
    bar->fade("in", [type, order] {
      Screen* open = openScreen();
      if (open != nullptr && open->enemyBar && type == "npc") open->enemyBar->uncover(order.index);
    });
  vivo* sprite = screen.enemyVivo.get();
  // With no visible sprite there is nothing to hide, so the entrance runs at once, even for a
  // forced order of a human foe.
  if (sprite == nullptr || !sprite->group || sprite->group->alpha <= 0) return entrance("enemy", order);
  sprite->portalHide([order, type] {
    if (openScreen() == nullptr) return;
    if (order.forced && type == "human") return stepEnded();
    entrance("enemy", order);
  });
}

}  // namespace

void cancelPending() {
  for (const char* side : {"player", "enemy"}) data().timers.named[panelTimerName(side)].cancel();
}

void playSwap(const SwapOrder& order) {
  Screen* screen = openScreen();
  if (screen == nullptr) return;
  const bool own = screen->view.sideOf(order.source) == "player";
  if (own && !screen->watched) {
    buttons::autoSwapButtonRemove();
    buttons::cleanAtkButtons();
  }
  // A side without a trainer bar skips the portal exit, and entrance exchanges the evo in place.
  if (own && screen->playerBar) return ownSwap(*screen, order);
  if (own) return entrance("player", order);
  foeSwap(*screen, order);
}

}  // namespace battle_steps
