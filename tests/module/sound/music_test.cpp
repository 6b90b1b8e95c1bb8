/*
 * Drives the music module through its public calls and reads the outcome from the null audio:
 * which file started on which channel, from where and how loud. Sounds are first added to the
 * catalog and then imported, since playing works only on what has been loaded, and time passes
 * only when a test advances the frame clock. Channel 1 carries the map music, channel 2 battle and
 * other special music, channels 3 and 4 the portal sounds, and other sounds start from channel 5.
 */
#include "module/sound/music.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "module/sound/music_fixture.h"
#include "module/sound/sound_service.h"
#include "platform/console.h"
#include "platform/display.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST_F(MusicTest, LoadingReservesTheMusicChannelsAndOnlyTheBuiltInSoundsPlayBeforeTheImport) {
  EXPECT_EQ(audio.findFreeChannel(), 5);
  EXPECT_EQ(music::format(), "mp3");
  EXPECT_TRUE(music::musicList().contains("intro"));

  std::vector<std::string> done;
  // The name is copied into the callback because a completion can arrive frames after the call
  // that passed it.
  const auto note = [&](std::string name) { return [&done, name] { done.push_back(name); }; };
  addAudio("tap3", "sound", 50);
  // The file lasts 60 ms, so its completion comes during the advance by 100 below, after that of
  // tap3.
  music::playSound("tap", {.onComplete = note("tap")});
  music::playSound("tap3", {.onComplete = note("tap3")});
  EXPECT_THAT(done, ElementsAre("tap3")) << "a sound not loaded yet completes at once";
  EXPECT_THAT(played(), ElementsAre("tap@5"));
  advance(100);
  EXPECT_THAT(done, ElementsAre("tap3", "tap"));

  music::importMusic();
  sound_service::playSound("tap3");
  EXPECT_EQ(lastPlayed(), "tap3@5") << "the toolkit's sounds go through the module";

  // Giving up the Loaded value unloads the module; later calls do nothing, and the count stays at
  // the two plays made above.
  loaded = {};
  sound_service::playSound("tap");
  music::play("intro");
  EXPECT_EQ(played().size(), 2u) << "an unloaded module plays nothing";
}

TEST_F(MusicTest, TheFormatFollowsThePlatform) {
  const struct {
    const char* platform;
    const char* environment;
    const char* format;
  } cases[] = {{"linux", "", "mp3"},         {"ios", "device", "aac"}, {"macos", "", "aac"},
               {"tvos", "simulator", "mp3"}, {"html5", "", "mp3"},     {"android", "device", "mp3"}};
  platform::console::Capture console;  // no Apple files here
  for (const auto& c : cases) {
    data().platform = c.platform;
    data().environment = c.environment;
    // The platform is changed before loading, and each pair gets a load of its own.
    loaded = music::load(audio);
    EXPECT_EQ(music::format(), c.format) << c.platform << " " << c.environment;
  }
}

TEST_F(MusicTest, EachMusicNamePlaysItsPartOnItsChannel) {
  addSpecialMusic();
  addMap(1, "town");
  music::importMusic();
  // The music channel not in use is turned down to 0, so the two volumes swap between the rows for
  // channel 2 and those for channel 1. Names need not match the parts they play: battle_duelist
  // uses the random parts, and evolutionEnd goes straight to the loop of caught.
  const struct {
    const char* name;
    const char* plays;
    double background, battle;  // channel volumes afterwards
  } cases[] = {
      {"battle_wild", "wild_intro@2", 0, 0.5}, {"battle_duelist", "random_intro@2", 0, 0.5},
      {"battle_boss", "boss_intro@2", 0, 0.5}, {"wildWin", "win_wild_intro@2", 0, 0.5},
      {"caught", "caught_intro@2", 0, 0.5},    {"intro", "intro@2x-1", 0, 0.5},
      {"evolution", "evolution@2", 0, 0.5},    {"evolutionEnd", "caught_loop@2x-1", 0, 0.5},
      {"town", "town@1x-1", 0.5, 0},           {"", "town@1x-1", 0.5, 0},
  };
  for (const auto& c : cases) {
    const size_t before = audio.plays().size();
    music::play(c.name);
    EXPECT_EQ(audio.plays().size(), before + 1) << c.name;
    EXPECT_EQ(lastPlayed(), c.plays) << c.name;
    EXPECT_EQ(audio.volume(1), c.background) << c.name;
    EXPECT_EQ(audio.volume(2), c.battle) << c.name;
  }
  EXPECT_EQ(audio.plays().front().fadeIn, 1) << "an intro fades in over 1 ms";

  const size_t before = audio.plays().size();
  music::play("unknown");
  EXPECT_EQ(audio.plays().size(), before);
  EXPECT_FALSE(audio.isPlaying(1));
  EXPECT_FALSE(audio.isPlaying(2)) << "play stops both music channels first";
}

