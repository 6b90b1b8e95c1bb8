// The attack module's core: `call` and `stop`, the step registry, the
// motions of the evo sprites, the floating texts and the strike resolution.
#include "scene/battle/attacks/attacks.h"

#include <algorithm>
#include <cmath>

#include "data/data.h"
#include "module/shapeMaker.h"
#include "module/sound/music.h"
#include "platform/console.h"
#include "platform/timer.h"
#include "platform/transition.h"
#include "scene/battle/attacks/attacks_animations.h"
#include "scene/battle/attacks/attacks_animations_special.h"
#include "scene/battle/attacks/attacks_run.h"
#include "scene/battle/vivo/vivo.h"

namespace attacks {
namespace detail {
namespace {

// Runs one attack result as a chain of timed steps and guarantees that its end is reported once.
// `call` turns the result into a shared Run and hands it to a choreography, which builds on the
// motions, sounds and sprites here and settles strikes through `resolveHit`; `finishAttack` then
// applies the after-effects and calls back. Timers, transitions and held effects go through one
// shared registry, so that `stop` can cancel them. Steps hold handles instead of raw pointers, and
// most motions keep their timing when their object is missing, so the chain still reaches its end.
constexpr double pace = 25;  // ms of a nudge or shake tick
constexpr double nudgeStep = 4;
constexpr double textLift = 12;  // times scaleN
constexpr int strikeLimit = 20;  // a server's hit count beyond it plays no longer

struct Registry {
  std::vector<platform::TimerHandle> timers;
  std::vector<platform::TransitionHandle> transitions;
  std::vector<std::shared_ptr<attacks_animations_special::Effect>> effects;
  // Shared with each fadeText through objectStoreTable, so `stop` empties this list and never
  // replaces it.
  std::shared_ptr<FadeTextList> texts = std::make_shared<FadeTextList>();

