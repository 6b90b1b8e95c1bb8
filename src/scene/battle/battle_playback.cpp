// The playback of one duel step by its kind, one step after another, and
// the resume check that acknowledges a played step.
#include <memory>
#include <utility>

#include "data/data.h"
#include "menu/levelup/levelup.h"
#include "module/hooks.h"
#include "module/net/client.h"
#include "module/sound/music.h"
#include "module/textbox/textboxManager.h"
#include "platform/console.h"
#include "platform/utf8.h"
#include "scene/battle/attacks/attacks.h"
#include "scene/battle/battle.h"
#include "scene/battle/battleTexts.h"
#include "scene/battle/battle_slots.h"
#include "scene/battle/battle_state.h"
#include "scene/battle/battle_steps.h"
#include "scene/battle/buttons/buttons.h"
#include "scene/battle/duel_codec.h"
#include "scene/battle/duel_requests.h"
#include "scene/battle/stats/battle_panels.h"
#include "scene/battle/stats/stats.h"

namespace battle_steps {
namespace {

using battle::openScreen;
using battle::Screen;

constexpr double runHideMs = 375;
constexpr double firstPickRunMs = 600;
constexpr double giveUpHideMs = 750;
constexpr double emoteShift = 0.33;

const char* const sides[] = {"player", "enemy"};

bool ownDuel() {
  const Screen* screen = openScreen();
  return screen != nullptr && !screen->watched;
}

// Reads the open screen unchecked, so it may be called only while one is open.
std::string sideAt(const Json& result, std::string_view key) {
  return openScreen()->view.sideOf(static_cast<int>(json::getInt(result, key)));
}

// A name missing in the player's language falls back to EN-US. An attack missing from the
// catalogue gives an empty text.
std::string attackName(const Json& result) {
  const Json* attack = json::find(data().attackCatalog, std::to_string(json::getInt(result, "attackId")));
  const Json names = attack != nullptr ? json::getObject(*attack, "attack_name") : Json::object();
  std::string name = json::getString(names, data().playerLanguage());
  if (name.empty()) name = json::getString(names, "EN-US");
  return platform::utf8::upper(name);
}

// Each side's active evo and field take the attack result's values at its position.
void takeUsers(Screen& screen, const Json& result) {
  const Json* users = json::find(result, "user");
  if (users == nullptr) return;
  for (const char* side : sides) {
    const int position =
        side == std::string_view("player") ? screen.view.playerActorId : screen.view.opponentActorId;
    const Json* values = duel_codec::atPosition(*users, position);
    Json* user = screen.view.user(position);
    Json* evo = user != nullptr ? DuelView::activeEvo(*user) : nullptr;
    if (values == nullptr || evo == nullptr) continue;
    for (const char* key : {"hp_left", "enLeft", "effect", "boost"})
      if (const Json* value = json::find(*values, key)) (*evo)[key] = *value;
    // The field is stored with the user, not the evo, so it stays when the active evo changes.
    if (const Json* field = json::find(*values, "field")) (*user)["field"] = *field;
  }
}

bool ownTrapped(const Screen& screen) {
  const Json* user = screen.view.player();
  const Json* evo = user != nullptr ? DuelView::activeEvo(*user) : nullptr;
  return evo != nullptr && json::has(json::getObject(*evo, "effect"), "trapped");
}

// Both HP bars move together; `done` once both rest.
void fillHpBars(std::function<void()> done) {
  // Shared, because each bar gets its own copy of the callback and all copies must count down the
  // same number.
  auto left = std::make_shared<int>(0);
  auto finished = [left, done = std::move(done)] {
    if (--*left == 0 && done) done();
  };
  // Counted before the first fill starts: if a bar finished at once, counting along the way would
  // reach zero too early and run `done` twice.
  for (const char* side : sides)
    if (panel(side) != nullptr) ++*left;
  if (*left == 0) return finished();
  for (const char* side : sides)
    if (stats* shown = panel(side)) shown->fill({.fillBar = "hp"}, finished);
}

void afterAttack(const Json& result) {
  if (openScreen() == nullptr) return;
  for (const char* side : sides) hooks::callSlot(battle_slots::slots().panels.refreshIcons, side);
  fillHpBars([result] {
    if (openScreen() == nullptr) return;
    // Without a forced withdrawal the knock-out check ends the step, through resumeIfReady when
    // nobody fell, else through stepEnded after the knock-out.
    if (!json::getBool(result, "withdrawSuccess")) return checkKnockOut(result, resumeIfReady, stepEnded);
    const int forced = static_cast<int>(json::getInt(result, "withdrawActorId"));
    if (openScreen()->view.sideOf(forced) == "player") hideCommands();
    playSwap({.source = forced, .index = static_cast<int>(json::getInt(result, "withdraw")), .forced = true});
    // Without continuations, so this check neither acknowledges nor ends the step itself.
    checkKnockOut(result, {}, {});
  });
}

void playAttack(Screen& screen, const Json& result) {
  const std::string attacker = sideAt(result, "source");
  const std::string target = sideAt(result, "target");
  if (stats* shown = panel(attacker)) shown->displayAttack(attackName(result));
  if (const Json* environment = json::find(result, "environment"))
    screen.view.duel["environment"] = *environment;
  // The record takes the new values before the animation starts. The energy bar fills right away,
  // while the HP bars wait for afterAttack.
  takeUsers(screen, result);
  // Reads the effects that takeUsers has just stored, so it must come after it.
  if (!screen.watched && ownTrapped(screen)) buttons::checkTrapped("on");
  if (stats* shown = panel(attacker)) shown->fill({.fillBar = "en"});
  attacks::call({.attacker = attacker,
                 .target = target,
                 .requestData = result,
                 .playerMon = screen.playerVivo.get(),
                 .enemyMon = screen.enemyVivo.get(),
                 .playerStats = panel("player"),
                 .enemyStats = panel("enemy"),
                 .cameraGroup = screen.layers.cameraGroup},
                [result] { afterAttack(result); });
}

SwapOrder swapOf(const Json& result) {
  // The incoming evo is looked up under the source's position in the result itself; without an
  // entry it stays a null value.
  const Json* incoming = duel_codec::atPosition(result, json::getInt(result, "source"));
  return {.source = static_cast<int>(json::getInt(result, "source")),
          .index = static_cast<int>(json::getInt(result, "index")),
          .incoming = incoming != nullptr ? *incoming : Json(),
          .sunBoost = json::getArray(result, "sunBoost")};
}

std::string itemName(long long itemId) {
  const Json* item = json::find(data().itemCatalog, std::to_string(itemId));
  return item != nullptr ? json::getString(*item, "item_name") : "";
}

std::string itemKind(long long itemId) {
  const Json* item = json::find(data().itemCatalog, std::to_string(itemId));
  return item != nullptr ? json::getString(json::getObject(*item, "custom_data"), "type") : "";
}

// An item without an inventory entry counts as 0.
double quantityOf(const Json& user, long long itemId) {
  const Json inventory = json::getObject(user, "inventory");
  const Json* entry = json::find(inventory, std::to_string(itemId));
  return entry != nullptr ? json::getNumber(*entry, "quantity") : 0;
}

// Replaces the whole inventory; a result without one leaves the old in place.
void takeInventory(Json& user, const Json& result) {
  if (const Json* inventory = json::find(result, "inventory")) user["inventory"] = *inventory;
}

void playItem(Screen& screen, const Json& result) {
  const int source = static_cast<int>(json::getInt(result, "source"));
  Json* user = screen.view.user(source);
  // An unknown user still has to end the step, or the waiting ones would never play.
  if (user == nullptr) return resumeIfReady();
  const long long itemId = json::getInt(result, "itemId");
  // Before the quantities are read below, so that the buttons show the count after the use.
  takeInventory(*user, result);
  const bool own = screen.view.sideOf(source) == "player";
  if (stats* shown = panel(screen.view.sideOf(source))) shown->displayAttack(itemName(itemId));
  if (own && !screen.watched) {
    // Cleared once the own item is played, as the use sent earlier has now been answered.
    buttons::itemUseSent() = false;
    buttons::updateItemQuantity(itemId, quantityOf(*user, itemId));
  }
  const attacks::Effect gain{.userIndex = source,
                             .power = json::find(result, "restore") ? result["restore"] : Json(0),
                             .itemId = itemId,
                             .playerMon = screen.playerVivo.get(),
                             .enemyMon = screen.enemyVivo.get()};
  const std::string kind = itemKind(itemId);
  // An item of another kind plays no effect; its name is shown and the step ends all the same.
  if (kind == "hp") attacks::hpBoost(gain);
  if (kind == "en") attacks::enBoost(gain);
  // The count of used items is kept only for duels against trainers.
  if (!screen.view.wild() && own && !screen.watched) {
    (*user)["itemsUsed"] = json::getInt(result, "itemsUsed");
    buttons::updateItemsUsedTxt();
  }
  resumeIfReady();
}

// Ends the battle instead of the step: `finish` closes the screen, so waiting steps are not
// played.
void caught(Screen& screen, const Json& result) {
  Json* foe = screen.view.user(screen.view.opponentActorId);
  Json* evo = foe != nullptr ? DuelView::activeEvo(*foe) : nullptr;
  if (evo != nullptr) (*evo)["newId"] = json::find(result, "newId") ? result["newId"] : Json();
  music::play("caught");
  if (platform::Group* emotes = screen.layers.emoteGroup.get()) emotes->x += emoteShift * data().contentWidth;
  const auto& openCatch = battle_slots::slots().steps.openCatch;
  // Copied after `newId` is stored, so the catch screen receives it with the evo.
  const Json record = evo != nullptr ? *evo : Json::object();
  // The battle stays open beneath the catch screen and closes when that calls back; without a
  // catch screen it closes at once.
  if (openCatch) return openCatch(record, [] { battle::finish(); });
  platform::console::print("Caught evo without a catch screen: the battle closes");
  battle::finish();
}

// Takes the result by value, since it also runs from a portal callback. Any outcome but "success"
// brings both panels back and resumes.
void captured(std::string_view outcome, Json result) {
  Screen* screen = openScreen();
  if (screen == nullptr) return;
  if (outcome != "success") {
    for (const char* side : sides)
      if (stats* shown = panel(side)) shown->fade("in");
    return resumeIfReady();
  }
  if (!screen->watched) return caught(*screen, result);
  // A watcher gets no catch screen and does not close the battle; only the step ends.
  stepEnded();
}

void playCapture(Screen& screen, const Json& result) {
  const long long itemId = json::getInt(result, "itemId");
  if (Json* own = screen.view.user(screen.view.playerActorId); own != nullptr && !screen.watched) {
    takeInventory(*own, result);
    buttons::updateCatchQuantity(itemId, quantityOf(*own, itemId));
  }
  for (const char* side : sides)
    if (stats* shown = panel(side)) shown->fade("out");
  // Without an enemy sprite there is no portal to play, so it counts as failed and the panels just
  // faded out return.
  if (!screen.enemyVivo) return captured("fail", result);
  const Json* portalTime = json::find(result, "portalTime");
  screen.enemyVivo->portalCatch(json::getBool(result, "success"),
                                portalTime != nullptr ? json::asNumber(*portalTime) : std::nullopt,
                                [result](std::string_view outcome) { captured(outcome, result); });
}

// The dialog box's text, closed by itself `hideMs` after it is fully shown.
void tellThen(std::string text, double hideMs, std::function<void()> then) {
  textboxManager::loadText({.text = std::move(text),
                            .callback =
                                [then = std::move(then)](auto&&...) {
                                  if (openScreen() != nullptr) then();
                                },
                            .tapStop = true,
                            .hideTime = hideMs});
}

std::string opponentSpecies(const Screen& screen) {
  const Json* foe = screen.view.opponent();
  const Json* evo = foe != nullptr ? DuelView::activeEvo(*foe) : nullptr;
  const Json* species =
      evo != nullptr ? json::find(data().evoCatalog, std::to_string(json::getInt(*evo, "evo_id"))) : nullptr;
  return species != nullptr ? json::getString(*species, "evo_name") : "";
}

// A granted run closes the own battle, but only ends the step for a watcher. A refused one
// resumes, during the first pick after a further 600 ms.
void playRun(Screen& screen, const Json& result) {
  const bool granted = json::getBool(result, "runSuccess");
  const bool firstPick = json::getBool(result, "init");
  tellThen(granted ? battleTexts::getRunSuccess() : battleTexts::getRunFail(opponentSpecies(screen)),
           runHideMs, [granted, firstPick] {
             Screen* open = openScreen();
             if (granted) return open->watched ? stepEnded() : battle::finish();
             if (!firstPick) return resumeIfReady();
             // Kept in the screen, and the step counts as playing until it fires, so later steps
             // keep waiting.
             open->stepDelay =
                 platform::timer::performWithDelay(firstPickRunMs, [](const auto&) { resumeIfReady(); });
           });
}

// A refused own leave: the own evo and panel come back, the commands with the next "duelReady".
void comeBack() {
  Screen* screen = openScreen();
  // The resume waits for the end of the fade, because it is sent only when the sprite is active
  // again.
  if (screen->playerVivo) screen->playerVivo->fade("in", [] { resumeIfReady(); });
  if (stats* shown = panel("player")) shown->fade("in");
  // With no sprite there is no fade to wait for. resumeIfReady then sends nothing and only ends
  // the step.
  if (!screen->playerVivo) resumeIfReady();
}

// The leaving side's panel and sprite fade before the answer is looked at; a refused own leave
// brings them back through comeBack.
void giveUp(Screen& screen, const Json& result) {
  const bool own = sideAt(result, "source") == "player";
  const bool granted = json::getBool(result, "runSuccess");
  const std::string foeName = screen.view.opponent() ? json::getString(*screen.view.opponent(), "name") : "";
  const std::string side = own ? "player" : "enemy";
  if (stats* shown = panel(side)) shown->fade("out");
  if (vivo* sprite = screen.sprite(side).get()) sprite->fade("out");
  hideCommands();
  const std::string text = !own      ? battleTexts::getLeft(foeName)
                           : granted ? battleTexts::getGiveUpSuccess()
                                     : battleTexts::getRunFail(foeName);
  // The result is copied because the text closes later, and preFinish still needs it.
  tellThen(text, giveUpHideMs, [own, granted, result] {
    Screen* open = openScreen();
    if (open->watched) return granted ? stepEnded() : resumeIfReady();
    if (!granted) return own ? comeBack() : resumeIfReady();
    // The own leave closes the battle without a result screen. When the opponent leaves, preFinish
    // gets its actor id as the defeated side.
    if (own) return battle::finish();
    battle::preFinish(std::to_string(open->view.opponentActorId), result);
    stepEnded();
  });
}

// Every branch has to lead to stepEnded or close the battle, since `stepPlaying` set here holds
// back all later steps. An unknown kind ends at once and so is skipped.
void play(Screen& screen, const Json& result) {
  screen.stepPlaying = true;
  const std::string kind = json::getString(result, "action");
  if (kind == "attack") return playAttack(screen, result);
  if (kind == "swap") return playSwap(swapOf(result));
  if (kind == "item") return playItem(screen, result);
  if (kind == "capture") return playCapture(screen, result);
  if (kind == "run") return playRun(screen, result);
  if (kind == "giveup") return giveUp(screen, result);
  if (kind == "koInLoop") return koInLoop(result);
  if (kind == "cheatPrevention" || kind == "resetItemUseVar") {
    if (!screen.watched) buttons::itemUseSent() = false;
    // Both kinds release the item lock, but only "cheatPrevention" is acknowledged.
    return kind == "cheatPrevention" ? resumeIfReady() : stepEnded();
  }
  stepEnded();
}

}  // namespace

void install() {
  battle_slots::Steps& steps = battle_slots::slots().steps;
  steps.action = action;
  steps.duelSync = duelSync;
  steps.userLeft = userLeft;
  steps.updateCatchChance = updateCatchChance;
  steps.setCatchCooldown = setCatchCooldown;
  // Hands the options over field by field, so a new one has to be added here to reach the result
  // screen.
  steps.openResult = [](const battle_slots::ResultOptions& options) {
    levelup::init({.playerDefeat = options.playerDefeat,
                   .updateData = options.updateData,
                   .duelMoney = options.duelMoney,
                   .callback = options.callback});
  };
}

void action(const Json& resultTable) {
  Screen* screen = openScreen();
  if (screen == nullptr) return;
  if (data().battleCameraTimer.isActive()) data().battleCameraTimer.pause();
  // Steps arriving during a playback are queued in order: with A playing, B and C wait, and each
  // starts when the one before has ended.
  if (screen->stepPlaying) return screen->waitingSteps.push_back(resultTable);
  play(*screen, resultTable);
}

void stepEnded() {
  Screen* screen = openScreen();
  if (screen == nullptr) return;
  screen->stepPlaying = false;
  if (screen->waitingSteps.empty()) return;
  // Moved out and removed before it plays, because `play` can end a short step at once and come
  // back here; the next call must find the following step in front.
  const Json next = std::move(screen->waitingSteps.front());
  screen->waitingSteps.pop_front();
  play(*screen, next);
}

// The step ends whether or not it is acknowledged. The request needs both sprites present and
// active and is never sent for a watched duel.
void resumeIfReady() {
  Screen* screen = openScreen();
  if (screen == nullptr) return;
  const bool ready = screen->playerVivo && screen->enemyVivo && screen->playerVivo->active &&
                     screen->enemyVivo->active && !screen->watched;
  // Sent before stepEnded, which may start the next step at once.
  if (ready) client::send(duel_requests::resume());
  stepEnded();
}

stats* panel(std::string_view side) {
  return battle_panels::panel(side);
}

// Does nothing for a watcher or without an open screen, so callers need not test for either.
void hideCommands() {
  if (ownDuel()) buttons::fadeMain("out");
}

}  // namespace battle_steps