TEST_F(MusicTest, AnIntroThatEndsByItselfStartsTheLoopAndAStoppedOneStartsNothing) {
  addSpecialMusic();
  music::importMusic();
  music::play("battle_wild");
  // The intro lasts 20000 ms: it still plays at 19900, and at 20100 the loop has taken over.
  advance(19900);
  EXPECT_EQ(lastPlayed(), "wild_intro@2");
  advance(200);
  EXPECT_EQ(lastPlayed(), "wild_loop@2x-1");

  music::play("caught");
  advance(1000);
  music::play("town");
  // Long enough to pass the 20 s that the caught intro would have lasted, so a stop mistaken for a
  // natural end would show up as its loop.
  advance(40000);
  EXPECT_EQ(lastPlayed(), "town@1x-1");
  for (const auto& entry : played()) EXPECT_NE(entry, "caught_loop@2x-1");
}

TEST_F(MusicTest, ABattleStartsPartWayThroughItsIntroOrLoop) {
  addSpecialMusic();  // intros of 20 s, loops of 30 s
  music::importMusic();
  // A time within the intro starts the intro there. Past it, the 20000 of the intro is taken off
  // and then whole loops until at most one loop length is left: 100000 gives 80000, 50000, 20000,
  // while 80000 gives 60000 and then 30000, which is kept and not turned into 0.
  const struct {
    double time;
    const char* plays;
  } cases[] = {{100000, "wild_loop@2x-1+20000"},
               {20000, "wild_loop@2x-1"},
               {80000, "wild_loop@2x-1+30000"},
               {5000, "wild_intro@2+5000"}};
  for (const auto& c : cases) {
    music::play("battle_wild", c.time);
    EXPECT_EQ(lastPlayed(), c.plays) << c.time;
  }
  // The intro began at 5000, so 15000 ms of its 20000 remained.
  advance(15100);
  EXPECT_EQ(lastPlayed(), "wild_loop@2x-1") << "the loop follows the rest of the intro from its start";

  music::play("wildWin", 5000);
  EXPECT_EQ(lastPlayed(), "win_wild_intro@2") << "only battles start part-way";
}

TEST_F(MusicTest, APartTheCatalogLacksPlaysNothingAndAMissingIntroStartsNoLoop) {
  addAudio("boss_loop", "music", 30000);
  addAudio("wild_intro", "music", 1000);
  music::importMusic();
  music::play("battle_boss");
  // With a time as well, the loop that does exist is not used without its intro.
  music::play("battle_boss", 50000);
  advance(2000);
  EXPECT_THAT(played(), IsEmpty());

  // 5000 lies past the 1000 ms intro, so the place would be in the loop, which is absent here.
  music::play("battle_wild", 5000);
  EXPECT_THAT(played(), IsEmpty()) << "no loop to start part-way in";
}

TEST_F(MusicTest, MusicOnFalseSilencesMusicAndSkipsEverySoundButLoops) {
  data().playerData["preferences"]["music_on"] = false;
  addAudio("town", "music", 40000);
  music::importMusic();
  music::play("town");
  EXPECT_EQ(audio.volume(1), 0);
  EXPECT_EQ(audio.volume(2), 0);

  int done = 0;
  // A skipped sound must still report its end, or a caller waiting for it would never go on.
  music::playSound("tap", {.onComplete = [&] { ++done; }});
  EXPECT_EQ(done, 1);
  EXPECT_EQ(lastPlayed(), "town@1x-1") << "a silent sound is not played";
  // A loop is started even at volume 0, since its level can be set again later. The count may be
  // given as text: "-1" acts like -1.
  music::playSound("tap", {.loops = "-1"});
  EXPECT_EQ(lastPlayed(), "tap@5x-1");
  EXPECT_EQ(audio.plays().back().volume, 0);

  int faded = 0;
  music::fadeIn(1, [&] { ++faded; });
  advance(120);
  EXPECT_EQ(faded, 1) << "a fade to silence ends at its first step";
}

