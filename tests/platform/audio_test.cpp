/*
 * Tests a null backend whose plays run on a hand-driven clock, a mixer that sums 16-bit samples,
 * and a mixing backend that decodes music on demand within a memory budget. In the null tests time
 * moves only when advance() hands a new time to update(), and completions arrive during that
 * update, so a test must advance, if only by 0, before it looks for them. The mixer tests count
 * samples and decodes instead.
 */
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/channel_mixer.h"
#include "platform/console.h"
#include "platform/mixer_audio.h"
#include "platform/null/null_audio.h"

using namespace platform;

namespace {

// Sounds known by name and length in ms; the frame clock is driven by hand.
class NullAudioTest : public ::testing::Test {
 protected:
  std::map<std::string, double> lengths{{"tap", 100}, {"intro", 1000}, {"loop", 500}};
  // A name that is not in the map has no length, which is how a test makes a load fail.
  NullAudio audio{[this](const std::string& path) -> std::optional<double> {
    const auto found = lengths.find(path);
    if (found == lengths.end()) return std::nullopt;
    return found->second;
  }};
  double now = 0;
  std::vector<std::string> ends;  // "channel:finished"

  // Gives the clock its start at 0 before anything plays.
  void SetUp() override { audio.update(now); }
  void advance(double ms) {
    now += ms;
    audio.update(now);
  }
  AudioCompletionListener record() {
    return [this](const AudioCompletion& c) {
      ends.push_back(std::to_string(c.channel) + ":" + std::string(endName(c.end)));
    };
  }
};

}  // namespace

TEST_F(NullAudioTest, APlayFinishesByItselfAfterItsLoopsAndReportsStoppedWhenStopped) {
  const auto tap = audio.loadSound("tap");
  ASSERT_TRUE(tap);
  EXPECT_EQ(audio.duration(tap), 100);
  // Loops count the repeats after the first pass, so 2 means three passes of 100 ms: still playing
  // at 299, over at 300.
  EXPECT_EQ(audio.play(tap, {.channel = 5, .loops = 2, .onComplete = record()}), 5);
  advance(299);
  EXPECT_TRUE(ends.empty());
  EXPECT_TRUE(audio.isPlaying(5));
  advance(1);
  EXPECT_EQ(ends, (std::vector<std::string>{"5:finished"}));
  EXPECT_FALSE(audio.isPlaying(5));

  audio.play(tap, {.channel = 6, .loops = -1, .onComplete = record()});
  advance(10000);
  EXPECT_TRUE(audio.isPlaying(6));
  audio.stop(6);
  EXPECT_EQ(ends.size(), 1u) << "completions wait for the next update";
  // No time passes, but the update delivers the completion that the stop left waiting.
  advance(0);
  EXPECT_EQ(ends.back(), "6:stopped");
}

TEST_F(NullAudioTest, StartingPartWayAndSeekingMoveThroughTheDecodedLength) {
  const auto intro = audio.loadStream("intro");
  // The offset shortens the first pass only: 600 ms are left of it, then the one repeat runs its
  // full 1000 ms.
  audio.play(intro, {.channel = 2, .loops = 1, .startAt = 400, .onComplete = record()});
  EXPECT_EQ(audio.position(2), 400);
  advance(600);
  EXPECT_EQ(audio.position(2), 0) << "the next loop starts at the beginning";
  EXPECT_TRUE(ends.empty());
  // This is the last pass, so seeking to 900 leaves 100 ms until the play finishes.
  EXPECT_TRUE(audio.seek(2, 900));
  advance(100);
  EXPECT_EQ(ends, (std::vector<std::string>{"2:finished"}));
  EXPECT_FALSE(audio.seek(2, 0)) << "an idle channel has nothing to seek";
  EXPECT_EQ(audio.position(2), std::nullopt);
}

