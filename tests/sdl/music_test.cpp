// The music module on the SDL backend (the dummy audio driver in tests), with
// the generated MP3 resources, so the real decoding path runs.
#include "module/sound/music.h"

#include <gtest/gtest.h>

#include <string>

#include "data/data.h"
#include "platform/files.h"
#include "platform/json.h"
#include "platform/null/null_audio.h"
#include "platform/sdl/sdl_audio.h"
#include "support/pump.h"

using namespace platform;

// Plays the generated sounds through the real SDL audio path and judges them by duration and
// playback position. The first test starts the title tune, waits for the position to move, then
// jumps near the end to see it wrap round. Both waits pump update, and the second test only loads
// and measures.
TEST(SdlMusic, TheTitleTunePlaysAndLoops) {
  resetData();
  files::resetFolders();
  auto audio = sdl::createAudio();
  ASSERT_EQ(dynamic_cast<NullAudio*>(audio.get()), nullptr) << "the dummy driver opens a device";
  const music::Loaded loaded = music::load(*audio);
  ASSERT_TRUE(music::musicList().contains("intro"));
  const SoundHandle intro = music::musicList().at("intro");
  // Four bars of eight 200 ms notes, and the encoder's few ms of padding.
  EXPECT_NEAR(audio->duration(intro), 6400, 120);

  music::play("intro");
  EXPECT_TRUE(audio->isPlaying(music::battleChannel));
  // A missing position reads as 0 here, so a silent channel cannot pass for one that has advanced.
  EXPECT_TRUE(support::pumpUntil([&] { return audio->position(music::battleChannel).value_or(0) > 100; },
                                 [&] { audio->update(0); }))
      << "the device consumes the decoded tune";
  // Jumping to 20 ms before the end, about 6380 of 6400, spares the test from waiting through the
  // whole tune.
  ASSERT_TRUE(audio->seek(music::battleChannel, audio->duration(intro) - 20));
  // Here a missing position reads as 1e9, so a channel that merely stopped is not mistaken for one
  // that started over.
  EXPECT_TRUE(support::pumpUntil([&] { return audio->position(music::battleChannel).value_or(1e9) < 1000; },
                                 [&] { audio->update(0); }));
  EXPECT_TRUE(audio->isPlaying(music::battleChannel)) << "the title tune starts over at its end";
}

TEST(SdlMusic, EveryFixtureCatalogSoundDecodes) {
  const auto root = files::folder(Folder::resource) / "testfixture";
  const auto catalog = json::parse(files::readText(root / "catalogAudio.json").value_or(""));
  // An empty catalog would let the loop below pass without checking a single sound.
  ASSERT_TRUE(catalog && catalog->is_object() && !catalog->empty());
  auto audio = sdl::createAudio();
  for (const auto& [key, entry] : catalog->items()) {
    const std::string file = json::getString(entry, "audio_id") + ".mp3";
    const SoundHandle sound = audio->loadSound((root / "world" / "audio" / file).string());
    ASSERT_TRUE(sound) << file;
    EXPECT_GT(audio->duration(sound), 40) << json::getString(entry, "audio_name");
  }
}
