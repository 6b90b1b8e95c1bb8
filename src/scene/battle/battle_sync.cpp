// The server's regular account of both sides ("duelSync"), the opponent
// leaving ("inDuelLeft") and the catch pushes.
#include <algorithm>
#include <optional>
#include <string>

#include "data/data.h"
#include "module/hooks.h"
#include "module/textbox/textboxManager.h"
#include "scene/battle/attacks/attacks.h"
#include "scene/battle/battle.h"
#include "scene/battle/battleTexts.h"
#include "scene/battle/battle_slots.h"
#include "scene/battle/battle_state.h"
#include "scene/battle/battle_steps.h"
#include "scene/battle/buttons/buttons.h"
#include "scene/battle/duel_codec.h"
#include "scene/battle/stats/stats.h"

namespace battle_steps {
namespace {

using battle::openScreen;
using battle::Screen;

// A sync is merged into the duel records of the open screen first, and panels, buttons and icons
// are brought up to date from there; knock-outs come last. The party merge also starts the markers
// and damage effects its records name. The other pushes work on the foe's panel, the catch button
// or the end of the duel. Handlers do nothing without an open screen, and a watched one skips
// whatever belongs to the viewer's own buttons.
constexpr double infernoMs = 800;
constexpr double fullChance = 100;
const char* const sides[] = {"player", "enemy"};

// Missing, null, false and 0 count as unset, and anything else as set. An amount such as 12
// therefore both switches an effect on and serves as its power.
bool flagged(const Json& record, std::string_view key) {
  const Json* value = json::find(record, key);
  return value != nullptr && !value->is_null() && *value != false && *value != 0;
}

Json valueOr0(const Json& record, std::string_view key) {
  const Json* value = json::find(record, key);
  return value != nullptr ? *value : Json(0);
}

void markers(vivo* sprite, const Json& record) {
  if (sprite == nullptr) return;
  if (flagged(record, "hoard")) sprite->hoardAnimation();
  if (flagged(record, "heat")) sprite->heatAnimation();
  if (flagged(record, "poisonCharge") || flagged(record, "hpHeal")) sprite->poisonChargeAnimation();
}

void playInferno(Screen& screen) {
  if (screen.inferno) screen.inferno->remove();
  screen.inferno = attacks_animations_special::play({.name = "inferno", .duration = infernoMs});
}

// One record can carry several damages, and each is played. With `infernoDamage` 15 the side loses
// 15 through hpLose and the full-screen inferno starts as well.
void damages(Screen& screen, int position, const Json& record) {
  if (flagged(record, "poisonDamage"))
    attacks::poisonDamage({.userIndex = position, .power = valueOr0(record, "poisonDamage")});
  for (const char* key : {"infestDamage", "infernoDamage"})
    if (flagged(record, key)) attacks::hpLose({.userIndex = position, .power = valueOr0(record, key)});
  if (flagged(record, "infernoDamage")) playInferno(screen);
}

// Slots count from 1 and the array from 0: in a party of six, slot 1 writes entry 0, slot 6 writes
// entry 5, and slots 0 and 7 are skipped. Only the four listed keys are copied, and those the
// record leaves out keep their value. Markers and damages go to the side's one sprite and
// position, whichever slot the record names.
void syncParty(Screen& screen, int position, Json& user, const Json& party) {
  vivo* sprite = screen.sprite(screen.view.sideOf(position)).get();
  Json& entries = user["party"];
  json::forEachIndexed(party, [&](long long slot, const Json& record) {
    if (!entries.is_array() || slot < 1 || slot > static_cast<long long>(entries.size())) return;
    markers(sprite, record);
    Json& entry = entries[static_cast<size_t>(slot - 1)];
    for (const char* key : {"hp_left", "effect", "boost", "enLeft"})
      if (const Json* value = json::find(record, key)) entry[key] = *value;
    damages(screen, position, record);
  });
}

// A time that is missing or not a number leaves its button untouched.
void retryTimes(const Json& entry) {
  if (const Json* swap = json::find(entry, "swapRetryTime"))
    if (const auto remaining = json::asNumber(*swap)) buttons::updateSwap(*remaining);
  if (const Json* run = json::find(entry, "runRetryTime"))
    if (const auto remaining = json::asNumber(*run)) buttons::updateRun(*remaining);
}

// Runs once for each position in the sync. The records are merged before any panel or button is
// touched, so that these don't show the values of the previous sync. An unknown position is passed
// over.
void syncParticipant(Screen& screen, int position, const Json& entry, bool inAction) {
  Json* user = screen.view.user(position);
  if (user == nullptr) return;
  syncParty(screen, position, *user, json::getObject(entry, "party"));
  if (const Json* field = json::find(entry, "field")) (*user)["field"] = *field;
  const bool own = !screen.watched && position == screen.view.playerActorId;
  if (own) retryTimes(entry);
  // During an action the HP bars are left alone, so that an instant fill doesn't jump ahead of the
  // step being played. Energy, button values and icons are still updated.
  for (const char* side : sides)
    if (stats* shown = panel(side); shown != nullptr && !inAction)
      shown->fill({.fillBar = "hp", .instant = true});
  if (!screen.watched) buttons::updateValues();
  for (const char* side : sides)
    if (stats* shown = panel(side)) shown->enRec();
  if (flagged(entry, "infernoRemove")) attacks::clearEnvironment("inferno");
  for (const char* side : sides) hooks::callSlot(battle_slots::slots().panels.refreshIcons, side);
}

// A chance of 130 becomes 100 and 42.5 stays as it is; a missing or non-numeric one stays empty,
// so the panel can tell it from a chance of 0.
std::optional<double> capped(const Json& push, std::string_view key) {
  const Json* value = json::find(push, key);
  const auto chance = value != nullptr ? json::asNumber(*value) : std::nullopt;
  return chance ? std::optional(std::min(*chance, fullChance)) : std::nullopt;
}

}  // namespace

void duelSync(const Json& push) {
  Screen* screen = openScreen();
  if (screen == nullptr) return;
  // Only a sway that isn't running is started again, so regular syncs don't restart one under way.
  if (!data().battleCameraTimer.isActive()) battle::swayCamera();
  const Json sync = json::getObject(push, "data");
  const bool inAction = json::getBool(push, "inAction");
  for (const auto& [position, entry] : duel_codec::byPosition(sync))
    syncParticipant(*screen, static_cast<int>(position), *entry, inAction);
  if (!screen->watched)
    if (const Json* coolDown = json::find(push, "catchCoolDown"))
      if (const auto remaining = json::asNumber(*coolDown)) buttons::updateCatchCoolDown(*remaining);
  // Knock-outs wait until both sides are merged, so the check meets current records. The callbacks
  // are empty because a sync isn't a step: no playback has to go on after it.
  if (json::has(sync, "monDefeat")) checkKnockOut(sync, {}, {});
}

void userLeft(const std::string& name, const Json& resultTable) {
  Screen* screen = openScreen();
  if (screen == nullptr) return;
  if (stats* shown = panel("enemy")) shown->fade("out");
  hideCommands();
  if (screen->enemyVivo) screen->enemyVivo->fade("out");
  // A watcher has no result to be told, so the screen finishes at once, without the text and
  // preFinish that a player goes through.
  if (screen->watched) return battle::finish();
  // The result is copied into the callback, which runs only after the text. The opponent's
  // position is passed as text, 2 as "2", the form checkDefeat also uses for a defeated side.
  textboxManager::loadText({.text = battleTexts::getLeft(name), .callback = [resultTable](auto&&...) {
                              if (const Screen* open = openScreen())
                                battle::preFinish(std::to_string(open->view.opponentActorId), resultTable);
                            }});
}

// Either chance may be absent and is then handed on empty; the other is still shown.
void updateCatchChance(const Json& push) {
  const Screen* screen = openScreen();
  stats* shown = panel("enemy");
  if (screen == nullptr || screen->watched || shown == nullptr) return;
  shown->updateCatchChance(capped(push, "classicChance"), capped(push, "proChance"));
}

void setCatchCooldown(const Json& push) {
  const Screen* screen = openScreen();
  const Json* count = json::find(push, "catchCoolDown");
  const auto value = count != nullptr ? json::asNumber(*count) : std::nullopt;
  if (screen != nullptr && !screen->watched && value) buttons::setCatchCooldown(*value);
}

}  // namespace battle_steps