TEST_F(NullAudioTest, ReservedChannelsAreNeverFoundFreeAndAPausedChannelIsNotFree) {
  const auto tap = audio.loadSound("tap");
  EXPECT_EQ(audio.reserveChannels(4), 4);
  EXPECT_EQ(audio.findFreeChannel(), 5);
  // Without a channel in the options, a play takes the first free one that is not reserved.
  EXPECT_EQ(audio.play(tap, {}), 5);
  EXPECT_EQ(audio.play(tap, {}), 6);
  audio.pause(5);
  EXPECT_TRUE(audio.isPaused(5));
  EXPECT_FALSE(audio.isPlaying(5));
  advance(200);
  EXPECT_EQ(audio.findFreeChannel(), 6) << "6 ended; 5 is paused, not free";
  // Channel 5 was paused before any time passed, so the 200 ms above did not count and its whole
  // 100 ms are still to run.
  audio.resume(5);
  advance(100);
  EXPECT_EQ(audio.findFreeChannel(), 5);

  // With all the unreserved channels taken, neither the search nor a play without a channel falls
  // back on the reserved ones. Both answer 0, as does a play on a channel past the last.
  for (int c = 5; c <= audio.channelCount(); ++c) audio.play(tap, {.channel = c, .loops = -1});
  EXPECT_EQ(audio.findFreeChannel(), 0);
  EXPECT_EQ(audio.play(tap, {}), 0);
  EXPECT_EQ(audio.play(tap, {.channel = audio.channelCount() + 1}), 0);
}

TEST_F(NullAudioTest, PlayingOnABusyChannelStopsWhatWasThereAndACompletionMayStartTheNext) {
  const auto intro = audio.loadStream("intro");
  const auto loop = audio.loadStream("loop");
  audio.play(loop, {.channel = 2, .loops = -1, .onComplete = record()});
  audio.play(intro, {.channel = 2, .onComplete = [&](const AudioCompletion& c) {
                       ends.push_back("intro " + std::string(endName(c.end)));
                       // Starts the next play on the channel that has just ended, while update()
                       // is still delivering completions. The condition keeps a stopped intro from
                       // starting the loop.
                       if (c.end == AudioEnd::Finished) audio.play(loop, {.channel = 2, .loops = -1});
                     }});
  // Delivers the end of the replaced loop; the intro that took its channel plays on.
  advance(0);
  EXPECT_EQ(ends, (std::vector<std::string>{"2:stopped"}));
  advance(1000);
  EXPECT_EQ(ends.back(), "intro finished");
  ASSERT_EQ(audio.plays().size(), 3u);
  EXPECT_EQ(audio.plays()[2].path, "loop");
  EXPECT_TRUE(audio.isPlaying(2));
}

TEST_F(NullAudioTest, AFadeOutEndsThePlayAsStoppedAfterItsTime) {
  const auto intro = audio.loadStream("intro");
  audio.play(intro, {.channel = 1, .loops = -1, .onComplete = record()});
  // A stop with a fade time only schedules the end: at 50 ms the channel still plays, at 110 ms
  // the 100 ms are over.
  audio.stop(1, 100);
  advance(50);
  EXPECT_TRUE(audio.isPlaying(1));
  advance(60);
  EXPECT_EQ(ends, (std::vector<std::string>{"1:stopped"}));
}

TEST_F(NullAudioTest, VolumesAreClampedKeptPerChannelAndRecordedWithEachPlay) {
  const auto tap = audio.loadSound("tap");
  // Set while the channel is idle, and still applied to the play that follows.
  audio.setVolume(7, 0.25);
  audio.play(tap, {.channel = 7});
  // Volumes are held between 0 and 1, so 3 becomes 1 and -1 becomes 0.
  audio.setVolume(8, 3);
  audio.setVolume(9, -1);
  audio.setMasterVolume(0.5);
  EXPECT_EQ(audio.volume(8), 1);
  EXPECT_EQ(audio.volume(9), 0);
  EXPECT_EQ(audio.masterVolume(), 0.5);
  advance(200);
  EXPECT_EQ(audio.volume(7), 0.25) << "the volume outlives the play";
  ASSERT_EQ(audio.plays().size(), 1u);
  EXPECT_EQ(audio.plays()[0].volume, 0.25);
  EXPECT_EQ(audio.plays()[0].channel, 7);
}

TEST_F(NullAudioTest, MissingAudioLoadsNothingWithAConsoleLineAndAThrowingCallbackIsContained) {
  console::Capture console;
  EXPECT_FALSE(audio.loadSound("nope"));
  EXPECT_FALSE(audio.loadStream("nope"));
  EXPECT_EQ(console.count("Audio: cannot load nope"), 2u);
  // A sound that failed to load is null; playing it answers 0, for no channel, and its duration is
  // 0.
  EXPECT_EQ(audio.play(nullptr, {}), 0);
  EXPECT_EQ(audio.duration(nullptr), 0);

  const auto tap = audio.loadSound("tap");
  audio.play(tap,
             {.channel = 5, .onComplete = [](const AudioCompletion&) { throw std::runtime_error("boom"); }});
  // This play ends in the same update as the throwing one, so its entry shows that the exception
  // did not cut off the other completions.
  audio.play(tap, {.channel = 6, .onComplete = record()});
  advance(100);
  EXPECT_TRUE(console.contains("Runtime error in audio completion: boom"));
  EXPECT_EQ(ends, (std::vector<std::string>{"6:finished"}));
}

