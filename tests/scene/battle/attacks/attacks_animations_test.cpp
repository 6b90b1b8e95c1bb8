// The attack sprites: the table's integrity, the placement rule, the
// lifetime of a playing sprite, `stop`, and the two full-screen effects.
#include "scene/battle/attacks/attacks_animations.h"

#include <gtest/gtest.h>

#include <set>

#include "attack_stage.h"
#include "platform/console.h"

namespace {

using attacks_animations::Mirroring;
using attacks_animations::Placement;
using platform::Point;

// Adds nothing to AttackStage. It gives the tests that need a stage and a clock their own suite,
// while the table and placement checks are plain tests because they read only static data and a
// calculation.
class AttackSprites : public AttackStage {};

// Names must be unique but files need not be: 67 entries over 64 files means some sheets are
// shared, and bodyslam, backstab and doubleleech are pinned as entries whose file goes by another
// name.
TEST(AttackSpriteTable, SixtySevenSpritesWhoseSequencesStayWithinTheirLayouts) {
  const auto& table = attacks_animations::table();
  EXPECT_EQ(table.size(), 67u);
  std::set<std::string> names;
  std::set<std::string> files;
  for (const auto& sprite : table) {
    SCOPED_TRACE(sprite.name);
    names.insert(sprite.name);
    files.insert(sprite.file);
    const auto& l = sprite.layout;
    // Frames are square, so whole columns times whole rows gives the count. A 512 by 256 sheet
    // with 128 unit frames would hold 4 * 2 = 8.
    EXPECT_EQ(static_cast<int>(l.sheetWidth / l.frameSize) * static_cast<int>(l.sheetHeight / l.frameSize),
              l.frames);
    // An empty sequence would let the loop below pass without checking a frame.
    ASSERT_FALSE(sprite.sequence.empty());
    // Frames are numbered from 1, so the frame count itself is still a valid number and 0 is not.
    for (const int frame : sprite.sequence) {
      EXPECT_GE(frame, 1);
      EXPECT_LE(frame, l.frames);
    }
  }
  EXPECT_EQ(names.size(), 67u);
  EXPECT_EQ(files.size(), 64u);
  EXPECT_EQ(attacks_animations::entry("bodyslam")->file, "dash.png");
  EXPECT_EQ(attacks_animations::entry("backstab")->file, "hit.png");
  EXPECT_EQ(attacks_animations::entry("doubleleech")->file, "lifeleech.png");
  EXPECT_EQ(attacks_animations::layouts().size(), 6u);
  for (const auto& l : attacks_animations::layouts())
    EXPECT_EQ((l.sheetWidth / l.frameSize) * (l.sheetHeight / l.frameSize), l.frames);
  EXPECT_EQ(attacks_animations::entry("dash")->sequence.size(), 28u);
  EXPECT_EQ(attacks_animations::entry("rollon")->sequence.size(), 36u);
  EXPECT_EQ(attacks_animations::entry("wrap")->sequence,
            (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}));
  // An unknown name answers with a null pointer. The lookups above dereference their result
  // directly, so each of those names has to stay in the table.
  EXPECT_EQ(attacks_animations::entry("nothing"), nullptr);
}

