/*
 * Plays short generated WAV files through the SDL audio backend and checks how each playback ends.
 * Completions are gathered by a callback while the tests pump update(), so a wait ends when the
 * expected number has arrived. A file that can't be decoded and a driver that doesn't exist are
 * judged by the returned object and the captured console lines.
 */
#include "platform/sdl/sdl_audio.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/null/null_audio.h"
#include "platform/scoped_env.h"
#include "platform/temp_folder.h"
#include "support/pump.h"

using namespace platform;

namespace {

// Writes the lowest byte first, as WAV requires: 44100 is 0xAC44 and goes out as 44 AC.
void put(std::ofstream& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((value >> (8 * i)) & 0xff));
}

// A 16-bit stereo WAV file of a quiet square wave.
std::string writeWav(const TempFolder& folder, const std::string& name, int ms) {
  constexpr int rate = 44100;
  const std::uint32_t frames = static_cast<std::uint32_t>(rate * ms / 1000);
  // A frame is two channels of two bytes. 50 ms gives 2205 frames and 8820 bytes.
  const std::uint32_t bytes = frames * 4;
  const std::string path = (folder.path() / name).string();
  std::ofstream out(path, std::ios::binary);
  out << "RIFF";
  // The RIFF size leaves out its own first 8 bytes, so a 44-byte header counts as 36.
  put(out, 36 + bytes, 4);
  out << "WAVEfmt ";
  put(out, 16, 4);
  put(out, 1, 2);  // PCM
  put(out, 2, 2);
  put(out, rate, 4);
  put(out, rate * 4, 4);
  put(out, 4, 2);
  put(out, 16, 2);
  out << "data";
  put(out, bytes, 4);
  // i counts samples of both channels, so the level flips every 50 frames. 0xffff - 2000 reads as
  // -2001 in signed 16 bits.
  for (std::uint32_t i = 0; i < frames * 2; ++i) put(out, (i / 100) % 2 == 0 ? 2000 : 0xffff - 2000, 2);
  return path;
}

}  // namespace

TEST(SdlAudio, PlaysDecodedFilesAndTellsFinishedFromStopped) {
  TempFolder folder;
  const std::string beep = writeWav(folder, "beep.wav", 50);
  auto audio = sdl::createAudio();
  ASSERT_EQ(dynamic_cast<NullAudio*>(audio.get()), nullptr) << "the dummy driver opens a device";

  const auto sound = audio->loadSound(beep);
  ASSERT_TRUE(sound);
  EXPECT_NEAR(audio->duration(sound), 50, 1);
  std::vector<AudioEnd> ends;
  const auto onComplete = [&](const AudioCompletion& c) { ends.push_back(c.end); };
  audio->reserveChannels(4);
  // With channels 1 to 4 reserved, a play that names no channel gets 5.
  ASSERT_EQ(audio->play(sound, {.onComplete = onComplete}), 5);
  EXPECT_TRUE(support::pumpUntil([&] { return !ends.empty(); }, [&] { audio->update(0); }));
  EXPECT_EQ(ends, (std::vector<AudioEnd>{AudioEnd::Finished}));

  const auto music = audio->loadStream(beep);
  // Endless looping means the stream can't finish by itself, so the second completion must come
  // from stop().
  audio->play(music, {.channel = 1, .loops = -1, .startAt = 25, .onComplete = onComplete});
  EXPECT_TRUE(audio->isPlaying(1));
  audio->stop(1);
  EXPECT_TRUE(support::pumpUntil([&] { return ends.size() == 2; }, [&] { audio->update(0); }));
  EXPECT_EQ(ends.back(), AudioEnd::Stopped);
}

TEST(SdlAudio, ABrokenFileLoadsNothingWithAConsoleLine) {
  TempFolder folder;
  const std::string path = (folder.path() / "broken.wav").string();
  std::ofstream(path) << "not a sound";
  auto audio = sdl::createAudio();
  console::Capture console;
  EXPECT_FALSE(audio->loadSound(path));
  EXPECT_TRUE(console.contains("Audio: cannot load " + path));
}

TEST(SdlAudio, WithoutADeviceFallsBackToTheNullBackendAndSaysSoOnce) {
  // The variable must be set before createAudio(), which is where the driver is chosen and the
  // message printed.
  const ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
  console::Capture console;
  auto audio = sdl::createAudio();
  EXPECT_NE(dynamic_cast<NullAudio*>(audio.get()), nullptr);
  EXPECT_EQ(console.count("Audio: no audio device could be opened"), 1u);
}
