#pragma once
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "data/sound.h"
#include "platform/audio.h"
#include "platform/json.h"

// The client's one sound service: map, battle and title music on the
// reserved channels, and short sounds by name on the others, positioned by
// distance from the player when an actor is given. Volumes come from the
// player's preferences; music_on is the master switch for both.
//
// One module for the run. Until it is loaded (and after) every call does
// nothing and every sound is silent.
namespace music {

// Channels 1 to 4 are kept out of the free-channel search for these.
inline constexpr int backgroundChannel = 1;  // map music
inline constexpr int battleChannel = 2;      // battle and title music, jingles
inline constexpr int portalDigitalChannel = 3;
inline constexpr int portalWaveChannel = 4;

// Keeps the module loaded while it lives.
class Loaded {
 public:
  Loaded() = default;
  explicit Loaded(unsigned long long generation) : generation(generation) {}
  Loaded(Loaded&& other) noexcept;
  Loaded& operator=(Loaded&& other) noexcept;
  Loaded(const Loaded&) = delete;
  Loaded& operator=(const Loaded&) = delete;
  ~Loaded();

 private:
  unsigned long long generation = 0;
};

// Loads the module on an audio backend, which must outlive it: reserves
// channels 1 to 4, chooses the format for the platform, loads the built-in
// "intro", "tap" and "newgame", and becomes the player of the toolkit's
// sounds. A second load replaces the first.
[[nodiscard]] Loaded load(platform::Audio& audio);

// "aac" on Apple devices, "mp3" everywhere else.
std::string_view format();
// The music streams by audio name: "intro" and every catalog music.
const std::map<std::string, platform::SoundHandle, std::less<>>& musicList();

// Loads every catalog entry's file from "world/audio/" in the documents
// folder; an entry that does not load counts as a missing name.
void importMusic();

// Starts music by name; no name means the music of the player's map.
// startTime (ms) starts a battle's music part-way.
void play(std::string_view name = "", std::optional<double> startTime = std::nullopt);

struct SoundOptions {
  // When the sound ends, is stopped, or is not played at all.
  std::function<void()> onComplete{};
  // Replaces the volume worked out from the preferences and the distance.
  std::optional<double> volume{};
  // 0 (play once), a repeat count, -1 (forever); a number or numeric text.
  Json loops = 0;
  // Positions the sound: its volume falls with the distance to the player.
  SoundPlace actor{};
  // Halves the distance (and stays on the actor for later re-computations).
  bool extraRange = false;
  // Registers the sound in soundChannels, so it can be stopped and re-leveled.
  std::string channelKey{};
  // Replaces the actor's range for this sound: a number or numeric text.
  Json soundDistance{};
};
// Plays a sound by name on the first free channel ("portalDigital" and
// "portalWave" on their own).
void playSound(std::string_view name, SoundOptions options = {});

struct ChangeOptions {
  bool isBattle = false;  // coming back from a battle or the evolution scene
  bool noFade = false;    // the first map of the world starts at full volume
};
// Switches the map music after a map change or a battle.
void musicChange(long long mapId, ChangeOptions options = {});

// Fades a channel to silence, or from silence to the music volume, in steps
// of 0.05 every 100 ms. A fade that another one, play, musicChange or
// stopMusic cancels stops its channel and never calls onDone.
void fadeOut(int channel, std::function<void()> onDone = {});
void fadeIn(int channel = backgroundChannel, std::function<void()> onDone = {});

// Stops the sound registered under the key; nothing when there is none.
void stopChannel(std::string_view channelKey);
void stopPortalSound();
void pause(int channel = battleChannel);
// What action scripts call to pause a sound by its name: sounds are not
// paused one by one, so every channel plays on.
void pauseSound(std::string_view name);
void pauseMusic();
void resumeMusic();
// Cancels the fades (stopping their channels) and stops the map music.
void stopMusic();
void setMusicVolume(double volume);
// Re-applies the positional volume of every registered sound.
void setSoundVolume();
// Recomputes one channel's volume from the distance of its actor.
void adjustSoundVolume(int channel, const SoundPlace& actor);
// Silences every registered sound of the catalog's "world" group.
void muteWorldSounds();

}  // namespace music
