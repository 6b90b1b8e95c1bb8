// The battle module: the one screen, its opening and its close.
#include "scene/battle/battle.h"

#include <memory>
#include <utility>

#include "data/data.h"
#include "module/hooks.h"
#include "module/net/client.h"
#include "module/sound/music.h"
#include "platform/console.h"
#include "platform/transition.h"
#include "scene/battle/attacks/attacks.h"
#include "scene/battle/battle_emotes.h"
#include "scene/battle/battle_slots.h"
#include "scene/battle/battle_spectate.h"
#include "scene/battle/battle_state.h"
#include "scene/battle/battle_steps.h"
#include "scene/battle/battle_sway.h"
#include "scene/battle/buttons/buttons.h"
#include "scene/battle/catchScreen.h"
#include "scene/battle/duel_codec.h"
#include "scene/battle/duel_requests.h"
#include "scene/battle/stats/battle_panels.h"
#include "scene/world/actor/actor.h"
#include "scene/world/actor/actor_registry.h"
#include "scene/world/map/map_manager.h"
#include "scene/world/script/script_overlays.h"

namespace battle {
namespace {

// Owns the one battle screen and runs its life: opening, passing pushes on to the slots, the
// result step and the close. openNewScreen always closes the previous screen before making the
// next. There are two ways out: finish fades the picture and may tell the server, while close
// drops everything at once for a successor. Both take the Screen out of the module before tearing
// it down, so from then on openScreen returns null. Pointers returned by the accessors at the end
// are therefore good only while that screen is open.
constexpr double closingFadeMs = 200;
constexpr double preFinishMs = 500;

battle_slots::Slots& parts() {
  return battle_slots::slots();
}

// The screen of the running battle, and whether the last one still fading
// out is to do its fade end's work (a new screen takes that over).
struct Module {
  // Null means no battle is open.
  std::unique_ptr<Screen> open;
  // Shared with the fade's end callback: close sets it to false through this pointer, and the
  // callback reads it when the fade is over.
  std::shared_ptr<bool> closingCurrent;
};

Module& module() {
  static Module instance;
  return instance;
}

void setBlackFront(double alpha) {
  const std::shared_ptr<map_manager> manager = data().mapManager;
  if (platform::Rect* cover = manager ? manager->blackFront.get() : nullptr) cover->alpha = alpha;
}

Json fieldOr(const Json& record, std::string_view key) {
  const Json* value = json::find(record, key);
  return value != nullptr ? *value : Json();
}

// A league duel against another player hides the attackable mark over that
// player's avatar in the world.
void hideAttackableIcon(const DuelView& view) {
  const Json* opponent = view.opponent();
  if (!json::getBool(view.duel, "duelLeague") || opponent == nullptr || !DuelView::isTrainer(*opponent))
    return;
  const Json* userId = json::find(*opponent, "userId");
  const auto key = userId != nullptr ? json::asString(*userId) : std::nullopt;
  // A missing userId is mapped to end(), so the check below covers both that and a player who is
  // not in the world.
  const auto found = key ? data().actors.multiplayer.find(*key) : data().actors.multiplayer.end();
  if (found == data().actors.multiplayer.end()) return;
  const actor* avatar = actor_registry::of(found->second.player);
  platform::Image* icon =
      avatar != nullptr && avatar->overhead ? avatar->overhead->attackableIcon.get() : nullptr;
  if (icon != nullptr) icon->isVisible = false;
}

// Must run while the Screen still exists: the attack slots hold a pointer to its view until their
// remove is called. Pending steps are cancelled first so that none fires on parts already gone. It
// also has to cope with a screen whose layers were never built, as when startUp gives up early,
// hence the null checks.
void removeParts(Screen& screen) {
  battle_slots::Slots& slots = parts();
  battle_screen::Layers& layers = screen.layers;
  if (layers.touchBlocker) layers.touchBlocker->remove();
  battle_steps::cancelPending();
  hooks::callSlot(slots.attacks.clearEnvironment);
  hooks::callSlot(slots.attacks.stop);
  hooks::callSlot(slots.attacks.remove);
  hooks::callSlot(slots.commands.clearCatchCooldown);
  data().spectatorLeaveSent = false;
  hooks::callSlot(slots.emotes.remove);
  // A watched battle skips the removal of the command menu.
  if (!screen.watched) hooks::callSlot(slots.commands.remove);
  layers.frameBox.reset();
  layers.spectatorNames.clear();
  if (platform::Group* emotes = layers.emoteGroup.get()) emotes->removeSelf();
  for (const char* side : {"player", "enemy"}) {
    hooks::callSlot(slots.panels.remove, side);
    if (screen.sprite(side)) screen.sprite(side)->remove();
    if (screen.bar(side)) screen.bar(side)->remove();
  }
}

void freeWatcher() {
  Data& d = data();
  d.spectator = false;
  // While the zoom overlay is shown, the player stays stopped and the head-up display is not faded
  // in; only the spectator flag is cleared.
  if (script_overlays::zoomShown()) return;
  if (actor* player = actor_registry::player()) player->stop = false;
  if (d.headUpDisplay) d.headUpDisplay->fade("in");
}

// The main group fades out and goes. At the end an own duel asks the server
// to end it, unless told not to; a watcher is let go. A screen opened in
// the meantime keeps both from happening.
void fadeOut(platform::Handle<platform::Group> main, bool watched, bool sends) {
  auto current = std::make_shared<bool>(true);
  module().closingCurrent = current;
  const auto end = [main, watched, sends, current] {
    // The group is removed before the flag is looked at, so a replaced screen's picture still goes
    // away and only the follow-up is dropped.
    if (platform::Group* group = main.get()) group->removeSelf();
    if (!*current) return;
    if (watched) return freeWatcher();
    if (sends) client::send(duel_requests::continueAfterDuel());
  };
  // Without a main group there is nothing to fade, so the end work runs at once rather than being
  // lost.
  if (main.get() == nullptr) return end();
  platform::transition::to(main.get(), {.time = closingFadeMs, .alpha = 0, .onComplete = end});
}

void localMapMusic() {
  const Json place = json::getObject(data().playerData, "localization");
  const Json* map = json::find(place, "map_id");
  const auto id = map != nullptr ? json::asInteger(*map) : std::nullopt;
  // Without an integer map id the music is left as it is.
  if (id) music::musicChange(*id, {.isBattle = true});
}

}  // namespace

// ---- the screen's operations for the pushes ----
void Screen::duelSync(const Json& push) {
  hooks::callSlot(parts().steps.duelSync, push);
}
void Screen::action(const Json& resultTable) {
  hooks::callSlot(parts().steps.action, resultTable);
}
void Screen::userLeft(const std::string& name, const Json& resultTable) {
  hooks::callSlot(parts().steps.userLeft, name, resultTable);
}
void Screen::updateSwapTimer(double max, double current) {
  // The qualifier selects the free function; without it the name would find this member and call
  // itself forever.
  battle::updateSwapTimer(max, current);
}
void Screen::finish() {
  // Qualified for the same reason as updateSwapTimer.
  battle::finish();
}
void Screen::updateCatchChance(const Json& push) {
  hooks::callSlot(parts().steps.updateCatchChance, push);
}
void Screen::setCatchCooldown(const Json& push) {
  hooks::callSlot(parts().steps.setCatchCooldown, push);
}
void Screen::updateSpectators() {
  hooks::callSlot(parts().steps.updateSpectators);
}
void Screen::spectatorEmote(const Json& emojiNum, const std::string& userName, const Json& userId) {
  hooks::callSlot(parts().steps.spectatorEmote, emojiNum, userName, userId);
}
bool Screen::autoSwapButtonRemove() {
  const auto& slot = parts().commands.autoSwapButtonRemove;
  // An empty slot answers false, as if no button had been removed.
  return slot ? slot() : false;
}
void Screen::fadeOutRun() {
  hooks::callSlot(parts().commands.fadeOutRun);
}
void Screen::checkFadeIn() {
  hooks::callSlot(parts().commands.checkFadeIn);
}

// The module keeps ownership. Callbacks that run later should ask again instead of keeping the
// pointer, as preFinish does.
Screen* openScreen() {
  return module().open.get();
}

void install() {
  screen_slots::Battle& slots = screen_slots::slots().battle;
  slots.startUp = startUp;
  // The inner slot is looked up when called, so it may be filled after this line, by one of the
  // installs below.
  slots.spectatorJoin = [] { hooks::callSlot(parts().steps.spectatorJoin); };
  slots.initDuel = initDuel;
  slots.firstEvoReady = firstEvoReady;
  slots.battle = []() -> screen_slots::BattleScreen* { return openScreen(); };
  slots.buttons = []() -> screen_slots::CommandMenu* { return openScreen(); };
  // Passing true keeps the fade's end from sending the request to continue after the duel.
  hooks::slots().world.finishBattle = [] { finish(true); };
  battle_panels::install();
  battle_steps::install();
  battle_spectate::install();
  battle_emotes::install();
  catchScreen::install();
  buttons::install();
  attacks::install();
}

Screen& openNewScreen(bool watched) {
  // Closing comes first because it also calls off the end work of a screen still fading; otherwise
  // that work could clear the spectator flag set on the next line.
  close();
  data().spectator = watched;
  Module& m = module();
  m.open = std::make_unique<Screen>(DuelView::fromPlayerData());
  m.open->watched = watched;
  return *m.open;
}

void startUp() {
  Screen& screen = openNewScreen(false);
  // Without the player's side nothing can be built. The black cover is lifted before finishing, or
  // the world would stay hidden behind it.
  if (screen.view.player() == nullptr) {
    platform::console::print("Duel start without the player's own side: the battle closes");
    setBlackFront(0);
    return finish();
  }
  screen.layers = battle_screen::buildBattleScreen(screen.view, false);
  // The layers have to exist by now, since setUp copies their groups. The view's address stays
  // valid when finish moves the unique_ptr, because the Screen itself does not move.
  hooks::callSlot(parts().attacks.setUp, screen.layers, screen.view);
  makeBars(screen);
  screen.playerBar->fade("in");
  const Json* opponent = screen.view.opponent();
  // An opponent with a bar is introduced by fading that in; one without a bar has its evo shown
  // straight away.
  if (screen.enemyBar) {
    screen.enemyBar->fade("in");
  } else if (opponent != nullptr) {
    showActiveEvo("enemy");
  }
  // The cover goes only once the screen is built, so the player does not see it half assembled.
  setBlackFront(0);
  hooks::callSlot(parts().commands.initSwap);
  hideAttackableIcon(screen.view);
}

// Waits 500 ms, then opens the result with the player's own share of the leveling data; the battle
// ends when the result calls back. Watchers get no result.
void preFinish(const std::string& defeated, const Json& resultTable) {
  Screen* screen = openScreen();
  if (screen == nullptr || screen->watched) return;
  screen->preFinishDelay =
      platform::timer::performWithDelay(preFinishMs, [defeated, resultTable](const auto&) {
        // The screen is fetched again because the one from the call may have closed during the
        // delay.
        const Screen* open = openScreen();
        const Json* leveling = json::find(resultTable, "leveling");
        // With no leveling data or no result step to show it, the battle finishes directly.
        if (open == nullptr || leveling == nullptr || !parts().steps.openResult) return finish();
        const Json* own = duel_codec::atPosition(*leveling, open->view.playerActorId);
        parts().steps.openResult({.playerDefeat = defeated,
                                  .updateData = own != nullptr ? *own : Json(),
                                  .duelMoney = fieldOr(resultTable, "duelMoney"),
                                  .callback = [] { finish(); }});
      });
}

void finish(bool noSend) {
  Module& m = module();
  if (!m.open) return;
  // Emptying the module first makes a second finish during the teardown return at the check above.
  const std::unique_ptr<Screen> screen = std::move(m.open);
  localMapMusic();
  battle_sway::cancel();
  removeParts(*screen);
  data().battleNow = false;
  if (!screen->watched) music::setSoundVolume();
  screen->layers.spectatorCounter.reset();
  // The main group outlives the Screen, which is destroyed on return; the fade keeps its own
  // handle to it.
  fadeOut(screen->layers.root(), screen->watched, !noSend);
}

void swayCamera() {
  Screen* screen = openScreen();
  platform::Group* camera = screen != nullptr ? screen->layers.cameraGroup.get() : nullptr;
  if (camera != nullptr) battle_sway::start(*camera, screen->watched);
}

// Unlike finish it has no fade, no music change and no message to the server, and it leaves
// battleNow alone.
void close() {
  Module& m = module();
  // Done before the check for an open screen, because a finished battle may still be fading when
  // none is open.
  if (m.closingCurrent) *m.closingCurrent = false;
  m.closingCurrent.reset();
  const std::unique_ptr<Screen> screen = std::move(m.open);
  if (!screen) return;
  battle_sway::cancel();
  removeParts(*screen);
  screen->layers.spectatorCounter.reset();
  if (platform::Group* root = screen->layers.root()) root->removeSelf();
}

// Points into the open Screen and is null between battles.
DuelView* duelView() {
  Screen* screen = openScreen();
  return screen != nullptr ? &screen->view : nullptr;
}

const battle_screen::Layers* layers() {
  const Screen* screen = openScreen();
  return screen != nullptr ? &screen->layers : nullptr;
}

// Null covers both cases, no open battle and no sprite on that side.
vivo* evoSprite(std::string_view side) {
  Screen* screen = openScreen();
  return screen != nullptr ? screen->sprite(side).get() : nullptr;
}

monBar* trainerBar(std::string_view side) {
  Screen* screen = openScreen();
  return screen != nullptr ? screen->bar(side).get() : nullptr;
}

}  // namespace battle