TEST_F(MusicTest, VolumesComeFromThePreferencesOrAreHalfWithoutThem) {
  data().playerData["preferences"].erase("music_volume");
  music::play("intro");
  EXPECT_EQ(data().playerData["preferences"]["music_volume"], 0.5) << "play fills a missing music volume";
  music::playSound("tap");
  EXPECT_NEAR(audio.plays().back().volume, 0.8, 1e-6);
  music::playSound("tap", {.volume = 0.3});
  EXPECT_NEAR(audio.plays().back().volume, 0.3, 1e-6);

  // With no preferences at all, music and sounds use 0.5, but nothing is written back, unlike the
  // single missing value filled in above.
  data().playerData = Json::object();
  music::play("intro");
  EXPECT_EQ(audio.volume(2), 0.5);
  EXPECT_FALSE(data().playerData.contains("preferences"));
  music::playSound("tap");
  EXPECT_EQ(audio.plays().back().volume, 0.5);
}

// ---- positioned sounds ----

class PositionedSoundTest : public MusicTest {
 protected:
  std::unique_ptr<WorldActor> ownPlayer = std::make_unique<WorldActor>();
  // Must be declared after ownPlayer, which it is bound from. Moving the unique_ptr into the
  // registry leaves the actor at the same address, so the reference stays good until the registry
  // drops the player.
  WorldActor& player = *ownPlayer;  // held by the registry from SetUp on
  SoundActor source;

  void SetUp() override {
    // The base set-up resets the data, so it has to run before the player and the catalog entries
    // are put in.
    MusicTest::SetUp();
    player.spriteGroup = platform::newGroup(nullptr);
    player.spriteGroup->x = 100;
    player.spriteGroup->y = 200;
    source.spriteGroup = platform::newGroup(nullptr);
    data().actors.player = std::move(ownPlayer);
    addAudio("steam", "sound", 200, "world");
    addAudio("bubbleloop", "sound", 300, "world");
    addAudio("win", "sound", 200, "menu");
    // Comes after the last addAudio, because an entry added after the import would not be loaded
    // and its sound would complete at once without playing.
    music::importMusic();
  }
  // Puts the source `distance` units from the player, diagonally.
  void placeSource(double distance) {
    // 0.6 and 0.8 are the sides of a right triangle with hypotenuse 1, so the distance is exact:
    // 950 puts the source 570 to the right and 760 up.
    source.spriteGroup->x = 100 + distance * 0.6;
    source.spriteGroup->y = 200 - distance * 0.8;
  }
  // The volume the last play started at, or nothing when it did not play.
  std::optional<double> playAt(double distance, music::SoundOptions options) {
    placeSource(distance);
    // Counting plays before and after tells a sound that was skipped from one started at volume 0.
    const size_t before = audio.plays().size();
    options.actor = &source;
    music::playSound("steam", std::move(options));
    if (audio.plays().size() == before) return std::nullopt;
    return audio.plays().back().volume;
  }
};