  // What has ended leaves the lists as new steps come.
  void prune() {
    std::erase_if(timers, [](const auto& t) { return !t.isActive(); });
    std::erase_if(transitions, [](const auto& t) { return !t.isActive(); });
    std::erase_if(effects, [](const auto& e) { return e->removed(); });
  }
};

Registry& registry() {
  static Registry instance;
  return instance;
}

// Null when the side has no sprite or its group is gone; callers have to allow for both.
platform::Group* evoGroup(const Run& run, std::string_view side) {
  const vivo* evo = run.mon(side);
  return evo != nullptr ? evo->group.get() : nullptr;
}

// Forward moves right for the own evo, left for the opponent's.
double forward(std::string_view side) {
  return side == "player" ? 1 : -1;
}

// Odd ticks move the object `dx` out, even ticks back; after n returns it ends.
void oscillate(platform::Handle<platform::DisplayObject> object, double dx, int n, Then then) {
  every(pace, [object, dx, n, then = std::move(then)](int count) {
    if (count > 2 * n) {
      if (then) then();
      return false;
    }
    if (platform::DisplayObject* o = object.get()) o->x += count % 2 == 1 ? dx : -dx;
    return true;
  });
}

// A missing or null key gives nothing, which keeps a shieldbreak of 0 (covering the first strike)
// apart from no shieldbreak at all.
std::optional<double> optionalNumber(const Json& result, std::string_view key) {
  const Json* value = json::find(result, key);
  if (value == nullptr || value->is_null()) return std::nullopt;
  return json::asNumber(*value);
}

RunPtr makeRun(CallParams params, std::function<void()> callback) {
  auto run = std::make_shared<Run>();
  // A reference into params, so requestData may be moved into the run only after the last read
  // below.
  const Json& result = params.requestData;
  run->callback = std::move(callback);
  run->playerMon = params.playerMon;
  run->enemyMon = params.enemyMon;
  run->playerStats = params.playerStats;
  run->enemyStats = params.enemyStats;
  run->cameraGroup = params.cameraGroup;
  run->attacker = params.attacker == "enemy" ? "enemy" : "player";
  run->target = params.target == "enemy" ? "enemy" : "player";
  run->animation = json::getString(result, "animation");
  run->shownDamage = optionalNumber(result, "dmg").value_or(0);
  run->shieldbreak = optionalNumber(result, "shieldbreak");
  run->breakerDamage = optionalNumber(result, "breakerDamage");
  const double hits = optionalNumber(result, "hits").value_or(1);
  // Fractions round down and the count stays within 1 to 20: 2.7 gives 2, 0 gives 1 and 50 gives
  // 20. Clamping comes before the cast, so a huge count cannot overflow the int.
  run->hitsTotal = run->hitsRemaining =
      static_cast<int>(std::clamp(std::floor(hits), 1.0, 1.0 * strikeLimit));
  run->counter = flagged(result, "counter");
  run->missed = flagged(result, "missed");
  run->result = std::move(params.requestData);
  return run;
}

}  // namespace

// ---- the step registry ----
void after(double ms, Then then) {
  Registry& r = registry();
  r.prune();
  r.timers.push_back(
      platform::timer::performWithDelay(ms, [then = std::move(then)](const platform::TimerEvent&) {
        if (then) then();
      }));
}

// Repeats until the tick returns false; a tick that never does runs until `stop`.
void every(double ms, std::function<bool(int count)> tick) {
  Registry& r = registry();
  r.prune();
  r.timers.push_back(
      platform::timer::performWithDelay(ms,
                                        [tick = std::move(tick)](const platform::TimerEvent& event) {
                                          const platform::TimerHandle self = event.source;
                                          if (!tick(event.count)) self.cancel();
                                        },
                                        {.iterations = 0}));
}

// Without an object the completion still comes after the delay plus the duration, so the steps
// that follow keep their timing and the attack's callback is not lost.
void move(platform::DisplayObject* object, platform::TransitionOptions options) {
  if (object == nullptr) {
    if (options.onComplete) after(options.delay + options.time, std::move(options.onComplete));
    return;
  }
  Registry& r = registry();
  r.prune();
  r.transitions.push_back(platform::transition::to(object, std::move(options)));
}

void holdEffect(std::string name) {
  Registry& r = registry();
  r.prune();
  // The registry keeps the returned effect so that `stop` can remove it before it ends by itself.
  r.effects.push_back(attacks_animations_special::play({.name = std::move(name), .duration = 800}));
}

// ---- the motions ----
void nudgeEvo(const Run& run, std::string_view side, int n, Then then) {
  oscillate(platform::Handle<platform::DisplayObject>(evoGroup(run, side)), nudgeStep * forward(side), n,
            std::move(then));
}

void shakeScreen(const Run& run, int n, Then then) {
  oscillate(platform::Handle<platform::DisplayObject>(run.cameraGroup.get()), nudgeStep, n, std::move(then));
}

// Positions are set from the recorded start, not added up, so the last tick restores x exactly.
// With n = 5, ticks 1 to 4 alternate between start + 1 and start - 1, and tick 5, at 100 ms,
// restores it. Another motion of the same x would be overwritten meanwhile.
void trembleEvo(const Run& run, std::string_view side, int n, Then then) {
  platform::Handle<platform::Group> group = evoGroup(run, side);
  const double start = group ? group->x : 0;
  every(20, [group, start, n, then = std::move(then)](int count) {
    platform::Group* g = group.get();
    if (count >= n) {
      if (g != nullptr) g->x = start;
      if (then) then();
      return false;
    }
    if (g != nullptr) g->x = start + (count % 2 == 1 ? 1 : -1);
    return true;
  });
}

namespace {
// One cycle up to the flash's alpha and back down; the silhouette goes after the last.
void flashCycle(platform::Handle<platform::Image> shape, Flash flash, int left, Then then) {
  move(shape.get(),
       {.time = flash.time, .alpha = flash.alpha, .onComplete = [shape, flash, left, then = std::move(then)] {
          move(shape.get(), {.time = flash.time, .alpha = 0, .onComplete = [shape, flash, left, then] {
                               if (left > 1) return flashCycle(shape, flash, left - 1, then);
                               if (platform::Image* gone = shape.get()) gone->removeSelf();
                               if (then) then();
                             }});
        }});
}
}  // namespace

void flashEvo(const Run& run, std::string_view side, Flash flash, Then then) {
  const vivo* evo = run.mon(side);
  platform::Group* group = evo != nullptr ? evo->group.get() : nullptr;
  platform::Image* picture = evo != nullptr ? evo->image.get() : nullptr;
  platform::Image* shape = nullptr;
  if (group != nullptr && picture != nullptr)
    shape = flash.colour.empty() ? shapeMaker::create(picture)
                                 : shapeMaker::createColorShape(picture, flash.colour);
  if (shape == nullptr) {
    // Waits as long as the flash would have taken: 3 cycles of 100 ms each way make 600 ms.
    after(flash.n * 2 * flash.time, std::move(then));
    return;
  }
  // Inside the evo's group the silhouette follows the sprite's own motions. It starts invisible,
  // so the first fade rises from 0.
  group->insert(*shape);
  shape->alpha = 0;
  flashCycle(shape, flash, std::max(flash.n, 1), std::move(then));
}

// The last tick that changes alpha is even, so the sprite ends fully opaque. With n = 2, `then`
// comes at tick 5, after 600 ms.
void blinkEvo(const Run& run, std::string_view side, int n, Then then) {
  platform::Handle<platform::Group> group = evoGroup(run, side);
  every(120, [group, n, then = std::move(then)](int count) {
    if (count > 2 * n) {
      if (then) then();
      return false;
    }
    if (platform::Group* g = group.get()) g->alpha = count % 2 == 1 ? 0.5 : 1;
    return true;
  });
}

void recoilEvo(const Run& run, std::string_view side, Then then) {
  platform::Group* group = evoGroup(run, side);
  const double y = group != nullptr ? group->y : 0;
  // The raw pointer may be dead when the second step starts, so that step asks the handle again.
  platform::Handle<platform::Group> held = group;
  move(group, {.time = 60, .y = y + 2, .onComplete = [held, y, then = std::move(then)] {
                 move(held.get(), {.time = 100, .y = y, .onComplete = then});
               }});
}

// Fades the attacker out towards the opponent over `f` ms, then brings it back from `d` ms on, so
// `then` comes at about d + 100. The two clocks are independent: with `d` below `f`, the return
// would start while the way out is still running.
void goToFront(const Run& run, double d, double f, Then then) {
  platform::Group* group = evoGroup(run, run.attacker);
  const bool own = run.attacker == "player";
  const double x = group != nullptr ? group->x : 0;
  const double y = group != nullptr ? group->y : 0;
  move(group, {.time = f, .x = x + (own ? 15 : -15), .y = y + (own ? -5 : 5), .alpha = 0});
  platform::Handle<platform::Group> held = group;
  after(d, [held, x, y, then = std::move(then)] {
    move(held.get(), {.time = 100, .x = x, .y = y, .alpha = 1, .onComplete = then});
  });
}

// Works like `goToFront` without a `then`: a caller that needs to follow it must time its own step
// to d + 100 ms. A missing sprite is skipped without waiting.
void sinkEvo(const Run& run, double d, std::string_view side) {
  platform::Group* group = evoGroup(run, side);
  if (group == nullptr) return;
  const double y = group->y;
  move(group, {.time = 40, .y = y + 5, .alpha = 0});
  platform::Handle<platform::Group> held = group;
  after(d, [held, y] { move(held.get(), {.time = 100, .y = y, .alpha = 1}); });
}

// ---- sprites and sounds ----
void sound(std::string_view name) {
  music::playSound(name);
}

// Takes the name as an owned string, because a view could dangle before the timer fires.
void soundAt(double ms, std::string name) {
  after(ms, [name = std::move(name)] { sound(name); });
}

// These sprites are not in the registry; `stop` ends them through attacks_animations::stop.
void sprite(std::string_view name, std::string_view from, Then then) {
  attacks_animations::play(name, from, std::move(then));
}

// ---- texts and strikes ----
bool flagged(const Json& result, std::string_view key) {
  const Json* value = json::find(result, key);
  return value != nullptr && !value->is_null() && !(value->is_boolean() && !value->get<bool>());
}

std::string amount(const Json& value) {
  if (value.is_string()) return value.get<std::string>();
  if (const auto whole = json::asInteger(value)) return std::to_string(*whole);
  return json::dump(value);
}

void showFloatingText(const Run& run, std::string_view side, std::optional<std::string> text, Colour colour) {
  const platform::Group* group = evoGroup(run, side);
  if (group == nullptr) return;
  const bool own = side == "player";
  // Converted to content coordinates once, so the text does not follow later motions of the
  // sprite.
  const platform::Point at = own ? group->localToContent(10, 10) : group->localToContent(-10, 0);
  const std::string column = own ? "left" : "right";
  Registry& r = registry();
  // Older texts of the same column move up before the new one is created, so the new one keeps its
  // starting place.
  for (const std::shared_ptr<fadeText>& alive : *r.texts)
    if (alive->pos == column)
      if (platform::Group* wrap = alive->wrapGroup.get()) wrap->y -= textLift * data().scaleN;
  fadeText::create({.theText = text ? *text : amount(Json(run.shownDamage)),
                    .color = colour == Colour::red ? "red" : "green",
                    .xPos = at.x,
                    .yPos = at.y,
                    .pos = column,
                    .objectStoreTable = r.texts});
}

void finishAttack(const RunPtr& run) {
  if (run->finished) return;
  // Set before the after-effects and the callback, so that a nested or repeated call returns at
  // once. The callback comes last and is moved out of the run first, which releases what it
  // captured once it has run.
  run->finished = true;
  applyAfterEffects(*run);
  const std::function<void()> callback = std::move(run->callback);
  if (callback) callback();
}

// The first matching case wins: missed, shield, counter, then a plain hit. Pass `moreToCome` as
// false for the last strike, or the attack never finishes from here.
void resolveHit(const RunPtr& run, bool moreToCome, std::string flashColour) {
  const std::string& target = run->target;
  const auto finish = [&] {
    if (!moreToCome) finishAttack(run);
  };
  if (run->missed) {
    sound("missed");
    showFloatingText(*run, target, "MISSED", Colour::green);
    return finish();
  }
  // With 3 hits in total and a shieldbreak of 1, the shield case applies while 3 or 2 hits remain
  // (0 or 1 done); with 1 remaining, 2 are done and the strike lands as a normal hit.
  const int hitsDone = run->hitsTotal - run->hitsRemaining;
  if (run->shieldbreak && hitsDone <= *run->shieldbreak) {
    sound("shieldbreak");
    if (run->breakerDamage) {
      // Damage of 10 with a breaker damage of 5 makes the text show 15.
      run->shownDamage += *run->breakerDamage;
      sprite("hit", run->attacker);
      showFloatingText(*run, target);
      flashEvo(*run, target, {.n = 3, .time = 100, .alpha = 0.5, .colour = flashColour});
    } else {
      flashEvo(*run, target, {.n = 1, .time = 200, .alpha = 0.5, .colour = flashColour});
    }
    return finish();
  }
  if (run->counter) {
    sound("seedshot1");
    showFloatingText(*run, target, "COUNTER", Colour::green);
    recoilEvo(*run, target);
    return finish();
  }
  sound("hit");
  sprite("hit", run->attacker);
  showFloatingText(*run, target);
  // On the last strike the callback runs here, before the flash starts; nothing waits for the
  // flash to end.
  finish();
  flashEvo(*run, target, {.n = 3, .time = 100, .alpha = 0.5, .colour = flashColour});
}

}  // namespace detail

Fields& fields() {
  static Fields instance;
  return instance;
}

void call(CallParams params, std::function<void()> callback) {
  using namespace detail;
  const RunPtr run = makeRun(std::move(params), std::move(callback));
  // Done before the check below, so it also happens when one of the sprites is missing.
  useSprites(run->playerMon, run->enemyMon);
  attacks_animations::Fields& sprites = attacks_animations::fields();
  if (!run->playerMon || !run->enemyMon) {
    platform::console::print("attack " + run->animation + " without both evo sprites: nothing plays");
    // The after-effects and the callback still come, so a caller waiting for the attack does not
    // hang.
    return finishAttack(run);
  }
  // Set before the choreography starts, since its attack sprites can begin within `play`.
  sprites.playerVivo = run->playerMon;
  sprites.enemyVivo = run->enemyMon;
  const Choreography* found = choreography(run->animation);
  if (found == nullptr) return genericHit(run);
  found->play(run);
}

// Cancelling drops the pending steps without running them, and nothing here calls `finishAttack`,
// so running attacks end silently.
void stop() {
  using namespace detail;
  Registry& r = registry();
  for (const auto& timer : r.timers) timer.cancel();
  for (const auto& transition : r.transitions) transition.cancel();
  for (const auto& effect : r.effects) effect->remove();
  r.timers.clear();
  r.transitions.clear();
  r.effects.clear();
  // The texts are moved to a local list first, so removing them cannot disturb the loop, and each
  // stays alive until its `remove` has returned.
  const FadeTextList texts = std::move(*r.texts);
  r.texts->clear();
  for (const std::shared_ptr<fadeText>& text : texts) text->remove(true);
  attacks_animations::stop();
}

// Prunes first, so ended steps do not count. Held full-screen effects are included; attack sprites
// and floating texts are not.
size_t registered() {
  detail::Registry& r = detail::registry();
  r.prune();
  return r.timers.size() + r.transitions.size() + r.effects.size();
}

// A reference to the live list, which changes as texts come and go; copy it to keep a snapshot.
const FadeTextList& floatingTexts() {
  return *detail::registry().texts;
}

}  // namespace attacks
