// Knock-outs: the fallen evos fade, then the duel goes on with a pick (or
// the character's replacement) or ends; and the knock-outs between steps.
#include <memory>
#include <string>

#include "data/data.h"
#include "module/net/client.h"
#include "module/sound/music.h"
#include "scene/battle/attacks/attacks.h"
#include "scene/battle/battle.h"
#include "scene/battle/battle_state.h"
#include "scene/battle/battle_steps.h"
#include "scene/battle/buttons/buttons.h"
#include "scene/battle/duel_codec.h"
#include "scene/battle/duel_requests.h"
#include "scene/battle/stats/stats.h"

namespace battle_steps {
namespace {

using battle::openScreen;
using battle::Screen;

struct Fallen {
  bool own = false;
  bool foe = false;
};

// After the foe's bar has faded in, a character opponent brings its next evo.
void botSwapWhenBarIn(const std::string& defeated) {
  Screen* screen = openScreen();
  if (screen == nullptr || !screen->enemyBar) return;
  const Json* foe = screen->view.opponent();
  const std::string type = foe != nullptr ? json::getString(*foe, "type") : "";
  const bool character = type == "npc" || type == "duelist";
  screen->enemyBar->fade("in", [send = character && defeated.empty() && !screen->watched] {
    if (send && openScreen() != nullptr) client::send(duel_requests::onBotSwap());
  });
}

void ownPick() {
  const Screen* screen = openScreen();
  if (screen != nullptr && !screen->watched) buttons::fadeKoSwap("in");
}

void won(const std::string& defeated, const Json& result) {
  music::play("wildWin");
  battle::preFinish(defeated, result);
}

// Called with at least one side fallen, so the last branch means the own evo alone. An empty
// `defeated` means that the duel goes on.
void onKnockOut(Fallen fallen, const std::string& defeated, const Json& result) {
  Screen* screen = openScreen();
  if (screen == nullptr) return;
  // Comes before the pick is offered, so that the commands and the pick do not show together.
  hideCommands();
  // Turned into text to compare with checkDefeat's answer. "drawn" equals neither id, so it counts
  // only where `defeated` is tested for being empty.
  const std::string own = std::to_string(screen->view.playerActorId);
  const std::string foe = std::to_string(screen->view.opponentActorId);
  if (fallen.own && fallen.foe) {
    if (!defeated.empty())
      won(defeated, result);
    else
      ownPick();
    if (!screen->view.wild()) {
      if (screen->playerBar) screen->playerBar->fade("in");
      botSwapWhenBarIn(defeated);
    }
  } else if (fallen.foe) {
    if (defeated == foe) {
      won(defeated, result);
      if (stats* shown = panel("player")) shown->fade("out");
    }
    // Also runs when the duel is decided: the bar still fades in, but no swap is requested.
    if (!screen->view.wild()) botSwapWhenBarIn(defeated);
  } else {
    if (screen->playerBar) screen->playerBar->fade("in");
    if (defeated == own)
      battle::preFinish(own, result);
    else
      ownPick();
  }
}

// Without a sprite `then` runs at once, so a missing evo cannot hold up the duel.
void fadeOut(vivo* sprite, std::function<void()> then) {
  if (sprite != nullptr) return sprite->fade("out", std::move(then));
  if (then) then();
}

}  // namespace

// With the own actor 1 and the opponent 2, a mark for 2 alone gives "2", marks for both give
// "drawn", and none gives an empty string.
std::string checkDefeat(const Json& result) {
  const Screen* screen = openScreen();
  const Json* defeat = json::find(result, "playerDefeat");
  if (screen == nullptr || defeat == nullptr) return "";
  const bool own = duel_codec::marked(*defeat, screen->view.playerActorId);
  const bool foe = duel_codec::marked(*defeat, screen->view.opponentActorId);
  if (own && foe) return "drawn";
  if (own) return std::to_string(screen->view.playerActorId);
  return foe ? std::to_string(screen->view.opponentActorId) : "";
}

void checkKnockOut(const Json& result, std::function<void()> continuation,
                   std::function<void()> afterKnockOut) {
  Screen* screen = openScreen();
  const Json* defeat = json::find(result, "monDefeat");
  // The screen is tested first in each flag, so without one both are false and the continuation
  // runs as if nobody had fallen.
  const Fallen fallen{.own = screen != nullptr && defeat != nullptr &&
                             duel_codec::marked(*defeat, screen->view.playerActorId),
                      .foe = screen != nullptr && defeat != nullptr &&
                             duel_codec::marked(*defeat, screen->view.opponentActorId)};
  if (!fallen.own && !fallen.foe) {
    if (continuation) continuation();
    return;
  }
  // Runs after a fade, so it holds copies: `defeat` points into the caller's result, which may be
  // gone by then. Exactly one of `continuation` and this path is taken.
  const auto knockedOut = [fallen, result, afterKnockOut = std::move(afterKnockOut)] {
    if (openScreen() == nullptr) return;
    onKnockOut(fallen, checkDefeat(result), result);
    if (afterKnockOut) afterKnockOut();
  };
  if (fallen.own) {
    if (stats* shown = panel("player")) shown->fade("out");
    hideCommands();
  }
  if (fallen.foe)
    if (stats* shown = panel("enemy")) shown->fade("out");
  if (fallen.own && fallen.foe) {
    // Both sprites fade at the same time, but only the enemy's carries the callback; given to
    // both, the knock-out would be handled twice.
    fadeOut(screen->playerVivo.get(), {});
    return fadeOut(screen->enemyVivo.get(), knockedOut);
  }
  fadeOut((fallen.own ? screen->playerVivo : screen->enemyVivo).get(), knockedOut);
}

// Needs an open screen, which is read unchecked. Poison and infestation damage is played position
// by position, and the knock-out check hangs on the last position alone, so that it runs once.
void koInLoop(const Json& result) {
  Screen* screen = openScreen();
  const Json reasons = json::getObject(result, "koReason");
  const auto check = [result] {
    if (openScreen() != nullptr) checkKnockOut(result, resumeIfReady, stepEnded);
  };
  const Json& users = json::getArray(screen->view.duel, "user");
  const int count = static_cast<int>(users.size());
  if (count == 0) return check();
  for (int position = 1; position <= count; ++position) {
    const Json* reason = duel_codec::atPosition(reasons, position);
    const std::string kind = reason != nullptr ? json::getString(*reason, "reason") : "";
    const bool last = position == count;
    // A last position without such damage still has to start the check, or the step would never
    // end.
    if (kind != "poison" && kind != "infest") {
      if (last) check();
      continue;
    }
    attacks::poisonDamage(
        {.userIndex = position, .power = json::find(*reason, "dmg") ? (*reason)["dmg"] : Json(0)});
    Json* user = screen->view.user(position);
    // Set to zero before the bar is filled, whatever the damage shown.
    if (Json* evo = user != nullptr ? DuelView::activeEvo(*user) : nullptr) (*evo)["hp_left"] = 0;
    stats* shown = panel(screen->view.sideOf(position));
    if (shown != nullptr)
      shown->fill({.fillBar = "hp"}, last ? std::function<void()>(check) : nullptr);
    else if (last)
      check();
  }
}

}  // namespace battle_steps
