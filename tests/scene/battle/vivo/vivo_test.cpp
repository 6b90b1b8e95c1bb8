// The battle evo sprite on the manual clock: one tick a frame, the portal's
// sequences, the silhouette's sizes, the sounds and the callbacks.
#include "scene/battle/vivo/vivo.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "data/data.h"
#include "module/sound/music_fixture.h"
#include "platform/files.h"
#include "platform/services.h"
#include "support/png.h"

using platform::Handle;
using platform::Image;
using ::testing::Contains;
using ::testing::ElementsAre;

namespace {

// Fixture that owns the sprites and gives them sounds, a small catalogue and a fixed random seed.
// The tests count frames, since a sprite's timer ticks once a frame.
class Vivo : public MusicTest {
 protected:
  void SetUp() override {
    MusicTest::SetUp();
    platform::resetServices();
    for (const char* name :
         {"portalOpen", "portalClose", "fadeOut", "hoard", "heat", "poisonCharge", "shiny_effect"})
      addAudio(name, "sound", 100, "battle");
    // The portal's two running sounds outlast every animation unless stopped.
    addAudio("portalDigital", "sound", 60000, "battle");
    addAudio("portalWave", "sound", 60000, "battle");
    music::importMusic();
    // The sprite ids differ from the evo ids, so a picture path shows which of the two was used.
    data().evoCatalog = {{"1", {{"evo_id", 1}, {"sprite_id", 101}}},
                         {"2", {{"evo_id", 2}, {"sprite_id", 102}}}};
    // A catch without a given time draws a random length, and the seed makes that draw the same in
    // each run.
    data().random.seed(7);
  }
  void TearDown() override {
    // The sprites go first, while the services and the sound fixture they may still use are in
    // place.
    sprites.clear();
    platform::resetServices();
    MusicTest::TearDown();
  }

  // Slot 1 plain, slot 2 a shiny variant.
  vivo& make(const std::string& trainer, int num = 1) {
    const Json party = Json::array({{{"evo_id", 1}}, {{"evo_id", 2}, {"variant", 201}}});
    // The vector holds pointers, so a reference returned earlier stays valid when a later sprite
    // makes the vector grow.
    sprites.push_back(vivo::create({.trainer = trainer, .num = num, .party = party}, nullptr));
    return *sprites.back();
  }
  // Frames until the sprite's tick stops.
  int runTicks(const vivo& v) {
    // The limit of 1000 keeps a tick that never stops from hanging the run; the checks on counts
    // and callbacks then fail instead.
    int ticks = 0;
    while (v.theTimer.isActive() && ticks < 1000) {
      frames(1);
      ++ticks;
    }
    return ticks;
  }
  void frameUntil(const std::function<bool()>& done) {
    // Gives up silently after 1000 frames, so callers have to check the awaited state themselves
    // afterwards.
    for (int i = 0; i < 1000 && !done(); ++i) frames(1);
  }
  int plays(const std::string& name) const {
    const auto list = played();
    // Entries in the list begin with the sound's name and an "@". Matching up to that sign keeps a
    // name from counting others that merely begin with it.
    return static_cast<int>(
        std::ranges::count_if(list, [&](const std::string& p) { return p.starts_with(name + "@"); }));
  }
  void writeItemPicture(int itemId) {
    const auto folder = documents.path() / "world/item";
    platform::files::createFolder(folder);
    // Item pictures are looked for in the documents folder under the item's id, so a test has to
    // write them before it asks for an icon.
    const std::string png = support::solidPng(10, 12, {200, 40, 40});
    ASSERT_TRUE(platform::files::writeText(folder / (std::to_string(itemId) + ".png"), png));
  }