TEST_F(PositionedSoundTest, TheVolumeFallsLinearlyToSilenceAtTheRange) {
  // The volume is 0.8 * (1 - distance / range), with a range of 1900 by default: 950 gives 0.4.
  // extraRange doubles the range, so 1900 of 3800 gives 0.4 as well. A usable soundDistance goes
  // before the actor's initSoundDistance, and a zero or a word that is no number falls through to
  // the next choice. At the range or beyond, a single sound is skipped while a loop starts at 0.
  const struct {
    double distance;
    Json initSoundDistance;
    Json soundDistance;
    bool extraRange;
    Json loops;
    std::optional<double> volume;
  } cases[] = {
      {0, nullptr, nullptr, false, 0, 0.8},
      {950, nullptr, nullptr, false, 0, 0.4},
      {1900, nullptr, nullptr, false, 0, std::nullopt},
      {2500, nullptr, nullptr, false, -1, 0.0},
      {2500, nullptr, nullptr, false, "-1", 0.0},
      {1900, nullptr, nullptr, true, 0, 0.4},
      {500, 1000, nullptr, false, 0, 0.4},
      {500, "1000", "", false, 0, 0.4},
      {500, 4000, 1000, false, 0, 0.4},
      {500, 1000, 0, false, 0, 0.4},
      {500, "far", nullptr, false, 0, 0.8 - 0.8 * 500 / 1900},
      {500, 0, "near", false, 0, 0.8 - 0.8 * 500 / 1900},
  };
  for (const auto& c : cases) {
    source.initSoundDistance = c.initSoundDistance;
    // A play can leave its extraRange on the actor, so the flag is cleared to keep one row from
    // widening the range of the next.
    source.extraRange = false;
    const auto volume =
        playAt(c.distance, {.loops = c.loops, .extraRange = c.extraRange, .soundDistance = c.soundDistance});
    const std::string label =
        std::to_string(c.distance) + " " + c.initSoundDistance.dump() + " " + c.soundDistance.dump();
    ASSERT_EQ(volume.has_value(), c.volume.has_value()) << label;
    if (volume) {
      EXPECT_NEAR(*volume, *c.volume, 1e-4) << label;
    }
  }

  platform::Group* bare = platform::newGroup(nullptr);
  bare->x = 100 + 950;
  bare->y = 200;
  music::playSound("steam", {.actor = bare});
  EXPECT_NEAR(audio.plays().back().volume, 0.4, 1e-4) << "a bare object is measured at its origin";

  // This destroys the actor behind the player reference, which must not be used from here on.
  data().actors.player.reset();
  EXPECT_NEAR(*playAt(950, {}), 0.8, 1e-4) << "without the player's place the sound is not positioned";
}

TEST_F(PositionedSoundTest, RegisteredLoopsFollowThePlayerWithTheirStoredExtraRange) {
  placeSource(1900);
  // The extra range doubles 950 to 1900, exactly the distance of the source, so the loop starts at
  // 0.
  music::playSound(
      "steam",
      {.loops = -1, .actor = &source, .extraRange = true, .channelKey = "4_steam", .soundDistance = 950});
  EXPECT_TRUE(source.extraRange);
  EXPECT_NEAR(audio.volume(5), 0, 1e-4) << "half of 1900 at a range of 950";

  // The actor has no distance of its own, so the range is 1900 doubled by the stored flag: 0.8 *
  // (1 - 1900 / 3800) = 0.4.
  music::setSoundVolume();
  EXPECT_NEAR(audio.volume(5), 0.4, 1e-4) << "later levels use the actor's range, not the passed one";
  // Moves the player by the same offsets that placed the source, so both stand on one spot and the
  // full 0.8 returns.
  player.spriteGroup->y -= 1900 * 0.8;
  player.spriteGroup->x += 1900 * 0.6;
  music::adjustSoundVolume(5, &source);
  EXPECT_NEAR(audio.volume(5), 0.8, 1e-4);

  data().battleNow = true;
  // The source is placed from the player's old position. The real distance is now 1900, and a new
  // level would be 0.4 instead of the 0.8 that has to remain.
  placeSource(3800);
  music::setSoundVolume();
  EXPECT_NEAR(audio.volume(5), 0.8, 1e-4) << "nothing is re-leveled during the player's own battle";
}

TEST_F(PositionedSoundTest, WorldSoundsAreSilentInThePlayersOwnBattleButNotForASpectator) {
  data().battleNow = true;
  int done = 0;
  // A volume given with the call does not get round the battle silence, and the skipped sound
  // still completes.
  EXPECT_FALSE(playAt(0, {.onComplete = [&] { ++done; }, .volume = 1.0}));
  EXPECT_EQ(done, 1);
  EXPECT_EQ(playAt(0, {.loops = -1}), 0.0) << "a world loop starts silent";
  music::playSound("win");
  EXPECT_NEAR(audio.plays().back().volume, 0.8, 1e-4) << "other groups play on";

  // battleNow stays set here; being a spectator is enough to make world sounds audible again.
  data().spectator = true;
  EXPECT_NEAR(*playAt(0, {}), 0.8, 1e-4);
}