TEST(AttackSpritePlacement, TravelOffsetsMirroringAndDepth) {
  const Point own{100, 200};
  const Point foe{300, 100};
  // A sprite that stays put has equal start and end and a travel of 0; otherwise travel is the
  // time in ms between the two points and scales.
  struct Case {
    const char* name;
    const char* from;
    Point start, end;
    double startScale, endScale, mirrorX, mirrorY, rotation, travel;
  };
  // The x offset turns with the side: howl lands at 100 + 40 = 140 from the player and at 300 - 40
  // = 260 from the enemy. The y offset does not, so backstab meets the own evo at 200 + 8 = 208
  // both when leaving it and when arriving there.
  const Case cases[] = {
      // Kept on its evo with twice its offsets, larger at the own evo.
      {"howl", "player", {140, 200}, {140, 200}, 1.25, 1.25, 1, 1, 0, 0},
      {"howl", "enemy", {260, 100}, {260, 100}, 1, 1, -1, 1, -10, 0},
      // Shown on the other evo at its depth; from the foe flipped both ways.
      {"hit", "player", {300, 100}, {300, 100}, 0.75, 0.75, 1, 1, 0, 0},
      {"hit", "enemy", {100, 200}, {100, 200}, 1, 1, -1, -1, 0, 0},
      // Never flipped; kept on the foe at its own size.
      {"spore", "enemy", {100, 200}, {100, 200}, 1, 1, 1, 1, 0, 0},
      {"wrap", "enemy", {300, 100}, {300, 100}, 1, 1, 1, 1, 0, 0},
      // Travelling: shrinks from the own evo, grows from the foe.
      {"backstab", "player", {100, 208}, {300, 100}, 1, 0.75, 1, 1, 0, 800},
      {"backstab", "enemy", {300, 100}, {100, 208}, 0.75, 1, -1, 1, 0, 800},
      // Shown on the own evo with the own evo's offsets.
      {"pecking", "enemy", {120, 210}, {120, 210}, 1, 1, -1, 1, -60, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " from " + c.from);
    // The result depends on the arguments alone, which is why no stage is needed. The scales 0.75
    // and 1.25 are exact in binary, so they can be compared without a tolerance.
    const Placement at = attacks_animations::place(attacks_animations::entry(c.name)->row, c.from, own, foe);
    EXPECT_EQ(at.start.x, c.start.x);
    EXPECT_EQ(at.start.y, c.start.y);
    EXPECT_EQ(at.end.x, c.end.x);
    EXPECT_EQ(at.end.y, c.end.y);
    EXPECT_EQ(at.startScale, c.startScale);
    EXPECT_EQ(at.endScale, c.endScale);
    EXPECT_EQ(at.mirrorX, c.mirrorX);
    EXPECT_EQ(at.mirrorY, c.mirrorY);
    EXPECT_EQ(at.rotation, c.rotation);
    EXPECT_EQ(at.travelMs, c.travel);
  }
}

// Sprites are listed in the order they were played, and the layer comes from the table: howl goes
// to the back group and hit to the front one.
TEST_F(AttackSprites, ASpriteStandsInItsLayersGroupWithItsScaleAndSequence) {
  attacks_animations::play("howl", "player");
  attacks_animations::play("hit", "enemy");
  ASSERT_EQ(attacks_animations::liveSprites().size(), 2u);
  const platform::Sprite* howl = attacks_animations::liveSprites()[0]->sprite.get();
  const platform::Sprite* hit = attacks_animations::liveSprites()[1]->sprite.get();
  ASSERT_TRUE(howl && hit);
  EXPECT_EQ(howl->parent(), back);
  EXPECT_EQ(hit->parent(), front);
  // The same doubled offset of 40 as in the placement cases, here measured from the stage's own
  // evo.
  EXPECT_EQ(howl->x, ownX + 40);
  EXPECT_EQ(howl->y, ownY);
  EXPECT_EQ(howl->xScale, 1.25);
  // Played by the enemy, hit lands on the own evo, and its mirroring reaches the sprite as
  // negative scales on both axes.
  EXPECT_EQ(hit->x, ownX);
  EXPECT_EQ(hit->xScale, -1);
  EXPECT_EQ(hit->yScale, -1);
  EXPECT_EQ(hit->sequence(), "hit");
  EXPECT_EQ(hit->numFrames(), 10);
}

// The travel of backstab is set to 800 ms but its frames run out after about 300, so the sprite is
// removed well short of the foe.
TEST_F(AttackSprites, ATravelLongerThanTheSpriteEndsOnTheWayAndCallsBackOnceBeforeTheRemoval) {
  int calls = 0;
  bool presentAtCallback = false;
  attacks_animations::play("backstab", "player", [&] {
    ++calls;
    presentAtCallback = back->numChildren() == 1;
  });
  // The handle does not keep the sprite alive: it turns false once the sprite is removed, which
  // the checks after the callback rely on.
  platform::Handle<platform::Sprite> sprite = attacks_animations::liveSprites().at(0)->sprite;
  advance(150);
  ASSERT_TRUE(sprite);
  EXPECT_GT(sprite->x, ownX);
  EXPECT_LT(sprite->xScale, 1);
  EXPECT_GT(sprite->xScale, 0.75);
  // The 150 ms already advanced are added so that the total counts from the start of the play.
  const double took = runUntil([&] { return calls > 0; }) + 150;
  EXPECT_NEAR(took, 300, 2 * platform::Clock::frameMs);
  EXPECT_TRUE(presentAtCallback);
  EXPECT_FALSE(sprite);
  EXPECT_LT(back->numChildren(), 1u);
  EXPECT_TRUE(attacks_animations::liveSprites().empty());
  // Runs to about 900 ms, past the 800 ms travel, so a movement left running would show itself by
  // a second callback.
  advance(600);
  EXPECT_EQ(calls, 1);
}

