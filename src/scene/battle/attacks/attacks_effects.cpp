// After an attack: the environment it leaves (the turning sun, the heat
// layer), the sun's raise of an evo's maximum HP, the side effects the
// result names, and the single effects the battle screen shows outside attacks.
#include <memory>
#include <vector>

#include "data/data.h"
#include "module/sound/music.h"
#include "platform/timer.h"
#include "scene/battle/attacks/attacks_animations.h"
#include "scene/battle/attacks/attacks_animations_special.h"
#include "scene/battle/attacks/attacks_run.h"
#include "scene/battle/duel_view.h"
#include "scene/battle/stats/stats.h"
#include "scene/battle/vivo/vivo.h"

namespace attacks {
namespace detail {
namespace {

// Turns an attack's result into what stays on the field and what flashes over the evos.
// applyAfterEffects runs first the environment, then the sun's HP raises, then removals, then the
// side effects found by walking a table of result keys; the single effects reach the same show
// function with an Effect instead of a result. Sprites come from effectSprites, so a useSprites or
// useEvoSprite call, or an Effect carrying sprites, has to come before an effect can move
// anything. The sun and heat live in one static Environment, separate from any Run, so they
// outlast the attack that brought them.
constexpr double sunSize = 1136;
constexpr pixel_font_box::Rgb sunYellow{1, 0.87, 0.13};
constexpr pixel_font_box::Rgb white{1, 1, 1};

// The sun is an image plus the timer that turns it, the heat a layer object of its own. Either can
// be present without the other.
struct Environment {
  platform::Handle<platform::Image> sun;
  platform::ScopedTimer sunTurn;
  std::unique_ptr<attacks_animations_special::HeatLayer> heat;
};

Environment& environment() {
  static Environment instance;
  return instance;
}

// The evo sprites of the single effects.
Run& effectSprites() {
  // A Run is used because the motions and texts take one. Here just playerMon and enemyMon are
  // ever set, so panels have to come from the attack's own Run.
  static Run instance;
  return instance;
}

// Who an effect concerns: the result's source with the key's value as the
// amount, its target, or the position the key's value names.
enum class Subject { sourceAmount, target, value };
// clearIcon plays the evo's icon animation without an item; hpBoost starts that animation itself
// because it has an item id to pass.
enum class Motion { none, boostFlash, hurtFlash, recoil, clearIcon };

// One effect as shown: a sound, a motion and texts, "#" standing for the amount.
struct Shown {
  const char* sound;
  Motion motion;
  std::vector<std::string> texts;
  Colour colour;
};

// The key both switches the effect on and carries its value, which is either an amount or a
// position depending on the subject.
struct SideEffect {
  const char* key;
  Subject subject;
  Shown shown;
};

// These looks are kept apart from the table so that enBoost and burnDamage can show the same thing
// as the matching side effects.
const Shown hpGain{"hpUp", Motion::clearIcon, {"+# HP"}, Colour::green};
const Shown enGain{"boost", Motion::boostFlash, {"+# EN"}, Colour::green};
const Shown burned{"hit", Motion::hurtFlash, {"BURNED", "-#"}, Colour::red};

// Table order is display order, whatever the order of keys in the result. Rows with Subject::value
// must not use "#" in their texts: their value is a position, and it would be printed as if it
// were an amount.
const std::vector<SideEffect>& sideEffects() {
  using S = Subject;
  using M = Motion;
  const Colour g = Colour::green;
  const Colour r = Colour::red;
  static const std::vector<SideEffect> table = {
      {"hpHealing", S::sourceAmount, hpGain},
      {"enHealing", S::sourceAmount, enGain},
      {"burnDamage", S::sourceAmount, burned},
      {"contactDamage", S::sourceAmount, {"hit", M::hurtFlash, {"HURT", "-#"}, r}},
      {"fatal", S::target, {"hit", M::none, {"FATAL"}, r}},
      {"sneakDamage", S::target, {"hit", M::none, {"SNEAK BONUS"}, r}},
      {"hurtDamage", S::sourceAmount, {"hit", M::hurtFlash, {"-#"}, r}},
      {"trapped", S::value, {"unboost", M::recoil, {"TRAPPED"}, r}},
      {"shieldGain", S::target, {"boost", M::boostFlash, {}, g}},
      {"ringoffire", S::value, {"boost", M::boostFlash, {"FIELD EFFECT"}, g}},
      {"contacthurt", S::value, {"boost", M::boostFlash, {"SPIKY SKIN"}, g}},
      {"sweetscent", S::value, {"unboost", M::hurtFlash, {"-ENR", "FIELD EFFECT"}, r}},
      {"waterbarrier", S::value, {"boost", M::boostFlash, {"FIELD EFFECT"}, g}},
      {"heat", S::value, {"heatup", M::boostFlash, {"+HEAT"}, g}},
      {"focus", S::value, {"boost", M::boostFlash, {"+DMG"}, g}},
      {"shield", S::value, {"boost", M::boostFlash, {}, g}},
      {"sight", S::value, {nullptr, M::none, {"100% HIT"}, g}},
      {"poisoned", S::value, {"unboost", M::recoil, {"POISONED"}, r}},
      {"pranked", S::value, {"unboost", M::recoil, {"PRANKED"}, r}},
      {"infest", S::value, {"unboost", M::recoil, {"INFESTED"}, r}},
      {"fog", S::value, {"boost", M::boostFlash, {"FIELD EFFECT"}, g}},
      {"lowerEnergy", S::value, {"unboost", M::recoil, {"-ENR"}, r}},
      {"raiseEnergy", S::value, {"boost", M::boostFlash, {"+ENR"}, g}},
      {"lowerDamage", S::value, {"unboost", M::recoil, {"-DMG"}, r}},
      {"raiseDamage", S::value, {"boost", M::boostFlash, {"+DMG"}, g}},
      {"paralysis", S::value, {nullptr, M::boostFlash, {"PARALYZED"}, r}},
      {"abilityRestistance", S::value, {"boost", M::boostFlash, {"NO EFFECT"}, g}},
  };
  return table;
}

// Positions are compared with the duel view's own id, or with the player data's id while no view
// is set. With own id 2, position 2 gives "player" and any other number gives "enemy".
std::string sideOf(long long position) {
  const DuelView* view = fields().duelView;
  const long long own = view != nullptr ? view->playerActorId : data().playerActorId;
  return position == own ? "player" : "enemy";
}

// Replaces each "#" and copies the rest: "POISONED -#" with "12" becomes "POISONED -12". The
// inserted value is not scanned again.
std::string filled(const std::string& text, const std::string& value) {
  std::string out;
  for (const char c : text) out += c == '#' ? value : std::string(1, c);
  return out;
}

// Sound, motion and texts are started in one pass without waiting for each other. A null sound is
// skipped, and an empty text list, as for shieldGain, leaves only sound and motion.
void show(const Run& sprites, std::string_view side, const Shown& shown, const Json& value) {
  if (shown.sound != nullptr) sound(shown.sound);
  switch (shown.motion) {
    case Motion::boostFlash:
      flashEvo(sprites, side, {.n = 2, .time = 150, .alpha = 0.7});
      break;
    case Motion::hurtFlash:
      flashEvo(sprites, side, {.n = 1, .time = 200, .alpha = 0.8});
      break;
    case Motion::recoil:
      recoilEvo(sprites, side);
      break;
    case Motion::clearIcon:
      if (vivo* evo = sprites.mon(side)) evo->iconAnimation();
      break;
    case Motion::none:
      break;
  }
  for (const std::string& text : shown.texts)
    showFloatingText(sprites, side, filled(text, amount(value)), shown.colour);
}

// With burnDamage 12 and source 2 the effect belongs to position 2 and 12 is the amount; with
// trapped 1 the position is 1 itself. A missing or non-integer position gives nullopt, and the
// caller then skips the effect.
std::optional<long long> positionOf(const Run& run, const SideEffect& effect, const Json& value) {
  if (effect.subject == Subject::value) return json::asInteger(value);
  const Json* position =
      json::find(run.result, effect.subject == Subject::sourceAmount ? "source" : "target");
  return position != nullptr ? json::asInteger(*position) : std::nullopt;
}

void showSideEffects(const Run& run) {
  for (const SideEffect& effect : sideEffects()) {
    if (!flagged(run.result, effect.key)) continue;
    // The dereference relies on flagged having turned away an absent key just above.
    const Json& value = *json::find(run.result, effect.key);
    if (const auto at = positionOf(run, effect, value))
      show(effectSprites(), sideOf(*at), effect.shown, value);
  }
}

// The const is cast away because sunBoosts writes into the entry, which changes the duel view's
// own data. Null when there is no view, no such user or no active evo.
Json* activeEntry(std::string_view side) {
  DuelView* view = fields().duelView;
  Json* user =
      view != nullptr ? view->user(side == "player" ? view->playerActorId : view->opponentActorId) : nullptr;
  return user != nullptr ? const_cast<Json*>(DuelView::activeEvo(*user)) : nullptr;
}

void repaint(stats* panel, pixel_font_box::Rgb colour) {
  if (panel == nullptr) return;
  panel->refresh();
  // The colour is set before directFill so that the bar is filled with it.
  panel->hpClr = colour;
  panel->directFill();
}

// Handles one boost per listed entry: the floating text, then the duel data, then the panel. The
// data is written before the repaint, so the refresh comes after the new maximum is in place.
void sunBoosts(const Run& run) {
  const Json* boosts = json::find(run.result, "sunBoost");
  if (boosts == nullptr) return;
  for (const Json* boost : json::listed(*boosts)) {
    const long long position = json::getInt(*boost, "userIndex");
    const Json* power = json::find(*boost, "power");
    // No sprites are passed, so hpBoost uses those already stored. A boost without a power is
    // shown with 0.
    hpBoost({.userIndex = static_cast<int>(position), .power = power != nullptr ? *power : Json(0)});
    const std::string side = sideOf(position);
    if (Json* entry = activeEntry(side)) {
      // The maximum changes only if the result sends one, but sunHpGained is set either way; it is
      // the mark sunEnds searches for.
      if (const Json* hpMax = json::find(*boost, "hpMax")) (*entry)["hpMax"] = *hpMax;
      (*entry)["sunHpGained"] = true;
    }
    repaint(run.panel(side), sunYellow);
  }
}

// Goes through the whole party of every user, not just the active evos, because an evo raised by
// the sun may have been swapped out since.
void sunEnds(const Run& run) {
  clearEnvironment("sun");
  DuelView* view = fields().duelView;
  Json* users = view != nullptr && view->duel.contains("user") ? &view->duel["user"] : nullptr;
  if (users != nullptr && users->is_array())
    for (Json& user : *users) {
      Json* party = user.is_object() && user.contains("party") ? &user["party"] : nullptr;
      // Both a JSON array and an object keyed by slot are accepted; the loop below visits the
      // values of either.
      if (party == nullptr || !party->is_structured()) continue;
      for (Json& entry : *party) {
        if (!entry.is_object() || !json::getBool(entry, "sunHpGained")) continue;
        entry["hpMax"] = json::find(entry, "hp") != nullptr ? entry["hp"] : Json();
        // Erasing the mark keeps a later end of the sun from treating this entry again.
        entry.erase("sunHpGained");
      }
    }
  // Both panels return to white, including one whose evo was never raised.
  for (const char* side : {"player", "enemy"}) repaint(run.panel(side), white);
}

// Sprites given with an effect replace the module's.
void takeSprites(const Effect& effect) {
  // An empty handle leaves the stored sprite as it is, unlike useSprites, which overwrites both
  // sides even with empty handles.
  if (effect.playerMon) effectSprites().playerMon = effect.playerMon;
  if (effect.enemyMon) effectSprites().enemyMon = effect.enemyMon;
}

// The effect's userIndex picks the side and its power fills the "#".
void single(const Effect& effect, const Shown& shown) {
  show(effectSprites(), sideOf(effect.userIndex), shown, effect.power);
}

}  // namespace

void useSprites(const platform::Handle<vivo>& playerMon, const platform::Handle<vivo>& enemyMon) {
  effectSprites().playerMon = playerMon;
  effectSprites().enemyMon = enemyMon;
}

// Raises come before removals, so a result that names both sunBoost and sunRemove ends without the
// sun and without the marks just set.
void applyAfterEffects(const Run& run) {
  const Json changed = json::getObject(run.result, "environment");
  // showEnvironment would rebuild a sun already in the sky and restart its turn from zero, hence
  // the check. The inferno has no such check and is rebuilt each time.
  if (json::has(changed, "sun") && !sunShown()) showEnvironment("sun");
  if (json::has(changed, "inferno")) showEnvironment("inferno");
  sunBoosts(run);
  if (flagged(run.result, "sunRemove")) sunEnds(run);
  if (flagged(run.result, "infernoRemove")) clearEnvironment("inferno");
  showSideEffects(run);
}

}  // namespace detail

using namespace detail;

void showEnvironment(std::string_view kind) {
  platform::Group* group = fields().environmentGroup.get();
  if (kind != "sun" && kind != "inferno") return;
  // Clearing comes before the group check, so the old effect goes even when there is no group to
  // put a new one in.
  clearEnvironment(kind);
  if (group == nullptr) return;
  Environment& e = environment();
  if (kind == "inferno") {
    e.heat = std::make_unique<attacks_animations_special::HeatLayer>(*group);
    return;
  }
  platform::Image* sun = platform::newImageRect(group, "scene/battle/environment/sun.png", sunSize, sunSize);
  sun->x = 20;
  sun->y = -100;
  sun->alpha = 0.3;
  e.sun = sun;
  // Each tick adds 0.1 to the rotation; at one tick per 10 ms that is about 10 a second. The
  // callback holds a handle rather than the pointer, so a tick after the image is gone does
  // nothing.
  e.sunTurn = platform::timer::performWithDelay(
      10,
      [turned = platform::Handle<platform::Image>(sun)](const platform::TimerEvent&) {
        if (platform::Image* s = turned.get()) s->rotation += 0.1;
      },
      {.iterations = 0, .owner = sun});
}

// Without a kind both effects go; an unknown kind changes nothing. The timer is stopped before its
// image is removed.
void clearEnvironment(std::optional<std::string_view> kind) {
  Environment& e = environment();
  if (!kind || *kind == "sun") {
    e.sunTurn.reset();
    if (platform::Image* sun = e.sun.get()) sun->removeSelf();
    e.sun = {};
  }
  if (!kind || *kind == "inferno") e.heat.reset();
}

void remove() {
  clearEnvironment();
}

// Asks the handle, not a flag, so a sun whose image has been removed elsewhere counts as not shown
// and can be raised again.
bool sunShown() {
  return environment().sun.get() != nullptr;
}

bool heatShown() {
  const auto& heat = environment().heat;
  // The layer object can outlive its display object, so both are checked.
  return heat != nullptr && heat->first.get() != nullptr;
}

// The sprite is stored in two places, for the attack animations and for the single effects;
// updating one alone would leave the other on the old evo. Any side but "player" counts as the
// enemy.
void useEvoSprite(std::string_view side, vivo* sprite) {
  const bool own = side == "player";
  (own ? attacks_animations::fields().playerVivo : attacks_animations::fields().enemyVivo) = sprite;
  (own ? effectSprites().playerMon : effectSprites().enemyMon) = sprite;
}

// The sprites are taken first, because both the text and the icon animation below look them up.
void hpBoost(const Effect& effect) {
  takeSprites(effect);
  single(effect, {"hpUp", Motion::none, {"+# HP"}, Colour::green});
  if (vivo* evo = effectSprites().mon(sideOf(effect.userIndex))) evo->iconAnimation(effect.itemId);
}

void enBoost(const Effect& effect) {
  takeSprites(effect);
  single(effect, enGain);
}

// Takes no sprites from the effect and plays on the stored ones. A power of 25 reads "-25 HP".
void hpLose(const Effect& effect) {
  single(effect, {"hit", Motion::hurtFlash, {"-# HP"}, Colour::red});
}

void burnDamage(const Effect& effect) {
  single(effect, burned);
}

void poisonDamage(const Effect& effect) {
  single(effect, {"hit", Motion::hurtFlash, {"POISONED -#"}, Colour::red});
}

}  // namespace attacks