TEST_F(PositionedSoundTest, MutingSilencesOnlyRegisteredWorldSounds) {
  music::playSound("bubbleloop", {.loops = -1, .channelKey = "a"});
  music::playSound("win", {.loops = -1, .channelKey = "b"});
  // In the same world group as bubbleloop but started without a channelKey, so there is no
  // registry entry through which muting could find it.
  music::playSound("steam", {.loops = -1});
  music::muteWorldSounds();
  EXPECT_EQ(audio.volume(5), 0);
  EXPECT_NEAR(audio.volume(6), 0.8, 1e-4);
  EXPECT_NEAR(audio.volume(7), 0.8, 1e-4) << "an unregistered sound is not reached";
}

// ---- the channel registry ----

TEST_F(MusicTest, AKeyNamesOneSoundSoEveryLoopStaysStoppable) {
  addAudio("bubbleloop", "sound", 300, "world");
  addAudio("fish1", "sound", 300, "world");
  music::importMusic();
  auto& registry = data().soundChannels;
  int ends = 0;
  const auto count = [&] { ++ends; };

  music::playSound("bubbleloop", {.onComplete = count, .loops = -1, .channelKey = "7_bubbleloop"});
  ASSERT_TRUE(registry.contains("7_bubbleloop"));
  EXPECT_EQ(registry["7_bubbleloop"].channel, 5);
  EXPECT_EQ(registry["7_bubbleloop"].name, "bubbleloop");
  music::playSound("bubbleloop", {.onComplete = count, .loops = -1, .channelKey = "7_bubbleloop"});
  EXPECT_FALSE(audio.isPlaying(5)) << "the first loop is stopped before the key changes hands";
  // The completion of a stopped sound comes with a later frame and not inside the stop call, hence
  // the short advance before counting.
  advance(20);
  EXPECT_EQ(ends, 1);
  ASSERT_TRUE(registry.contains("7_bubbleloop")) << "the late completion leaves the newer entry";
  // The second loop is on 6 because it starts while the first still holds 5.
  EXPECT_EQ(registry["7_bubbleloop"].channel, 6);

  music::stopChannel("7_bubbleloop");
  EXPECT_FALSE(registry.contains("7_bubbleloop"));
  EXPECT_FALSE(audio.isPlaying(6));
  advance(20);
  EXPECT_EQ(ends, 2);

  // Stopped and started again under the key before the first completion arrives, on the same channel.
  music::playSound("bubbleloop", {.loops = -1, .channelKey = "k"});
  music::stopChannel("k");
  // The stopped loop frees channel 5 at once, so key and channel are both the same as before. The
  // completion still on its way must tell the two sounds apart by something else, or it would
  // remove the entry of fish1.
  music::playSound("fish1", {.loops = -1, .channelKey = "k"});
  EXPECT_EQ(registry["k"].channel, 5);
  advance(20);
  ASSERT_TRUE(registry.contains("k"));
  EXPECT_EQ(registry["k"].name, "fish1");

  // Without loops the sound ends after its 300 ms, within the advance by 400.
  music::playSound("fish1", {.channelKey = "once"});
  EXPECT_TRUE(registry.contains("once"));
  advance(400);
  EXPECT_FALSE(registry.contains("once")) << "a sound that ends by itself leaves the registry";
  // A key that is not registered is accepted and changes nothing.
  music::stopChannel("nothing");

  // A script's pause of a sound by name leaves every channel playing.
  music::playSound("bubbleloop", {.loops = -1, .channelKey = "paused"});
  const int channel = registry["paused"].channel;
  music::pauseSound("bubbleloop");
  EXPECT_TRUE(audio.isPlaying(channel));
  EXPECT_FALSE(audio.isPaused(channel));
}