TEST(ChannelMixer, MixesChannelsWithVolumeMasterAndFadeAndClipsTheSum) {
  ChannelMixer mixer(4, 1);
  auto loud = std::make_shared<Pcm>(Pcm{std::vector<std::int16_t>(8, 30000), 8});
  auto quiet = std::make_shared<Pcm>(Pcm{std::vector<std::int16_t>(8, 1000), 8});
  // The fade spans four samples with gains 0, 1/4, 1/2, 3/4 and then 1. Channel 2 adds a steady
  // 500, so the sum starts at 0 + 500, goes on with 250 + 500 and reaches 1500 at the fifth
  // sample.
  mixer.start(1, quiet, {.fadeIn = 4});
  mixer.setVolume(2, 0.5f);
  mixer.start(2, quiet, {});
  std::vector<std::int16_t> out(6);
  mixer.mix(out.data(), 6);
  EXPECT_EQ(out, (std::vector<std::int16_t>{500, 750, 1000, 1250, 1500, 1500}));

  mixer.setMasterVolume(0.5f);
  mixer.start(3, loud, {});
  mixer.start(4, loud, {});
  // Six of the eight samples are used up, so channels 1 and 2 end exactly with this call. The sum
  // of 61500 is beyond 16 bits before the master volume halves it, so clipping has to come after
  // the master volume.
  mixer.mix(out.data(), 2);
  EXPECT_EQ(out[0], 30750) << "(1000 + 0.5 × 1000 + 2 × 30000) × 0.5";
  EXPECT_EQ(mixer.takeEnded().size(), 2u) << "channels 1 and 2 reached their end";
  mixer.setMasterVolume(1);
  mixer.start(1, loud, {});
  mixer.start(2, loud, {});
  mixer.mix(out.data(), 1);
  // Channels 3 and 4 still play too, so the sum is far above the 16-bit maximum and is held there
  // instead of wrapping round.
  EXPECT_EQ(out[0], 32767);
}

namespace {

// Music that decodes to real samples, counting its decodes.
class DecodingAudio final : public MixerAudio {
 public:
  // At 1000 samples a second, 400 samples last 400 ms. The budget of 1500 bytes holds one decode
  // of 800 bytes but not two, which the budget test below depends on.
  DecodingAudio() : MixerAudio(1000, 1, 8, 1500) {}
  int decodes = 0;

 protected:
  std::shared_ptr<const Pcm> decode(const std::string&) override {
    ++decodes;
    return std::make_shared<Pcm>(Pcm{std::vector<std::int16_t>(400, 1), 400});  // 800 bytes, 400 ms
  }
  bool exists(const std::string&) const override { return true; }
};

}  // namespace

TEST(MixerAudio, MusicLoadedAgainAfterItsHandleWentIsTrackedOnce) {
  DecodingAudio audio;
  const auto kept = audio.loadStream("kept");
  // As after every reconnect: the catalog's music loaded anew, the old handle let go.
  for (int round = 0; round < 50; ++round) {
    const auto music = audio.loadStream("catalog music");
    ASSERT_TRUE(music);
  }
  EXPECT_EQ(audio.trackedStreams(), 2u) << "the living one and the one let go last";
  EXPECT_EQ(audio.duration(kept), 400);
}

TEST(MixerAudio, MusicBeyondTheBudgetIsDroppedWhenSilentAndDecodedAgainWhenPlayed) {
  DecodingAudio audio;
  const auto first = audio.loadStream("first");
  const auto second = audio.loadStream("second");
  EXPECT_EQ(audio.decodes, 0) << "music decodes when first needed";
  audio.play(first, {.channel = 1, .loops = -1});
  audio.play(second, {.channel = 2});
  EXPECT_EQ(audio.decodes, 2) << "both fit while one plays: the playing one is never dropped";
  audio.stop(1);
  audio.update(0);
  const auto third = audio.loadStream("third");
  // Asking for the length needs the samples, so this is the third decode; it passes the budget
  // again, and the stopped first can now be dropped.
  EXPECT_EQ(audio.duration(third), 400);
  audio.play(first, {.channel = 1});
  EXPECT_EQ(audio.decodes, 4) << "the silent first was dropped for the third";
  // The samples are there again, so the length costs no further decode.
  EXPECT_EQ(audio.duration(first), 400);
  EXPECT_EQ(audio.decodes, 4);
}