TEST_F(AttackSprites, StopTakesEveryTravellingSpriteAwayWithoutCallbacks) {
  int calls = 0;
  for (const char* name : {"backstab", "bubblebeam", "sonicbeam"})
    attacks_animations::play(name, "enemy", [&] { ++calls; });
  advance(100);
  attacks_animations::stop();
  EXPECT_TRUE(attacks_animations::liveSprites().empty());
  EXPECT_EQ(back->numChildren() + front->numChildren(), 0u);
  // Long enough for the full travel to have ended, had stop left a timer or movement behind.
  advance(1500);
  EXPECT_EQ(calls, 0);
}

TEST_F(AttackSprites, WithoutAnEvoSpriteOrAKnownNameNothingIsDrawnAndTheCallbackComesAtOnce) {
  platform::console::Capture console;
  int calls = 0;
  attacks_animations::play("nothing", "player", [&] { ++calls; });
  // Takes the foe away from the shared fields, so bite is a known name with no evo to be placed
  // on.
  attacks_animations::fields().enemyVivo = {};
  attacks_animations::play("bite", "player", [&] { ++calls; });
  // The clock has not moved, so both callbacks ran inside play itself. A caller waiting for the
  // callback is therefore not left hanging when nothing can be drawn.
  EXPECT_EQ(calls, 2);
  EXPECT_TRUE(attacks_animations::liveSprites().empty());
  EXPECT_EQ(back->numChildren() + front->numChildren(), 0u);
  EXPECT_TRUE(console.contains("attack sprite nothing is unknown"));
  EXPECT_TRUE(console.contains("attack sprite bite has no sprite group or evo"));
}

// Each effect adds a single child to the environment group, although both consist of two images.
TEST_F(AttackSprites, TheHeatwaveScrollsTwoCopiesAndTheInfernoHangsOneStripFromTheTop) {
  auto heat = attacks_animations_special::play({.name = "heatwave", .duration = 800});
  auto inferno = attacks_animations_special::play({.name = "inferno", .duration = 800});
  ASSERT_TRUE(heat->heat && heat->heat->first && heat->heat->second);
  const double w = heat->heat->first->width;
  ASSERT_GT(w, 100);
  // The second copy starts exactly one width after the first, so the pair joins without a gap.
  EXPECT_EQ(heat->heat->second->x, w);
  EXPECT_EQ(heat->heat->first->alpha, 0.8);
  // Steps by frames because the scroll is checked per frame: 6 after two frames is 3 a frame from
  // 0.
  frames(2);
  EXPECT_EQ(heat->heat->first->x, 6);
  ASSERT_TRUE(inferno->topFlame && inferno->bottomFlame);
  EXPECT_EQ(inferno->topFlame->rotation, 180);
  EXPECT_EQ(inferno->topFlame->y, 64);
  EXPECT_EQ(inferno->topFlame->x, 284);
  EXPECT_EQ(inferno->bottomFlame->y, 320);
  EXPECT_EQ(inferno->bottomFlame->anchorY, 1);
  EXPECT_EQ(inferno->topFlame->numFrames(), 11);
  EXPECT_EQ(environment->numChildren(), 2u);
  advance(800);
  EXPECT_TRUE(heat->removed());
  EXPECT_TRUE(inferno->removed());
  EXPECT_EQ(environment->numChildren(), 0u);
  // Removing an effect that has already ended by itself must change nothing.
  inferno->remove();
  EXPECT_EQ(environment->numChildren(), 0u);
}

}  // namespace