TEST_F(MusicTest, PortalSoundsHaveTheirOwnChannels) {
  addAudio("portalDigital", "sound", 300, "world");
  // In another category than portalDigital, yet it gets a portal channel too: the name decides.
  addAudio("portalWave", "sound", 300, "battle");
  addAudio("bush", "sound", 300, "world");
  music::importMusic();
  music::playSound("portalDigital", {.loops = -1});
  music::playSound("portalWave", {.loops = -1});
  music::playSound("bush", {.loops = -1});
  EXPECT_THAT(played(), ElementsAre("portalDigital@3x-1", "portalWave@4x-1", "bush@5x-1"));
  music::stopPortalSound();
  EXPECT_FALSE(audio.isPlaying(3));
  EXPECT_FALSE(audio.isPlaying(4));
  EXPECT_TRUE(audio.isPlaying(5));
}

// ---- map changes and fades ----

class MusicChangeTest : public MusicTest {
 protected:
  void SetUp() override {
    MusicTest::SetUp();
    addSpecialMusic();
    addAudio("route", "music", 40000);
    // Maps 1 and 4 share town, which separates a change of map from a change of music; map 2 has
    // different music, and map 3 names none, which is no catalog entry.
    addMap(1, "town");
    addMap(2, "route");
    addMap(3, "none");
    addMap(4, "town");
    music::importMusic();
  }
};

TEST_F(MusicChangeTest, TheFirstMapStartsItsMusicAtOnceOrFadingIn) {
  music::musicChange(1, {.noFade = true});
  EXPECT_EQ(lastPlayed(), "town@1x-1");
  EXPECT_EQ(audio.volume(1), 0.5);

  // The new load runs before the old value is released, and that release must leave the new module
  // working. The import has to be repeated, as a fresh load knows just the built-in sounds.
  loaded = music::load(audio);  // a fresh run of the module
  music::importMusic();
  music::musicChange(2);
  EXPECT_EQ(lastPlayed(), "route@1x-1");
  EXPECT_EQ(audio.volume(1), 0);
  // The fade fits steps of 0.05 every 100 ms: five steps after 550 ms give 0.25.
  advance(550);
  EXPECT_NEAR(audio.volume(1), 0.25, 1e-9);
  advance(1000);
  EXPECT_EQ(audio.volume(1), 0.5);
}

TEST_F(MusicChangeTest, SameMusicAndNoneKeepWhatPlaysAndOtherMusicFadesOver) {
  music::musicChange(1, {.noFade = true});
  const size_t started = audio.plays().size();
  music::musicChange(4);
  music::musicChange(3);
  music::musicChange(2);
  advance(3000);
  EXPECT_EQ(audio.plays().size(), started) << "same music, then none, then on past none while it plays";
  EXPECT_TRUE(audio.isPlaying(1));

  // Compared with map 2, the last one asked for, this is other music, although town is what still
  // sounds. So town fades out and starts anew.
  music::musicChange(1);
  advance(500);
  EXPECT_NEAR(audio.volume(1), 0.25, 1e-9);
  EXPECT_EQ(audio.plays().size(), started);
  // 1200 ms in total covers the fade-out and its closing step, after which the new play begins at
  // volume 0.
  advance(700);
  EXPECT_EQ(lastPlayed(), "town@1x-1");
  EXPECT_EQ(audio.plays().back().startAt, 0) << "from its start";
  advance(1200);
  EXPECT_EQ(audio.volume(1), 0.5);

  // A silent channel has nothing to keep, so sharing town with the map before no longer prevents a
  // start.
  audio.stop(1);
  music::musicChange(4);
  advance(1200);
  EXPECT_EQ(audio.plays().size(), started + 2) << "silence switches even to the same music";
  EXPECT_EQ(lastPlayed(), "town@1x-1");
}

