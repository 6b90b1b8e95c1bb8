// The attack choreographies on the manual clock: when strikes resolve, what
// each outcome shows, the multi-hit count, `stop`, and the table itself.
#include "scene/battle/attacks/attacks.h"

#include <gtest/gtest.h>

#include <set>

#include "attack_stage.h"
#include "platform/console.h"

namespace {

// Strikes and callbacks land on frame ends, so times are compared with a tolerance of a few
// frames.
constexpr double frame = platform::Clock::frameMs;

// Most tests go through playToEnd, which steps the clock and lets collect note each text with the
// time at which it appeared.
class Attacks : public AttackStage {
 protected:
  // Plays the attack and runs it to its callback: the ms it took and the
  // texts in the order they appeared.
  struct Played {
    // Stays 0 when the callback does not come within the limit, and took is then 0 as well.
    int calls = 0;
    double took = 0;
    std::vector<std::string> shown;
    std::vector<double> textTimes;
  };
  // The limit keeps an attack that never calls back from looping forever. It is counted on the
  // manual clock, not in real time.
  Played playToEnd(attacks::CallParams p, double limitMs = 4000) {
    Played out;
    const double start = now();
    size_t seen = 0;
    attacks::call(std::move(p), [&] {
      ++out.calls;
      out.took = now() - start;
    });
    // Catches texts made within the call itself, before any frame has passed, as with counters and
    // status effects.
    collect(out, seen, start);
    while (out.calls == 0 && now() - start < limitMs) {
      // One frame at a time, so that the recorded times are accurate to a frame. The look after
      // each step also covers the frame of the callback, which is when the last strike shows its
      // text.
      frames(1);
      collect(out, seen, start);
    }
    return out;
  }
  // The texts made since the last look (each new one is the last of the list).
  void collect(Played& out, size_t& seen, double start) {
    const auto live = texts();
    for (size_t i = seen; i < live.size(); ++i) {
      out.shown.push_back(live[i]);
      out.textTimes.push_back(now() - start);
    }
    // Follows the list down as well as up, so texts that expire do not hide those added later.
    seen = live.size();
  }
};

TEST_F(Attacks, TheTableHoldsSeventyTwoNamesFortySixStrikesAndTwentySixStatusMoves) {
  const auto& names = attacks::choreographyNames();
  EXPECT_EQ(names.size(), 72u);
  // The remaining 72 - 46 = 26 names are the status moves.
  EXPECT_EQ(std::ranges::count_if(names, [](const std::string& n) { return attacks::endsInStrike(n); }), 46);
  for (const char* status : {"boost", "inferno", "detect", "windsweep", "rootknot"})
    EXPECT_FALSE(attacks::endsInStrike(status));
  for (const char* strike : {"bite", "pecking", "earthquake", "wrap", "prank"})
    EXPECT_TRUE(attacks::endsInStrike(strike));
}

// Also a leak check: after the callback and another 1600 ms, no registered item, sprite or text
// may remain.
TEST_F(Attacks, EveryChoreographyFromBothSidesPlaysOnlyKnownSpritesAndCallsBackOnce) {
  platform::console::Capture console;
  for (const std::string& name : attacks::choreographyNames())
    for (const char* side : {"player", "enemy"}) {
      SCOPED_TRACE(name + " from " + side);
      const Played played = playToEnd(params(name, side, {{"hits", 2}}));
      EXPECT_EQ(played.calls, 1);
      advance(1600);
      EXPECT_EQ(attacks::registered(), 0u);
      EXPECT_TRUE(attacks_animations::liveSprites().empty());
      EXPECT_TRUE(attacks::floatingTexts().empty());
    }
  // Both complaints of the sprite player, about an unknown name and about a missing group or evo,
  // begin with these words.
  EXPECT_FALSE(console.contains("attack sprite"));
}

// For a single strike the damage text and the callback fall at the same time, since resolving the
// last strike ends the attack. The 10 is the damage that the stage's params carry by default.
TEST_F(Attacks, StrikesResolveOnTheirGroupsTimelines) {
  struct Case {
    const char* name;
    int hits;
    double resolvesAt;
  };
  for (const Case& c : {Case{"bite", 1, 700}, Case{"earthquake", 1, 1125}, Case{"freefall", 1, 1300},
                        Case{"spark", 1, 700}, Case{"wrap", 1, 1200}, Case{"backstab", 1, 430}}) {
    SCOPED_TRACE(c.name);
    const Played played = playToEnd(params(c.name, "player", {{"hits", c.hits}}));
    ASSERT_EQ(played.shown.size(), 1u);
    EXPECT_EQ(played.shown[0], "10");
    EXPECT_NEAR(played.textTimes[0], c.resolvesAt, 2 * frame);
    EXPECT_NEAR(played.took, c.resolvesAt, 2 * frame);
    advance(1600);
  }
}

TEST_F(Attacks, ThreePecksStrikeEveryThreeHundredMsAndTheLastEndsTheAttack) {
  const Played played = playToEnd(params("pecking", "enemy", {{"hits", 3}}));
  EXPECT_EQ(played.shown, (std::vector<std::string>{"10", "10", "10"}));
  ASSERT_EQ(played.textTimes.size(), 3u);
  EXPECT_NEAR(played.textTimes[0], 300, 2 * frame);
  EXPECT_NEAR(played.textTimes[1], 600, 2 * frame);
  EXPECT_NEAR(played.textTimes[2], 900, 2 * frame);
  EXPECT_NEAR(played.took, 900, 2 * frame);
  EXPECT_EQ(plays("pecking"), 3);
}

// Missed is read by its value, so false is a hit, whereas shieldbreak counts by being present, so
// even 0 absorbs one strike. Damage is hidden on an absorbed strike unless breakerDamage is there,
// and that is added to it: 10 + 4 = 14.
TEST_F(Attacks, ResolveHitOutcomes) {
  struct Case {
    const char* label;
    Json result;
    std::vector<std::string> texts;
    const char* sound;
  };
  const Case cases[] = {
      {"missed", {{"missed", true}}, {"MISSED"}, "missed"},
      {"missed false is a hit", {{"missed", false}}, {"10"}, "hit"},
      {"shieldbreak 0 absorbs a single strike", {{"shieldbreak", 0}}, {}, "shieldbreak"},
      {"breakerDamage 0 still shows the damage",
       {{"shieldbreak", 0}, {"breakerDamage", 0}},
       {"10"},
       "shieldbreak"},
      {"breakerDamage adds to the damage", {{"shieldbreak", 1}, {"breakerDamage", 4}}, {"14"}, "shieldbreak"},
      {"counter", {{"counter", true}}, {"COUNTER"}, "seedshot1"},
      {"hit without dmg shows 0", {{"dmg", nullptr}}, {"0"}, "hit"},
      {"fractional damage as sent", {{"dmg", 12.5}}, {"12.5"}, "hit"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Several cases share a sound, so plays are compared with the count before the case.
    const int before = plays(c.sound);
    const Played played = playToEnd(params("bite", "player", c.result));
    EXPECT_EQ(played.calls, 1);
    EXPECT_EQ(played.shown, c.texts);
    EXPECT_EQ(plays(c.sound), before + 1);
    advance(1600);
  }
}

// The shield takes the first two of three strikes, and each adds 5 to the damage: 10 + 5 = 15,
// then 10 + 10 = 20. The third gets through with the normal hit sound and keeps the 20 reached.
TEST_F(Attacks, AShieldAbsorbsTheFirstStrikesOfAMultiHitAndTheBreakerDamageGrows) {
  const Played played =
      playToEnd(params("seedshot", "player", {{"hits", 3}, {"shieldbreak", 2}, {"breakerDamage", 5}}));
  EXPECT_EQ(played.shown, (std::vector<std::string>{"15", "20", "20"}));
  EXPECT_EQ(plays("shieldbreak"), 2);
  EXPECT_EQ(plays("hit"), 1);
  advance(1600);
  // Each strike of a missed multi-hit shows its own text, but the callback still comes once.
  const Played missed = playToEnd(params("furyattack", "player", {{"hits", 3}, {"missed", true}}));
  EXPECT_EQ(missed.shown, (std::vector<std::string>{"MISSED", "MISSED", "MISSED"}));
  EXPECT_EQ(missed.calls, 1);
}

TEST_F(Attacks, AHitCountBeyondTwentyPlaysTwentyStrikesAndOneBelowOnePlaysOne) {
  // The larger limit leaves time for all twenty strikes.
  const Played many = playToEnd(params("doublekick", "player", {{"hits", 1e9}}), 12000);
  EXPECT_EQ(many.calls, 1);
  EXPECT_EQ(plays("tempokick2"), 20);
  advance(1600);
  const Played none = playToEnd(params("doublekick", "player", {{"hits", 0}}));
  EXPECT_EQ(none.calls, 1);
  // The count runs on from the first attack: 20 + 1 = 21.
  EXPECT_EQ(plays("tempokick2"), 21);
}

TEST_F(Attacks, AStatusMoveShowsNoMissButAppliesItsEffects) {
  // The missed flag is ignored because a status move resolves no strike, while the shield key is
  // still applied and gives the one boost sound.
  const Played played = playToEnd(params("shielding", "player", {{"missed", true}, {"shield", 1}}));
  EXPECT_EQ(played.calls, 1);
  EXPECT_EQ(played.shown, std::vector<std::string>{});
  EXPECT_EQ(plays("missed"), 0);
  EXPECT_EQ(plays("boost"), 1);
  const Played inferno = playToEnd(params("inferno", "enemy"));
  EXPECT_NEAR(inferno.took, 800, 2 * frame);
}

TEST_F(Attacks, TheInfernoShowsBothFullScreenEffectsForItsLength) {
  attacks::call(params("inferno", "player"));
  advance(100);
  EXPECT_EQ(environment->numChildren(), 2u);
  // Brings the total to 850 ms, just past the 800 ms of the effects.
  advance(750);
  EXPECT_EQ(environment->numChildren(), 0u);
}

// The missed flag shows no text here either. The expected length is 75 ms plus 600 ms for six
// fades, with a wider tolerance because the rounding to frames adds up over them.
TEST_F(Attacks, AnUnknownNamePlaysTheGenericHitWithoutAText) {
  for (const char* name : {"tacticalwithdrawal", ""}) {
    SCOPED_TRACE(name);
    const int hits = plays("hit");
    const Played played = playToEnd(params(name, "player", {{"missed", true}}));
    EXPECT_EQ(played.calls, 1);
    EXPECT_TRUE(played.shown.empty());
    EXPECT_EQ(plays("hit"), hits + 1);
    // The flash's six fades each end on a frame.
    EXPECT_NEAR(played.took, 75 + 600, 4 * frame);
  }
}

TEST_F(Attacks, StopInTheApproachLeavesTheAttackerFadedAndNothingElse) {
  int calls = 0;
  attacks::call(params("bite", "player"), [&] { ++calls; });
  // Well before the bite resolves at 700 ms, with the attacker already faded out.
  advance(200);
  EXPECT_FALSE(attacks_animations::liveSprites().empty());
  attacks::stop();
  EXPECT_EQ(attacks::registered(), 0u);
  EXPECT_TRUE(attacks::floatingTexts().empty());
  EXPECT_TRUE(attacks_animations::liveSprites().empty());
  EXPECT_EQ(back->numChildren() + front->numChildren(), 0u);
  // Stop does not bring the attacker back, so whoever calls it must make the group visible again
  // if the evo is to be seen.
  EXPECT_EQ(own->group->alpha, 0);
  advance(2000);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(own->group->alpha, 0);
}

TEST_F(Attacks, WithoutBothEvoSpritesTheCallIsAnsweredAtOnce) {
  platform::console::Capture console;
  int calls = 0;
  attacks::CallParams p = params("bite", "player", {{"environment", {{"sun", true}}}});
  // Drops the foe's sprite only; one missing side is enough to skip the choreography.
  p.enemyMon = {};
  attacks::call(std::move(p), [&] { ++calls; });
  EXPECT_EQ(calls, 1);
  // The results of the attack still count without the sprites, so the sun appears although nothing
  // was played.
  EXPECT_TRUE(attacks::sunShown());
  EXPECT_TRUE(console.contains("attack bite without both evo sprites"));
}

TEST_F(Attacks, TwoTextsOnOneSideStackByTwelveScaledUnits) {
  attacks::call(params("counterattack", "player", {{"focus", 1}}));
  // Both texts are up before the clock moves. The assert also guards the two list accesses below.
  ASSERT_EQ(texts(), (std::vector<std::string>{"COUNTER", "+DMG"}));
  const auto& live = attacks::floatingTexts();
  // The later text sits 24 further along y than the first, which is the step of 12 at a scale of
  // 2.
  EXPECT_EQ(live[0]->wrapGroup->y - live[1]->wrapGroup->y, -24);
  EXPECT_EQ(live[0]->pos, "left");
}

}  // namespace
