// The 72 choreographies by animation name, groups of alike ones as rows of
// a table, and genericHit for every other name.
#include <map>
#include <vector>

#include "scene/battle/attacks/attacks_run.h"
#include "scene/battle/vivo/vivo.h"

namespace attacks::detail {
namespace {

// Maps each animation name to a function that starts its sounds, motions and sprites and leaves
// the rest to callbacks and timers. Such a function returns long before the attack is over, so its
// later steps capture the run by value. Every strike in the table leads to resolveHit() and every
// status move to finishAttack(); the Ending stored beside the function says which, and
// endsInStrike() reads it. A choreography that lost its last callback would never report its end,
// so each one hangs that call on exactly one sprite, motion or timer.
constexpr double pause = 100;

// A delay of 0, the default, means at once.
struct Cue {
  const char* sound;
  double at = 0;
};

void cues(const std::vector<Cue>& list) {
  for (const Cue& cue : list) {
    if (cue.at == 0) {
      sound(cue.sound);
    } else {
      // Each delay is passed on as it stands, not added to the one before: "rollon" starts its
      // first sound at once and asks for the second at 800.
      soundAt(cue.at, cue.sound);
    }
  }
}

// Starts nothing itself. The wait begins when the returned function is called, usually at the end
// of a sprite.
Then strikeAfter(const RunPtr& run, double ms, std::string colour = {}) {
  return [run, ms, colour] { after(ms, [run, colour] { resolveHit(run, false, colour); }); };
}

// The counterpart of strikeAfter() for status moves.
Then finishAfter(const RunPtr& run, double ms) {
  return [run, ms] { after(ms, [run] { finishAttack(run); }); };
}

// ---- group 1: approach strikes ----
struct Approach {
  // Serves both as the animation's key in the table and as the name of the sprite to play, so the
  // two must be the same.
  const char* name;
  double d;
  double f;
  std::vector<Cue> sounds;
  // Milliseconds between the end of the sprite and the hit.
  double p;
};
const std::vector<Approach>& approaches() {
  static const std::vector<Approach> rows = {
      {"bite", 400, 40, {{"bite"}}, 100},
      {"devour", 400, 40, {{"devour"}}, 100},
      {"swiftattack", 400, 40, {{"seedshot1"}, {"dash2", 100}}, 100},
      {"tailswipe", 800, 40, {{"tailswipe"}}, 100},
      {"lash", 800, 40, {{"tailswipe"}}, 100},
      {"rollon", 800, 40, {{"rollon1"}, {"rollon2", 800}}, 100},
      {"wingattack", 800, 40, {{"wingattack"}}, 100},
      {"aerialslash", 800, 40, {{"wingattack"}}, 100},
      {"guillotine", 800, 40, {{"guillotine"}}, 100},
      {"crush", 800, 40, {{"cubicsmash2"}}, 100},
      {"strangle", 800, 40, {{"strangle"}}, 100},
      {"explosivesting", 800, 40, {{"sting2"}, {"explosion", 600}}, 100},
      {"lifeleech", 1200, 40, {{"lifeleech"}}, 100},
      {"rapidspin", 1200, 120, {{"rapidspin"}}, 100},
      {"dash", 500, 40, {{"dash1"}, {"dash2", 200}}, 130},
      {"bodyslam", 500, 40, {{"dash1"}, {"dash2", 200}}, 130},
      {"shovelstrike", 500, 40, {{"dash1"}, {"dash2", 200}}, 130},
      {"sneakattack", 500, 40, {{"dash1"}, {"dash2", 200}}, 130},
      {"backstab", 500, 40, {{"dash1"}, {"backstab", 100}}, 130},
      {"bubblebeam", 500, 40, {{"bubblebeam"}}, 130},
  };
  return rows;
}

void approach(const RunPtr& run, const Approach& row) {
  cues(row.sounds);
  // The motion and the sprite start together. The hit waits for the sprite alone, so changing the
  // motion's numbers does not shift it.
  goToFront(*run, row.d, row.f);
  sprite(row.name, run->attacker, strikeAfter(run, row.p));
}

// ---- group 2: approach strikes with an impact ----
void impact(const RunPtr& run, const char* name, std::vector<Cue> sounds, double hitDelay,
            const char* hitSound) {
  cues(sounds);
  goToFront(*run, 700);
  // Three waits follow one another: the sprite, then hitDelay, then the "hit" sprite with its
  // pause. For "tempokick" that is 120 ms before the second sound and the "hit" sprite, and 100 ms
  // from that sprite's end to the hit.
  sprite(name, run->attacker, [run, hitDelay, hitSound] {
    after(hitDelay, [run, hitSound] {
      // The sound name is optional. It is kept as a bare pointer until the timer fires, so it must
      // be a literal or live as long.
      if (hitSound != nullptr) sound(hitSound);
      sprite("hit", run->attacker, strikeAfter(run, pause));
    });
  });
}

// ---- group 3: nudge strikes ----
void nudgeStrike(const RunPtr& run, const char* name, std::vector<Cue> atStart, std::vector<Cue> afterNudge) {
  cues(atStart);
  // The second list is copied into the callback because the parameter is gone by the time the
  // nudge ends. Its delays count from that moment: "cubicsmash" asks for its second sound 240 ms
  // after the nudge.
  nudgeEvo(*run, run->attacker, 1, [run, name, afterNudge] {
    cues(afterNudge);
    sprite(name, run->attacker, strikeAfter(run, pause));
  });
}

// Nudge, tremble and sprite run strictly one after the other, each started by the end of the one
// before. The sprite goes by the run's animation, since "sting" and "toxicsting" share this
// function.
void sting(const RunPtr& run) {
  nudgeEvo(*run, run->attacker, 1, [run] {
    sound("sting1");
    trembleEvo(*run, run->attacker, 10, [run] {
      sound("sting2");
      sprite(run->animation, run->attacker, strikeAfter(run, pause));
    });
  });
}

// ---- group 4: charged strikes ----
const Flash yellowTwice{.n = 2, .time = 200, .alpha = 0.8, .colour = "yellow"};

void spark(const RunPtr& run) {
  sound("spark");
  goToFront(*run, 200, 20, [run] {
    // Given no callback, the tremble runs beside the sprite, and the hit follows the sprite's end
    // without a pause.
    trembleEvo(*run, run->target, 10);
    sprite("spark", run->attacker, [run] { resolveHit(run, false, "yellow"); });
  });
}

void lightningstrike(const RunPtr& run) {
  trembleEvo(*run, run->target, 10);
  flashEvo(*run, run->target, yellowTwice);
  sound("lightningstrike");
  sprite("lightningstrike", run->attacker, [run] { resolveHit(run, false, "yellow"); });
}

void electricwave(const RunPtr& run) {
  trembleEvo(*run, run->attacker, 10);
  flashEvo(*run, run->attacker, yellowTwice);
  sound("electricwave");
  // This row has travel 0, for which place() picks the evo opposite the one named; naming the
  // target therefore puts the wave on the attacker. The second sprite names the attacker and so
  // lands on the target.
  sprite("electricwave", run->target);
  after(400, [run] {
    trembleEvo(*run, run->target, 10);
    // The hit hangs on this second sprite; the first has no callback and may end when it likes.
    sprite("electricwave2", run->attacker, [run] { resolveHit(run, false, "yellow"); });
  });
}

void plasmabeam(const RunPtr& run) {
  sound("plasmabeam");
  trembleEvo(*run, run->attacker, 10);
  flashEvo(*run, run->attacker, yellowTwice);
  sprite("plasmabeam", run->attacker, [run] { resolveHit(run, false, "yellow"); });
  // Runs on its own clock beside the beam, whose row lasts 600 ms, so the target reacts halfway
  // through.
  after(300, [run] {
    trembleEvo(*run, run->target, 10);
    flashEvo(*run, run->target, yellowTwice);
  });
}

void prank(const RunPtr& run) {
  sound("prank");
  goToFront(*run, 200, 20, [run] {
    trembleEvo(*run, run->target, 10);
    // With no sprite to wait for, the hit comes as soon as the approach ends, while the tremble is
    // still starting.
    resolveHit(run, false, "purple");
  });
}

// ---- group 5: multi-hit strikes ----
using Strike = void (*)(const RunPtr& run, Then struck);

// One strike; at its end the hits remaining drop and the next one starts
// while any remain, else the last resolves.
void repeater(const RunPtr& run, Strike strike) {
  strike(run, [run, strike] {
    // Counted down before the test. Starting from 3, the count goes to 2 and 1, each resolving a
    // hit with more to come, and then to 0, which resolves the last. A start of 1 or less still
    // gives one strike.
    --run->hitsRemaining;
    if (run->hitsRemaining > 0) {
      resolveHit(run, true);
      return repeater(run, strike);
    }
    resolveHit(run);
  });
}

void nudgeThenOwn(const RunPtr& run, const char* soundName, Then struck) {
  nudgeEvo(*run, run->attacker, 1, [run, soundName, struck = std::move(struck)] {
    // The sound name is passed separately because it may differ from the animation: "doubleslash"
    // uses the sound "tailswipe".
    sound(soundName);
    sprite(run->animation, run->attacker, struck);
  });
}

void throwStrike(const RunPtr& run, const char* first, const char* second, double secondAt, Then struck) {
  sound(first);
  nudgeEvo(*run, run->attacker, 1, [run, second, secondAt, struck = std::move(struck)] {
    sprite(run->animation, run->attacker, struck);
    // Counted from the start of the sprite, not of the nudge. For "watershuriken" the 400 ms equal
    // the sprite's travel time, so the sound falls on its arrival.
    soundAt(secondAt, second);
  });
}

const std::map<std::string, Strike, std::less<>>& strikes() {
  static const std::map<std::string, Strike, std::less<>> table = {
      {"pecking",
       [](const RunPtr& run, Then struck) {
         sound("pecking");
         sprite("pecking", run->attacker, std::move(struck));
       }},
      {"doublekick",
       [](const RunPtr& run, Then struck) {
         sound("tempokick2");
         // There is no sprite called "doublekick", so each kick shows the plain "hit".
         sprite("hit", run->attacker, std::move(struck));
       }},
      {"watershuriken",
       [](const RunPtr& run, Then struck) {
         throwStrike(run, "watershuriken1", "watershuriken2", 400, std::move(struck));
       }},
      {"seedshot", [](const RunPtr& run,
                      Then struck) { throwStrike(run, "seedshot1", "seedshot2", 300, std::move(struck)); }},
      {"furyattack",
       [](const RunPtr& run, Then struck) { nudgeThenOwn(run, "furyattack", std::move(struck)); }},
      {"doubleleech",
       [](const RunPtr& run, Then struck) { nudgeThenOwn(run, "doubleleech", std::move(struck)); }},
      {"twinray", [](const RunPtr& run, Then struck) { nudgeThenOwn(run, "twinray", std::move(struck)); }},
      {"doubleslash",
       [](const RunPtr& run, Then struck) { nudgeThenOwn(run, "tailswipe", std::move(struck)); }},
  };
  return table;
}

void multiHit(const RunPtr& run, Strike strike) {
  // The approach is made once, before the first strike, because repeater() runs the strike again
  // for each further hit. The other multi-hit moves nudge within each strike instead.
  if (run->animation == "pecking") goToFront(*run, 400);
  if (run->animation == "doublekick") goToFront(*run, 400, 50);
  repeater(run, strike);
}

// ---- group 6: strikes with motions of their own ----
void freefall(const RunPtr& run) {
  sound("freefall1");
  soundAt(240, "freefall2");
  const vivo* evo = run->mon(run->attacker);
  platform::Group* group = evo != nullptr ? evo->group.get() : nullptr;
  // The resting height is read before the jump, as the way back needs it once the group has moved.
  const double y = group != nullptr ? group->y : 0;
  move(group, {.time = 100, .y = y - 260});
  // The group may be gone by the time the evo is to come down, so the timer keeps a handle and
  // asks it again instead of holding the bare pointer.
  const platform::Handle<platform::Group> held = group;
  after(1200, [held, y] { move(held.get(), {.time = 100, .y = y}); });
  // The way down starts at 1200 and takes 100 ms, so the hit falls on the landing.
  after(1300, [run] { resolveHit(run); });
}

void earthquake(const RunPtr& run) {
  sound("earthquake");
  // The pause starts when the shaking ends.
  shakeScreen(*run, 20, strikeAfter(run, pause));
}

void earthtomb(const RunPtr& run) {
  sound("earthtomb");
  sinkEvo(*run, 500, run->attacker);
  // With travel 0, naming the target shows the tomb at the attacker. Each of the two sprites has
  // its own offsets for its side: a player attacking gets "earthtomb" with x offset 46, an enemy
  // attacking gets "earthtomb_reverse" with -36.
  sprite(run->target == "enemy" ? "earthtomb" : "earthtomb_reverse", run->target);
  // The target starts to sink 200 ms after the attacker. The hit depends on the "dig" sprite, not
  // on either sinking.
  after(200, [run] {
    sinkEvo(*run, 500, run->target);
    sprite("dig", run->attacker, strikeAfter(run, 130));
  });
}

void wrap(const RunPtr& run) {
  sound("wrap");
  goToFront(*run, 400, 40, [run] {
    sprite("wrap", run->target);
    // Counted from the end of the approach. The sprite's row lasts 900 ms, so the hit comes while
    // it is still shown.
    after(700, [run] { resolveHit(run); });
  });
}

// ---- group 7: status moves with a sprite from the attacker ----
void ownThenFinish(const RunPtr& run) {
  // Plays the sprite named like the animation, so a move using this needs an entry of that name in
  // the sprite table.
  sprite(run->animation, run->attacker, finishAfter(run, pause));
}

void withSound(const RunPtr& run, const char* name) {
  sound(name);
  ownThenFinish(run);
}

void trembling(const RunPtr& run) {
  // The animation name doubles as the sound name here, which holds for "howl" and "buzz".
  sound(run->animation);
  trembleEvo(*run, run->attacker, 20);
  ownThenFinish(run);
}

void nudgedSpore(const RunPtr& run) {
  nudgeEvo(*run, run->attacker, 1, [run] {
    // "sweetscent" shares this sound but shows its own sprite, which ownThenFinish() takes from
    // the run.
    sound("spore");
    ownThenFinish(run);
  });
}

void windsweep(const RunPtr& run) {
  sound("windsweep");
  sprite("windsweep", run->attacker, [run] {
    after(pause, [run] {
      sound("windsweep2");
      flashEvo(*run, run->attacker, {.n = 1, .time = 200, .alpha = 0.8});
      flashEvo(*run, run->target, {.n = 1, .time = 200, .alpha = 0.8});
      // Called in the same step as the flashes, without waiting for them to end.
      finishAttack(run);
    });
  });
}

void gargoylescurse(const RunPtr& run) {
  sound("gargoylescurse");
  sprite("gargoylescurse", run->attacker, [run] {
    flashEvo(*run, run->target, {.n = 2, .time = 300, .alpha = 0.8, .colour = "purple"});
    // Flash and tremble have no callbacks; the end comes 100 ms after they start, however long
    // they last.
    trembleEvo(*run, run->target, 2);
    after(pause, [run] { finishAttack(run); });
  });
}

// ---- group 8: status moves with a sprite from the target ----
void fromTargetThen(const RunPtr& run, const char* soundName, double finishAt) {
  sound(soundName);
  sprite(run->animation, run->target);
  // Timed from the start, not from the sprite's end: "growth" has a row of 900 ms but finishes at
  // 700. Use fromTargetToEnd() where the sprite has to play out first.
  after(finishAt, [run] { finishAttack(run); });
}

void fromTargetToEnd(const RunPtr& run, double p) {
  sprite(run->animation, run->target, finishAfter(run, p));
}

void rootknot(const RunPtr& run) {
  sound("plants2");
  nudgeEvo(*run, run->attacker, 1, [run] {
    sprite("rootknot", run->target);
    // The 700 ms begin when the nudge is over, as this is set within its callback.
    after(700, [run] { finishAttack(run); });
  });
}

void electriccharge(const RunPtr& run) {
  trembleEvo(*run, run->attacker, 10);
  flashEvo(*run, run->attacker, {.n = 1, .time = 400, .alpha = 1, .colour = "yellow"});
  sound("electriccharge");
  // Unlike most sprite endings here, this one adds no pause.
  sprite("electriccharge", run->target, [run] { finishAttack(run); });
}

// ---- group 9: status moves with logic of their own ----
void boost(const RunPtr& run) {
  sound("boost");
  flashEvo(*run, run->attacker, {.n = 2, .time = 150, .alpha = 0.7});
  // The attack finishes at once; the flash has no part in the timing.
  finishAttack(run);
}

void counterattack(const RunPtr& run) {
  sound("boost");
  showFloatingText(*run, run->attacker, "COUNTER", Colour::green);
  flashEvo(*run, run->attacker, {.n = 1, .time = 200, .alpha = 0.8});
  finishAttack(run);
}

void caloricacceleration(const RunPtr& run) {
  sound("caloricacceleration");
  flashEvo(*run, run->attacker, {.n = 5, .time = 100, .alpha = 0.8});
  // The end hangs on the tremble; the flash beside it is not waited for.
  trembleEvo(*run, run->attacker, 40, [run] { finishAttack(run); });
}

void harden(const RunPtr& run) {
  sound("harden");
  trembleEvo(*run, run->attacker, 20);
  flashEvo(*run, run->attacker, {.n = 1, .time = 400, .alpha = 0.5});
  // A fixed time ends the move, since neither the tremble nor the flash is given a callback.
  after(700, [run] { finishAttack(run); });
}

// The sight's second half: "detect2" shows on the target, then the end.
void detectEnd(const RunPtr& run) {
  after(pause, [run] {
    sound("detect2");
    // Its row has travel 0, so naming the attacker is what places it on the target.
    sprite("detect2", run->attacker, [run] { finishAttack(run); });
  });
}

void focus(const RunPtr& run) {
  sound("focus");
  // Differs from detect() in its first half alone: blinking takes the place of the "detect1"
  // sprite.
  blinkEvo(*run, run->attacker, 3, [run] { detectEnd(run); });
}

void detect(const RunPtr& run) {
  sound("detect1");
  sprite("detect1", run->attacker, [run] { detectEnd(run); });
}

void inferno(const RunPtr& run) {
  holdEffect("inferno");
  flashEvo(*run, run->target, {.n = 2, .time = 200, .alpha = 0.8, .colour = "red"});
  sound("heatwave");
  holdEffect("heatwave");
  flashEvo(*run, run->attacker, {.n = 2, .time = 200, .alpha = 0.8, .colour = "red"});
  // The held effects are given no callback, so the move ends on this clock.
  after(800, [run] { finishAttack(run); });
}

using Table = std::map<std::string, Choreography, std::less<>>;

void addStrikes(Table& t) {
  // Each function keeps a reference to its row. That holds because the rows are a static list that
  // is never changed; a local copy of the list would leave the references dangling.
  for (const Approach& row : approaches())
    t[row.name] = {Ending::strike, [&row](const RunPtr& run) { approach(run, row); }};
  // The sound comes 100 ms late, and the "hit" sprite that follows has no sound of its own.
  t["horndrill"] = {Ending::strike, [](const RunPtr& r) {
                      impact(r, "horndrill", {{"horndrill", 100}}, 0, nullptr);
                    }};
  t["wallbreaker"] = {Ending::strike, [](const RunPtr& r) {
                        impact(r, "wallbreaker", {{"wallbreaker", 100}}, 0, nullptr);
                      }};
  t["tempokick"] = {Ending::strike,
                    [](const RunPtr& r) { impact(r, "tempokick", {{"tempokick1"}}, 120, "tempokick2"); }};
  t["windblow"] = {Ending::strike, [](const RunPtr& r) { nudgeStrike(r, "windblow", {}, {{"windblow"}}); }};
  t["tornado"] = {Ending::strike, [](const RunPtr& r) { nudgeStrike(r, "tornado", {}, {{"tornado"}}); }};
  t["firesneeze"] = {Ending::strike,
                     [](const RunPtr& r) { nudgeStrike(r, "firesneeze", {{"firesneeze"}}, {}); }};
  t["cubicsmash"] = {Ending::strike, [](const RunPtr& r) {
                       nudgeStrike(r, "cubicsmash", {}, {{"cubicsmash1"}, {"cubicsmash2", 240}});
                     }};
  t["sting"] = t["toxicsting"] = {Ending::strike, sting};
  for (const auto& [name, play] : std::initializer_list<std::pair<const char*, void (*)(const RunPtr&)>>{
           {"spark", spark},
           {"lightningstrike", lightningstrike},
           {"electricwave", electricwave},
           {"plasmabeam", plasmabeam},
           {"prank", prank},
           {"freefall", freefall},
           {"earthquake", earthquake},
           {"earthtomb", earthtomb},
           {"wrap", wrap}})
    t[name] = {Ending::strike, play};
  // The function pointer is copied into the capture under its own name, as C++17 does not let a
  // lambda capture a structured binding directly.
  for (const auto& [name, strike] : strikes())
    t[name] = {Ending::strike, [strike = strike](const RunPtr& run) { multiHit(run, strike); }};
}

void addStatusMoves(Table& t) {
  // For these five the animation, the sound and the sprite share one name; "ringoffire" below
  // needs its own line because its sound differs.
  for (const char* name : {"shielding", "heatup", "waterbarrier", "sonicbeam", "reserves"})
    t[name] = {Ending::status, [name](const RunPtr& run) { withSound(run, name); }};
  t["ringoffire"] = {Ending::status, [](const RunPtr& run) { withSound(run, "fireshot"); }};
  t["howl"] = t["buzz"] = {Ending::status, trembling};
  t["spore"] = t["sweetscent"] = {Ending::status, nudgedSpore};
  t["windsweep"] = {Ending::status, windsweep};
  t["gargoylescurse"] = {Ending::status, gargoylescurse};
  t["rootknot"] = {Ending::status, rootknot};
  t["infestation"] = {Ending::status, [](const RunPtr& run) {
                        sound("infestation");
                        fromTargetToEnd(run, 120);
                      }};
  t["fogbomb"] = {Ending::status, [](const RunPtr& run) {
                    sound("seedshot1");
                    sprite("fogbomb", run->target);
                    // The move finishes together with its second sound, 150 ms in, while the
                    // sprite's row runs for 900 ms.
                    after(150, [run] {
                      sound("fogbomb");
                      finishAttack(run);
                    });
                  }};
  t["growth"] = {Ending::status, [](const RunPtr& run) { fromTargetThen(run, "focus", 700); }};
  t["spikyskin"] = {Ending::status, [](const RunPtr& run) { fromTargetThen(run, "spikyskin", 700); }};
  t["sundance"] = {Ending::status, [](const RunPtr& run) {
                     sound("sundance");
                     fromTargetToEnd(run, pause);
                   }};
  t["electriccharge"] = {Ending::status, electriccharge};
  for (const auto& [name, play] : std::initializer_list<std::pair<const char*, void (*)(const RunPtr&)>>{
           {"boost", boost},
           {"counterattack", counterattack},
           {"caloricacceleration", caloricacceleration},
           {"harden", harden},
           {"focus", focus},
           {"detect", detect},
           {"inferno", inferno}})
    t[name] = {Ending::status, play};
}

const Table& choreographies() {
  // Built on first use and left unchanged, so the pointers choreography() gives out stay valid. A
  // name assigned twice would keep the later choreography without notice.
  static const Table table = [] {
    Table t;
    addStrikes(t);
    addStatusMoves(t);
    return t;
  }();
  return table;
}

}  // namespace

// Gives null for a name without a choreography of its own; callers have to test for it.
const Choreography* choreography(std::string_view name) {
  const auto found = choreographies().find(name);
  return found != choreographies().end() ? &found->second : nullptr;
}

void genericHit(const RunPtr& run) {
  sound("hit");
  nudgeEvo(*run, run->attacker, 1, [run] {
    sprite("hit", run->attacker);
    // The end hangs on the flash, three times 100 ms, and not on the sprite. It goes to
    // finishAttack(), so it is not a strike in the sense of endsInStrike().
    flashEvo(*run, run->target, {.n = 3, .time = 100, .alpha = 0.5}, [run] { finishAttack(run); });
  });
}

}  // namespace attacks::detail

namespace attacks {

const std::vector<std::string>& choreographyNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> all;
    // Taken from an ordered map, so the names come out sorted, strikes and status moves mixed.
    for (const auto& [name, entry] : detail::choreographies()) all.push_back(name);
    return all;
  }();
  return names;
}

bool endsInStrike(std::string_view name) {
  const detail::Choreography* found = detail::choreography(name);
  // False for status moves and also for unknown names, so a false answer does not prove that the
  // name exists.
  return found != nullptr && found->ending == detail::Ending::strike;
}

}  // namespace attacks