TEST_F(MusicChangeTest, AfterABattleTheMapMusicRestartsAndANoneMapStaysSilent) {
  music::musicChange(1, {.noFade = true});
  music::play("battle_wild");
  const size_t battle = audio.plays().size();
  // The map is the same as before the battle, yet isBattle makes its music start again once
  // channel 2 has faded out.
  music::musicChange(1, {.isBattle = true});
  advance(500);
  EXPECT_NEAR(audio.volume(2), 0.25, 1e-9) << "the battle music fades out";
  advance(700);
  EXPECT_EQ(audio.plays().size(), battle + 1);
  EXPECT_EQ(lastPlayed(), "town@1x-1");
  EXPECT_FALSE(audio.isPlaying(2));

  music::play("battle_wild");
  const size_t second = audio.plays().size();
  // The battle music fades as before, but with none as the map's music nothing follows it.
  music::musicChange(3, {.isBattle = true});
  advance(3000);
  EXPECT_EQ(audio.plays().size(), second);
  EXPECT_FALSE(audio.isPlaying(1));
  EXPECT_FALSE(audio.isPlaying(2));
}

TEST_F(MusicChangeTest, AFadeStepsToItsEndAndACancelledOneNeverStartsWhatWasToFollow) {
  music::play("battle_wild");
  int outDone = 0;
  music::fadeOut(2, [&] { ++outDone; });
  // Ten steps bring 0.5 down to 0 within about 1000 ms; the callback comes with the step after
  // that, which is why it has not run yet.
  advance(1050);
  EXPECT_EQ(audio.volume(2), 0);
  EXPECT_EQ(outDone, 0);
  advance(100);
  EXPECT_EQ(outDone, 1);

  music::musicChange(1, {.noFade = true});
  music::musicChange(2);
  advance(500);
  // Halfway through the fade from town to route, the battle music takes over, and the 3000 ms
  // after it would be ample for a start left waiting.
  music::play("battle_wild");
  advance(3000);
  for (const auto& entry : played()) EXPECT_NE(entry, "route@1x-1");

  music::play("battle_wild");
  music::fadeOut(2, [&] { ++outDone; });
  // A new fade replaces the running one even on another channel. The replaced callback is dropped,
  // so outDone stays at 1.
  music::fadeIn(1);
  EXPECT_FALSE(audio.isPlaying(2)) << "the cancelled fade-out stopped its channel";
  advance(2000);
  EXPECT_EQ(outDone, 1);
}

TEST_F(MusicChangeTest, StopMusicStopsTheMapMusicButNotTheBattleMusic) {
  music::musicChange(1, {.noFade = true});
  music::stopMusic();
  EXPECT_FALSE(audio.isPlaying(1));
  music::play("battle_wild");
  music::stopMusic();
  EXPECT_TRUE(audio.isPlaying(2));
  // Unlike stopMusic, pausing does reach the battle channel.
  music::pause();
  EXPECT_TRUE(audio.isPaused(2));
}

// ---- the catalog's files ----

TEST_F(MusicTest, ImportLoadsTheCatalogsFilesAndSkipsWhatCannotLoad) {
  addAudio("town", "music", 40000);
  // The negative length leaves the entry without a file.
  addAudio("lost", "music", -1);
  addAudio("bush", "sound", 100, "world");
  addAudio("voice", "speech", 100);
  // Written straight into the catalog because addAudio gives out plain numbers as ids. The id
  // becomes part of the file path, and an entry with an id like this one is not loaded.
  data().audioCatalog["99"] = {{"audio_id", "../secret"}, {"audio_name", "secret"}, {"audio_type", "sound"}};
  platform::console::Capture console;
  music::importMusic();
  EXPECT_TRUE(music::musicList().contains("town"));
  EXPECT_FALSE(music::musicList().contains("lost"));
  EXPECT_FALSE(music::musicList().contains("voice"));
  EXPECT_TRUE(console.contains("Audio: cannot load"));

  // Neither this name nor voice, whose type is neither music nor sound, adds a play; bush alone
  // reaches a channel.
  music::playSound("secret");
  music::playSound("voice");
  music::playSound("bush");
  EXPECT_THAT(played(), ElementsAre("bush@5"));

  // A later import replaces handles by name.
  addAudio("town", "music", 40000);
  music::importMusic();
  const std::string path = music::musicList().at("town")->path();
  // The second town is the fifth entry added, so nextId is 6 and the handle now points to 5.mp3
  // instead of 1.mp3.
  EXPECT_EQ(std::filesystem::path(path).filename(), std::to_string(nextId - 1) + ".mp3");
  EXPECT_EQ(std::filesystem::path(path).parent_path(), documents.path() / "world" / "audio");
}
