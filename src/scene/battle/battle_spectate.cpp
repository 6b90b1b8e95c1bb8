// The watcher's battle screen: its opening, its counter and its leaving.
#include "scene/battle/battle_spectate.h"

#include <array>

#include "data/data.h"
#include "module/hooks.h"
#include "module/language_table.h"
#include "module/net/client.h"
#include "platform/console.h"
#include "scene/battle/battle.h"
#include "scene/battle/battle_emotes.h"
#include "scene/battle/battle_slots.h"
#include "scene/battle/battle_state.h"
#include "scene/battle/duel_requests.h"

namespace battle_spectate {
namespace {

// Opens a watched duel, keeps its spectator counter current and leaves it on a tap. install puts
// spectatorJoin and updateSpectators into the shared step slots; spectatorJoin builds the screen
// with leaveTap as its tap handler and then sets up both sides. leaveTap only sends the request,
// and the bound reply finishes the battle. updateSpectators serves own duels too and works on
// whichever screen is open.
struct Words {
  std::string_view language, one, more;
};

// The size must follow the rows: too many fail to compile, too few leave blank entries at the end.
constexpr std::array<Words, 13> counterWords{{
    {"EN-US", "Spectator", "Spectators"},
    {"EN-GB", "Spectators", "Spectators"},
    {"DE", "Zuschauer", "Zuschauer"},
    {"ES", "Espectadores", "Espectadores"},
    {"FR", "Spectateurs", "Spectateurs"},
    {"IT", "Spettatori", "Spettatori"},
    {"NL", "Toeschouwers", "Toeschouwers"},
    {"PT-PT", "Espectadores", "Espectadores"},
    {"PT-BR", "Espectadores", "Espectadores"},
    {"RU", "Зритель", "Зрители"},
    {"SV", "Åskådare", "Åskådare"},
    {"PL", "Widz", "Widzowie"},
    {"TR", "İzleyici", "İzleyiciler"},
}};

Json ownUserId() {
  const Json misc = json::getObject(data().playerData, "misc");
  const Json* id = json::find(misc, "user_id");
  return id != nullptr ? *id : Json();
}

// The first tap outside the frame asks to leave; the reply closes the screen.
void leaveTap() {
  Data& d = data();
  battle::Screen* screen = battle::openScreen();
  const auto& link = client::socket();
  // Without a link it returns before the flag is set, so a later tap can try again.
  if (screen == nullptr || !screen->watched || d.spectatorLeaveSent || !link) return;
  d.spectatorLeaveSent = true;
  // Bound before the request goes out, so the reply finds its handler. The screen keeps the
  // binding.
  screen->leaveReply = link->functionList().bind("spectatorLeave", [](Json&) { battle::finish(); });
  const Json* host = json::find(screen->view.duel, "hostId");
  client::send(duel_requests::spectatorLeave(host != nullptr ? *host : Json(), ownUserId()));
}

// A side as the watcher finds it: its evo on the field with its panel, or,
// with none standing, a hidden placeholder and the trainer bar.
void showSide(battle::Screen& screen, std::string_view side) {
  const Json* user = screen.view.userOfSide(side);
  if (user == nullptr) return;
  const Json* evo = DuelView::activeEvo(*user);
  monBar* bar = screen.bar(side).get();
  if (evo == nullptr || json::getNumber(*evo, "hp_left") <= 0) {
    screen.sprite(side) = battle::makeSprite(screen, side, 1);
    if (bar != nullptr) bar->fade("in");
    return;
  }
  const bool firstPick = json::getBool(screen.view.duel, "init") && json::getString(*user, "type") == "npc";
  // On the first pick an NPC enemy may already have an active evo, but only its trainer bar is
  // shown and no sprite is made.
  if (side == "enemy" && firstPick) {
    if (bar != nullptr) bar->fade("in");
    return;
  }
  if (bar != nullptr) bar->fade("out");
  if (side == "player") screen.sprite(side) = battle::makeSprite(screen, side);
  battle::showActiveEvo(side);
}

}  // namespace

void install() {
  // resetSlots empties these again, so install has to be run anew after it.
  battle_slots::Steps& steps = battle_slots::slots().steps;
  steps.spectatorJoin = spectatorJoin;
  steps.updateSpectators = updateSpectators;
}

void spectatorJoin() {
  Data& d = data();
  d.spectatorSent = false;
  battle::Screen& screen = battle::openNewScreen(true);
  // Checked before any layers are built, so a duel lacking a side ends without a half-made screen.
  if (screen.view.player() == nullptr || screen.view.opponent() == nullptr) {
    platform::console::print("Watched duel without two sides: the battle closes");
    return battle::finish();
  }
  screen.layers = battle_screen::buildBattleScreen(screen.view, true, leaveTap);
  hooks::callSlot(battle_slots::slots().attacks.setUp, screen.layers, screen.view);
  // The bars must exist before showSide, which fades them, and the layers before updateSpectators,
  // which looks for the counter there.
  battle::makeBars(screen);
  updateSpectators();
  battle_emotes::fadeEmojiBlock("in");
  d.battleNow = true;
  for (const char* side : {"player", "enemy"}) showSide(screen, side);
}

// Zero gives an empty text, which the caller takes as a sign to hide the counter. In EN-US one
// gives "Spectator: 1" and three "Spectators: 3".
std::string counterText(std::string_view language, std::size_t count) {
  if (count == 0) return "";
  const Words& words = language_table::pick(counterWords, language);
  return std::string(count == 1 ? words.one : words.more) + ": " + std::to_string(count);
}

void updateSpectators() {
  battle::Screen* screen = battle::openScreen();
  pixel_font_box::TextBox* counter = screen != nullptr ? screen->layers.spectatorCounter.get() : nullptr;
  if (counter == nullptr) return;
  const Json duel = json::getObject(data().playerData, "duel");
  const Json* latest = json::find(duel, "spectators");
  // The view's list is replaced before counting. If the player data has none, null overwrites the
  // old list, so no stale number stays.
  screen->view.duel["spectators"] = latest != nullptr ? *latest : Json();
  if (!screen->watched) battle_emotes::fadeEmojiBlock("in");
  const std::string text = counterText(data().playerLanguage(), screen->view.spectatorCount());
  if (text.empty()) return counter->hide();
  // The text is set while the counter may still be hidden, so the old number doesn't reappear.
  counter->setText(text);
  counter->hide(false);
}

}  // namespace battle_spectate