  std::vector<std::unique_ptr<vivo>> sprites;
};

TEST_F(Vivo, ASpriteShowsItsSidesPictureAndStartsHidden) {
  const vivo& own = make("player");
  const vivo& shiny = make("enemy", 2);
  // The player's evo is seen from behind, "_b", and the enemy's from the front, "_f". For the
  // shiny one the variant 201 replaces the species' sprite id 102 in the path.
  EXPECT_EQ(own.image->path, "assets/images/mon/101_b.png");
  EXPECT_EQ(shiny.image->path, "assets/images/mon/201_f.png");
  EXPECT_EQ(own.evoId, 1);
  EXPECT_EQ(shiny.evoId, 2);
  EXPECT_FALSE(own.isShiny);
  EXPECT_TRUE(shiny.isShiny);
  EXPECT_EQ(own.image->width, 128);
  EXPECT_EQ(own.image->x, 0);
  // The image and the portal are transparent while their group is opaque, so the portal can show
  // in that group before the evo does.
  EXPECT_EQ(own.image->alpha, 0);
  EXPECT_EQ(own.portalSprite->alpha, 0);
  EXPECT_EQ(own.group->alpha, 1);
  EXPECT_FALSE(own.active);
  EXPECT_FALSE(own.theTimer.isActive());
}

TEST_F(Vivo, AVariantThatIsNoWholeNumberShowsTheSpeciesAndAnUnknownSpeciesNoPicture) {
  // The bad variant falls back to sprite id 101 of its species. Evo 9 is not in the catalogue, so
  // there is nothing to fall back on and the path is empty.
  const Json party = Json::array({{{"evo_id", 1}, {"variant", "../x"}}, {{"evo_id", 9}}});
  sprites.push_back(vivo::create({.trainer = "enemy", .party = party}, nullptr));
  EXPECT_EQ(sprites.back()->image->path, "assets/images/mon/101_f.png");
  sprites.push_back(vivo::create({.trainer = "enemy", .num = 2, .party = party}, nullptr));
  EXPECT_EQ(sprites.back()->image->path, "");
}

TEST_F(Vivo, ComingOutGrowsTheSilhouetteOverItsSidesTicksThenCallsBackOnce) {
  struct Case {
    const char* trainer;
    int growTicks;
  };
  for (const Case& c : {Case{"player", 25}, Case{"enemy", 31}}) {
    SCOPED_TRACE(c.trainer);
    vivo& v = make(c.trainer);
    int calls = 0;
    v.portalShow([&] { ++calls; });
    frames(1);
    EXPECT_EQ(v.portalSprite->sequence(), "open");
    EXPECT_EQ(v.portalSprite->alpha, 1);
    // The silhouette is made when the opening sequence is over, so its first appearance marks the
    // change to the loop.
    frameUntil([&] { return v.shape.get() != nullptr; });
    ASSERT_TRUE(v.shape);
    EXPECT_EQ(v.shape->width, 1);
    EXPECT_EQ(v.portalSprite->sequence(), "loop");
    EXPECT_TRUE(audio.isPlaying(music::portalDigitalChannel));
    EXPECT_TRUE(audio.isPlaying(music::portalWaveChannel));
    // A tiny silhouette floats 15 px above the image's feet, less as it grows.
    EXPECT_NEAR(v.shape->y, 64 - (15 - 15.0 / 128), 1e-9);

    int grew = 0;
    // Counts ticks from the first silhouette to the closing sequence. The width must rise at each
    // one, so a pause or a step back fails at once.
    for (double last = 1; v.portalSprite->sequence() != "close" && grew < 100; ++grew) {
      frames(1);
      ASSERT_GT(v.shape->width, last);
      last = v.shape->width;
    }
    EXPECT_EQ(grew, c.growTicks);
    EXPECT_EQ(v.shape->width, 128);
    EXPECT_EQ(v.shape->y, 64);
    EXPECT_FALSE(audio.isPlaying(music::portalDigitalChannel));
    EXPECT_FALSE(audio.isPlaying(music::portalWaveChannel));
    EXPECT_EQ(lastPlayed().substr(0, 12), "portalClose@");

    runTicks(v);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(v.active);
    EXPECT_EQ(v.image->alpha, 1);
    EXPECT_EQ(v.portalSprite->alpha, 0);
    EXPECT_FALSE(v.shape);
    // More frames after the end, to catch a callback that would run a second time.
    frames(30);
    EXPECT_EQ(calls, 1);
  }
}

TEST_F(Vivo, GoingBackShrinksTheSilhouetteOverItsSidesTicksAndLeavesTheGroupTransparent) {
  struct Case {
    const char* trainer;
    int shrinkTicks;
  };
  for (const Case& c : {Case{"player", 12}, Case{"enemy", 14}}) {
    SCOPED_TRACE(c.trainer);
    vivo& v = make(c.trainer);
    // Sets the state of an evo that is out by hand, which spares the test a whole portalShow
    // beforehand.
    v.image->alpha = 1;
    v.active = true;
    int calls = 0;
    v.portalHide([&] { ++calls; });
    EXPECT_FALSE(v.active);
    frameUntil([&] { return v.shape.get() != nullptr; });
    ASSERT_TRUE(v.shape);
    EXPECT_EQ(v.shape->width, 128);
    // The silhouette starts at full size but transparent over the visible image. By the time the
    // image is gone it is opaque, and the shrinking is counted from there.
    EXPECT_EQ(v.shape->alpha, 0);
    frameUntil([&] { return v.image->alpha == 0; });
    EXPECT_EQ(v.shape->alpha, 1);
    int shrinks = 0;
    // The silhouette is removed at the end of the shrinking, which empties the handle and ends the
    // loop.
    while (v.shape && shrinks < 100) {
      frames(1);
      ++shrinks;
    }
    EXPECT_EQ(shrinks, c.shrinkTicks);
    EXPECT_EQ(v.portalSprite->sequence(), "close");
    runTicks(v);
    EXPECT_EQ(calls, 1);
    // Hiding leaves the whole group transparent, unlike a new sprite, whose group is opaque. The
    // swap test uses this to tell when the hide part is over.
    EXPECT_EQ(v.group->alpha, 0);
    EXPECT_EQ(v.portalSprite->alpha, 0);
  }
}

TEST_F(Vivo, ASwapIsHideThenTwentySixTicksThenShowWithOneCallback) {
  vivo& hiding = make("player");
  // Two separate sprites measure a hide and a show alone, so the swap is compared with real
  // lengths and not with numbers that change with the animations.
  hiding.portalHide([] {});
  const int hideTicks = runTicks(hiding);
  vivo& showing = make("player");
  showing.portalShow();
  const int showTicks = runTicks(showing);

  vivo& v = make("player");
  int calls = 0;
  v.swap(2, [&] { ++calls; });
  int hidden = 0;
  // The group's alpha splits the swap into its parts: it falls to 0 when the hide ends and leaves
  // 0 when the show begins.
  while (v.group->alpha != 0 && hidden < 1000) {
    frames(1);
    ++hidden;
  }
  EXPECT_EQ(hidden, hideTicks);
  int paused = 0;
  while (v.group->alpha == 0 && paused < 100) {
    // The old picture must stay for the whole pause, since the new evo is put in as the show
    // starts.
    EXPECT_EQ(v.image->path, "assets/images/mon/101_b.png");
    frames(1);
    ++paused;
  }
  EXPECT_EQ(paused, 26);
  EXPECT_EQ(v.image->path, "assets/images/mon/201_b.png");
  EXPECT_EQ(v.evoId, 2);
  EXPECT_TRUE(v.isShiny);
  EXPECT_EQ(runTicks(v), showTicks);
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(v.active);
}

TEST_F(Vivo, APortalCallDuringAnotherWaitsForItAndCallsBack) {
  vivo& v = make("enemy");
  std::vector<std::string> log;
  v.image->alpha = 1;
  v.portalHide([&] { log.push_back("hidden"); });
  // Far enough into the hide for it to be running, and too early for it to be done, so the show
  // has to wait its turn.
  frames(5);
  v.portalShow([&] { log.push_back("shown"); });
  frameUntil([&] { return !log.empty(); });
  EXPECT_THAT(log, ElementsAre("hidden"));
  EXPECT_TRUE(v.theTimer.isActive()) << "the waiting call starts as the first one ends";
  runTicks(v);
  EXPECT_THAT(log, ElementsAre("hidden", "shown"));
  EXPECT_TRUE(v.active);
  EXPECT_EQ(v.image->alpha, 1);
}

TEST_F(Vivo, RemovedMidAnimationNothingCallsBack) {
  vivo& v = make("player");
  int calls = 0;
  v.portalShow([&] { ++calls; });
  // One call is running and one is waiting at the removal, and neither callback may run after it.
  v.portalHide([&] { ++calls; });
  frames(20);
  v.remove();
  EXPECT_FALSE(v.group);
  EXPECT_FALSE(v.theTimer.isActive());
  frames(200);
  EXPECT_EQ(calls, 0);
}

TEST_F(Vivo, ASeededCatchEndsOnAPulseTopOrBottomAfterAtLeastItsBudget) {
  struct Case {
    bool success;
    std::optional<double> portalTime;
    int budget;  // the least
  };
  // A time of 1.5 means at least 150 ticks. Without a time the length is random, with 120 as the
  // least and 260 as the most before the last pulse is finished.
  for (const Case& c :
       {Case{true, 1.5, 150}, Case{false, 1.5, 150}, Case{true, {}, 120}, Case{false, {}, 120}}) {
    SCOPED_TRACE(std::string(c.success ? "success " : "fail ") + (c.portalTime ? "timed" : "random"));
    vivo& v = make("enemy");
    v.image->alpha = 1;
    std::vector<std::string> results;
    v.portalCatch(c.success, c.portalTime, [&](std::string_view result) { results.emplace_back(result); });
    frameUntil([&] { return v.portalSprite->sequence() == "loop"; });
    ASSERT_TRUE(v.shape);
    EXPECT_EQ(v.image->alpha, 0);
    int ticks = 0;
    // The last two widths are kept because the size alone does not tell the direction: a failed
    // catch must end while the silhouette was still shrinking.
    double before = 128;
    double width = 128;
    while (v.portalSprite->sequence() != "close" && ticks < 1000) {
      before = width;
      frames(1);
      ++ticks;
      width = v.shape->width;
    }
    EXPECT_GE(ticks, c.budget);
    // A pulse takes some 31 ticks: at most one longer.
    EXPECT_LE(ticks, (c.portalTime ? c.budget : 260) + 34);
    if (c.success) {
      EXPECT_GE(width, 128) << "the top of a pulse";
    } else {
      EXPECT_LT(width, before) << "the bottom of a pulse";
      EXPECT_LE(width, 128 - 16);
    }
    EXPECT_FALSE(audio.isPlaying(music::portalDigitalChannel));
    EXPECT_FALSE(audio.isPlaying(music::portalWaveChannel));
    runTicks(v);
    EXPECT_THAT(results, ElementsAre(c.success ? "success" : "fail"));
    // After a failed catch the evo stands there again, after a successful one it stays hidden.
    EXPECT_EQ(v.image->alpha, c.success ? 0 : 1);
    EXPECT_EQ(v.portalSprite->alpha, 0);
    EXPECT_FALSE(v.shape);
  }
}

TEST_F(Vivo, AShinyEvoSparklesWhenItHasFadedInOrComeOutAndAPlainOneNever) {
  vivo& shiny = make("enemy", 2);
  shiny.group->alpha = 0;
  shiny.image->alpha = 1;
  shiny.fade("in");
  // 483 ms is just short of the half second the fade takes and the next 34 ms pass it, so the two
  // steps bracket its end.
  advance(483);
  EXPECT_FALSE(shiny.shinyEffectSprite);
  EXPECT_FALSE(shiny.active);
  advance(34);
  ASSERT_TRUE(shiny.shinyEffectSprite);
  EXPECT_TRUE(shiny.active);
  EXPECT_EQ(plays("shiny_effect"), 1);
  const platform::Sprite& sparkle = *shiny.shinyEffectSprite;
  EXPECT_EQ(sparkle.numFrames(), 144);
  EXPECT_TRUE(sparkle.isPlaying());
  // The last child is drawn in front, so the sparkle covers the evo.
  EXPECT_EQ(shiny.group->indexOf(sparkle), shiny.group->numChildren() - 1);
  advance(1350);
  EXPECT_FALSE(sparkle.isPlaying());
  EXPECT_EQ(sparkle.sheetFrame(), 1) << "it rests on its last entry";

  vivo& plain = make("player");
  plain.group->alpha = 0;
  plain.fade("in");
  advance(600);
  EXPECT_TRUE(plain.active);
  plain.swap(2);
  runTicks(plain);
  EXPECT_EQ(plays("shiny_effect"), 2) << "the shiny one swapped in sparkles when the portal has closed";
  // Swapping back to the plain evo must clear the shiny state, so the count stays at 2.
  plain.swap(1);
  runTicks(plain);
  EXPECT_EQ(plays("shiny_effect"), 2);
}

TEST_F(Vivo, FadingOutIsInactiveAtOnceAndCallsBackAfterHalfASecond) {
  vivo& v = make("player");
  v.active = true;
  int calls = 0;
  v.fade("out", [&] { ++calls; });
  // The evo counts as inactive from the call on, not from the end of the fade, so nothing treats a
  // leaving evo as present.
  EXPECT_FALSE(v.active);
  EXPECT_EQ(lastPlayed().substr(0, 8), "fadeOut@");
  advance(483);
  EXPECT_EQ(calls, 0);
  advance(34);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(v.group->alpha, 0);
}

TEST_F(Vivo, ASecondItemIconReplacesTheFirstAndTheOtherSideKeepsItsOwn) {
  writeItemPicture(15);
  writeItemPicture(260);
  vivo& own = make("player");
  vivo& other = make("enemy");
  own.iconAnimation(15);
  other.iconAnimation(15);
  // A handle goes empty when its object is removed, so this copy shows what became of the first
  // icon after hpShotIcon points to the next.
  const Handle<Image> first = own.hpShotIcon;
  advance(100);
  own.iconAnimation(260);
  EXPECT_FALSE(first) << "removed at once";
  ASSERT_TRUE(own.hpShotIcon);
  const Handle<Image> second = own.hpShotIcon;
  EXPECT_TRUE(second->path.ends_with("world/item/260.png"));
  EXPECT_EQ(second->x, 20);
  EXPECT_EQ(other.hpShotIcon->x, -20);
  double highest = 0;
  for (int i = 0; i < 15; ++i) {
    frames(1);
    // Up is negative y, so the highest point is the smallest value. It is sampled once a frame,
    // which may miss the exact top, hence the tolerance of 2.
    highest = std::min(highest, second->y);
  }
  EXPECT_NEAR(highest, -15, 2);
  advance(317);
  EXPECT_TRUE(second);
  EXPECT_EQ(second->y, 0);
  // The other side's icon began 100 ms earlier than the second one here, so it is gone while that
  // one still rests at y 0.
  EXPECT_FALSE(other.hpShotIcon) << "the other side's icon ran its own 600 ms";
  advance(50);
  EXPECT_FALSE(second);

  own.iconAnimation(15);
  EXPECT_TRUE(own.hpShotIcon);
  // Without an item the call just takes the present icon away.
  own.iconAnimation();
  EXPECT_FALSE(own.hpShotIcon);
  own.iconAnimation(999);
  EXPECT_FALSE(own.hpShotIcon) << "an item without its picture shows nothing";
}

TEST_F(Vivo, MarkersStandBehindTheEvoEachOnItsOwn) {
  vivo& own = make("player");
  vivo& other = make("enemy");
  own.hoardAnimation();
  const Handle<Image> firstNut = own.hoardNut;
  // Unlike the item icon, a second nut does not remove the first: hoardNut moves on to the new one
  // while the old one finishes its own run.
  own.hoardAnimation();
  EXPECT_NE(firstNut.get(), own.hoardNut.get());
  EXPECT_TRUE(firstNut) << "two hoard marks show two nuts";
  EXPECT_EQ(firstNut->x, -20);
  EXPECT_EQ(firstNut->width, 12);
  EXPECT_EQ(firstNut->height, 17);
  advance(100);
  EXPECT_NEAR(firstNut->y, 10, 1);
  advance(170);
  EXPECT_FALSE(firstNut);
  EXPECT_FALSE(own.hoardNut);

  other.heatAnimation();
  other.poisonChargeAnimation();
  const Handle<platform::Sprite> heat = other.heatSprite;
  ASSERT_TRUE(heat);
  ASSERT_TRUE(other.poisonChargeSprite);
  // Behind means away from the opponent, so the sign follows the side: 20 for the enemy here and
  // -20 for the player's nut above.
  EXPECT_EQ(heat->x, 20);
  EXPECT_EQ(heat->width, 16);
  EXPECT_EQ(heat->numFrames(), 8);
  EXPECT_NE(other.poisonChargeSprite->sheet, heat->sheet);
  advance(334);
  EXPECT_FALSE(heat);
  EXPECT_FALSE(other.poisonChargeSprite);
  EXPECT_THAT(played(), Contains(::testing::StartsWith("heat@")));
  EXPECT_THAT(played(), Contains(::testing::StartsWith("poisonCharge@")));
}

TEST_F(Vivo, TheStunnedCopyIsYellowOverTheEvo) {
  vivo& v = make("player");
  const size_t before = v.group->numChildren();
  v.stunnedAnimationStart();
  ASSERT_EQ(v.group->numChildren(), before + 1);
  // Children count from zero, so the old number of children is the index of the one just added on
  // top.
  const auto& tinted = static_cast<const Image&>(v.group->child(before));
  EXPECT_EQ(tinted.fill, (platform::Color{1, 1, 0, 1}));
  EXPECT_EQ(tinted.x, v.image->x);
}

}  // namespace
