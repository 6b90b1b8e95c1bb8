/*
 * Plays music and sounds by name through the one loaded Module, which holds the loaded handles,
 * the two fades and the current map music. A music name leads to one stream or to an intro with
 * its loop, on the battle or the background channel. A later map change runs as a chain: fade out,
 * start the new stream, fade in. Sounds with a key are entered in data().soundChannels.
 * importMusic has to run after load, since it fills the lists of the module loaded at that moment.
 */
#include "module/sound/music.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <utility>

#include "data/data.h"
#include "module/sound/music_volume.h"
#include "module/sound/sound_service.h"
#include "platform/files.h"
#include "platform/timer.h"

namespace music {

namespace {

using platform::AudioCompletion;
using platform::AudioEnd;
using platform::Folder;
using platform::SoundHandle;
using HandleList = std::map<std::string, SoundHandle, std::less<>>;

constexpr int reservedChannels = 4;
constexpr double fadeStepMs = 100;
constexpr double fadeStep = 0.05;
constexpr double introFadeInMs = 1;

struct Fade {
  platform::ScopedTimer timer;
  int channel = 0;
};

struct Module {
  Module(platform::Audio& audio, unsigned long long generation) : audio(audio), generation(generation) {}

  platform::Audio& audio;
  const unsigned long long generation;
  std::string format;
  HandleList musicList;
  HandleList sounds;
  // The music name of the map last given to musicChange; "battle" while a
  // battle's end is handled; nothing before the first.
  std::optional<std::string> currentMusic;
  Fade fadeIn;
  Fade fadeOut;
  std::optional<double> fadingVolume;  // one level shared by both fades
  std::uint64_t musicPlay = 0;         // the latest play(): an intro's loop belongs to it
};

std::unique_ptr<Module>& current() {
  static std::unique_ptr<Module> loaded;
  return loaded;
}

unsigned long long generations = 0;
// Numbers every start of music or sound, across loads, so a late completion
// can tell whether it is still the one its channel or key belongs to.
std::uint64_t plays = 0;

// Looks the module up at the moment of the call, so a callback that outlived its module finds none
// or the newer one instead of a dangling reference.
template <class Operation>
void withModule(Operation operation) {
  if (Module* m = current().get()) operation(*m);
}

// ---- the music's names ----

struct IntroAndLoop {
  std::string_view intro;
  std::string_view loop;
  bool battle = false;  // may start part-way
};

std::optional<IntroAndLoop> introAndLoop(std::string_view name) {
  if (name == "battle_wild") return IntroAndLoop{"wild_intro", "wild_loop", true};
  if (name == "battle_duelist") return IntroAndLoop{"random_intro", "random_loop", true};
  if (name == "battle_boss") return IntroAndLoop{"boss_intro", "boss_loop", true};
  if (name == "wildWin") return IntroAndLoop{"win_wild_intro", "win_wild_loop"};
  if (name == "caught") return IntroAndLoop{"caught_intro", "caught_loop"};
  return std::nullopt;
}

std::string mapMusic(long long mapId) {
  const Json* map = json::find(data().mapList, std::to_string(mapId));
  return map != nullptr ? json::getString(*map, "music", "none") : "none";
}

std::string playerMapMusic() {
  const Json* localization = json::find(data().playerData, "localization");
  return mapMusic(localization != nullptr ? json::getInt(*localization, "map_id") : 0);
}

SoundHandle find(const HandleList& list, std::string_view name) {
  const auto found = list.find(name);
  return found == list.end() ? nullptr : found->second;
}

// ---- fades ----

// Stops the running fades, each with the channel it was working on.
void cancelFades(Module& m) {
  // The level stays in fadingVolume, so a fade started after a cancelled one can go on from where
  // that one stood instead of jumping.
  for (Fade* fade : {&m.fadeIn, &m.fadeOut}) {
    if (!fade->timer->isActive()) continue;
    fade->timer.reset();
    m.audio.stop(fade->channel);
  }
}

// Moves the shared level from `from` by `step` every tick while it has not
// reached `target`; at the target the fade ends and calls onDone.
void startFade(Module& m, Fade& fade, int channel, double from, double target, double step,
               std::function<void()> onDone) {
  cancelFades(m);
  fade.channel = channel;
  m.fadingVolume = from;
  m.audio.setVolume(channel, from);
  // The module's end cancels the timer, so the references outlive every tick.
  auto tick = [&m, &fade, target, step, onDone = std::move(onDone)](const platform::TimerEvent&) {
    // Set while this fade runs: only a fade's end clears it, and starting another cancels this one.
    double& level = m.fadingVolume ? *m.fadingVolume : m.fadingVolume.emplace(target);
    // From 0.5 down to 0 at 0.05 a tick, the tenth tick lands on 0 and the eleventh finds nothing
    // left to move and ends the fade, so onDone comes after about 1100 ms. A fade that starts at
    // its target ends on the first tick.
    const bool moving = step < 0 ? level > target : level < target;
    if (!moving) {
      // The timer goes before onDone because startMapMusic, run from there, starts a stream and
      // then a fade-in: with this timer still active, cancelFades could stop the stream just
      // started.
      fade.timer.reset();
      m.fadingVolume.reset();
      if (onDone) onDone();
      return;
    }
    level += step;
    // Steps of 0.05 do not add up exactly; land on the target, not beside it.
    if ((step < 0 ? level <= target : level >= target) || std::abs(level - target) < 1e-9) level = target;
    m.audio.setVolume(fade.channel, level);
  };
  fade.timer = platform::timer::performWithDelay(fadeStepMs, std::move(tick), {.iterations = 0});
}

// ---- playing music ----

bool playMusic(Module& m, std::string_view name, int channel, platform::PlayOptions options) {
  const SoundHandle stream = find(m.musicList, name);
  if (!stream) return false;
  options.channel = channel;
  return m.audio.play(stream, std::move(options)) != 0;
}

bool loopMusic(Module& m, std::string_view name, int channel, double startAt = 0) {
  return playMusic(m, name, channel, {.loops = -1, .startAt = startAt});
}

// The intro once, then, when it ends by itself and no newer music started,
// the loop for ever.
void playIntroThenLoop(Module& m, const IntroAndLoop& parts, double startAt) {
  const std::uint64_t play = m.musicPlay;
  const auto startLoop = [play, loop = std::string(parts.loop)](const AudioCompletion& end) {
    // A stopped intro does not lead into its loop. The number check below covers a reload too:
    // play numbers go on rising across loads, so an old intro never matches a newer module's
    // musicPlay.
    if (end.end != AudioEnd::Finished) return;
    withModule([&](Module& now) {
      if (now.musicPlay == play) loopMusic(now, loop, battleChannel);
    });
  };
  playMusic(m, parts.intro, battleChannel,
            {.fadeIn = introFadeInMs, .startAt = startAt, .onComplete = startLoop});
}

// Where a listener joining `time` ms into a battle's music is: in the intro,
// or that far into a pass of the loop.
void playPartWay(Module& m, const IntroAndLoop& parts, double time) {
  const SoundHandle intro = find(m.musicList, parts.intro);
  if (!intro) return;
  const double introLength = m.audio.duration(intro);
  if (time < introLength) {
    playIntroThenLoop(m, parts, time);
    return;
  }
  const SoundHandle loop = find(m.musicList, parts.loop);
  const double loopLength = loop ? m.audio.duration(loop) : 0;
  // With an intro of 5000 ms and a loop of 60000 ms, a time of 130000 is 125000 past the intro,
  // which fmod brings to 5000. A time of 125000 is two whole passes, and the remainder 0 becomes
  // 60000, the end of a pass. A loop without a known length starts from its beginning.
  double into = time - introLength;
  if (loopLength <= 0) {
    into = 0;
  } else if (into > loopLength) {
    into = std::fmod(into, loopLength);
    if (into == 0) into = loopLength;
  }
  loopMusic(m, parts.loop, battleChannel, into);
}

void playByName(Module& m, const std::string& name, std::optional<double> startTime, double volume) {
  if (const auto parts = introAndLoop(name)) {
    if (parts->battle && startTime) {
      playPartWay(m, *parts, *startTime);
    } else {
      playIntroThenLoop(m, *parts, 0);
    }
  } else if (name == "intro") {
    loopMusic(m, "intro", battleChannel);
  } else if (name == "evolution") {
    playMusic(m, "evolution", battleChannel, {});
  } else if (name == "evolutionEnd") {
    loopMusic(m, "caught_loop", battleChannel);
  } else {
    // Any other name is taken as a single stream that loops on the background channel. play has
    // set that channel to 0 and the battle channel to the music volume, so the two levels are
    // turned round here.
    loopMusic(m, name, backgroundChannel);
    m.audio.setVolume(battleChannel, 0);
    m.audio.setVolume(backgroundChannel, volume);
  }
}

// After the fade-out of a map change: the new map's music from its start.
void startMapMusic(const std::string& name) {
  withModule([&](Module& m) {
    m.audio.stop(backgroundChannel);
    m.audio.stop(battleChannel);
    loopMusic(m, name, backgroundChannel);
    fadeIn(backgroundChannel);
  });
}

// ---- sounds ----

int soundChannelFor(const Module& m, std::string_view name) {
  if (name == "portalDigital") return portalDigitalChannel;
  if (name == "portalWave") return portalWaveChannel;
  return m.audio.findFreeChannel();
}

int loopsOf(const Json& loops) {
  // The cap comes before the cast because converting a double beyond int's range is undefined. 2.7
  // gives 2, a finite negative number gives -1 for endless, and a value that is no number gives 0.
  constexpr double most = 1e6;
  const double count = json::asNumber(loops).value_or(0);
  if (!std::isfinite(count)) return 0;
  if (count < 0) return -1;
  return static_cast<int>(std::min(count, most));
}

// Registers a sound under its key. A sound still playing under the key is
// stopped first: otherwise nothing could stop it any more.
void takeKey(Module& m, const std::string& key, SoundChannel entry) {
  auto& registry = data().soundChannels;
  const auto old = registry.find(key);
  if (old != registry.end()) {
    // Copied first: stopping may run the old sound's completion, which can erase this entry
    // through releaseKey and leave the iterator invalid.
    const int channel = old->second.channel;
    if (channel != 0 && (m.audio.isPlaying(channel) || m.audio.isPaused(channel))) m.audio.stop(channel);
  }
  registry.insert_or_assign(key, std::move(entry));
}

// Removes the key's entry while it still names this start of a sound.
void releaseKey(const std::string& key, std::uint64_t play) {
  auto& registry = data().soundChannels;
  const auto entry = registry.find(key);
  // A newer sound under the same key has a higher play number, so the late completion of the older
  // one leaves its entry in place.
  if (entry != registry.end() && entry->second.play == play) registry.erase(entry);
}

double soundVolumeFor(std::string_view name, const SoundOptions& options) {
  // The battle mute comes first and beats even an explicit volume. After it, options.volume skips
  // both the preferences and the distance, and a sound whose place cannot be measured plays at the
  // plain preference volume.
  if (volume::inOwnBattle() && volume::group(name) == "world") return 0;
  if (options.volume) return *options.volume;
  const double base = volume::soundVolume();
  if (!volume::hasPreferences() || base <= 0) return base;
  const auto heard = volume::positional(base, options.actor, options.extraRange, options.soundDistance);
  if (!heard) return base;
  // Remembered on the actor because adjustSoundVolume gets no options and has to halve the
  // distance in the same way.
  if (SoundActor* actor = options.actor.actor(); actor != nullptr && options.extraRange)
    actor->extraRange = true;
  return *heard;
}

// ---- loading ----

std::string chooseFormat() {
  const std::string& platform = data().platform;
  const bool apple = platform == "ios" || platform == "macos" || platform == "tvos";
  return apple && data().environment != "simulator" ? "aac" : "mp3";
}

void loadBuiltIns(Module& m) {
  const auto resource = [&](std::string_view name) {
    const std::string file = "assets/audio/" + m.format + "/" + std::string(name) + "." + m.format;
    return platform::files::path(Folder::resource, file).value_or("").string();
  };
  if (auto intro = m.audio.loadStream(resource("intro"))) m.musicList["intro"] = std::move(intro);
  for (const char* name : {"tap", "newgame"}) {
    if (auto sound = m.audio.loadSound(resource(name))) m.sounds[name] = std::move(sound);
  }
}

void importEntry(Module& m, const std::filesystem::path& folder, const Json& entry) {
  const std::string type = json::getString(entry, "audio_type");
  const std::string name = json::getString(entry, "audio_name");
  if ((type != "music" && type != "sound") || name.empty()) return;
  HandleList& list = type == "music" ? m.musicList : m.sounds;
  // Erased before loading can fail, so a repeated import does not leave the earlier handle under a
  // name that no longer loads. A catalog entry of the same type and name as a built-in replaces or
  // removes that built-in.
  list.erase(name);
  const std::string audioId = json::getString(entry, "audio_id");
  if (audioId.empty()) return;
  const auto file = platform::files::join(folder, audioId + "." + m.format, platform::NameKind::single);
  if (!file) return;
  SoundHandle handle =
      type == "music" ? m.audio.loadStream(file->string()) : m.audio.loadSound(file->string());
  if (handle) list[name] = std::move(handle);
}

}  // namespace

// ---- the module's life ----

Loaded::Loaded(Loaded&& other) noexcept : generation(std::exchange(other.generation, 0)) {}

Loaded& Loaded::operator=(Loaded&& other) noexcept {
  if (this != &other) {
    // The old generation moves into gone and is given up when gone ends, after the new one is
    // taken over. In loaded = load(audio) with generation 1 held, load has already made 2 current,
    // so gone compares 1 with 2 and leaves the new module alone.
    Loaded gone(std::move(*this));
    generation = std::exchange(other.generation, 0);
  }
  return *this;
}

Loaded::~Loaded() {
  // Unloads only the module this object was made for: a moved-from object holds 0, and after a
  // second load the first object's number no longer matches.
  if (generation == 0 || !current() || current()->generation != generation) return;
  current().reset();
  sound_service::setSoundPlayer({});
}

Loaded load(platform::Audio& audio) {
  auto m = std::make_unique<Module>(audio, ++generations);
  audio.reserveChannels(reservedChannels);
  m->format = chooseFormat();
  loadBuiltIns(*m);
  current() = std::move(m);
  sound_service::setSoundPlayer([](std::string_view name) { playSound(name); });
  return Loaded(generations);
}

// The view points into the module and must not be kept beyond its unloading or replacement.
std::string_view format() {
  return current() ? std::string_view(current()->format) : std::string_view();
}

const std::map<std::string, platform::SoundHandle, std::less<>>& musicList() {
  static const HandleList none;
  return current() ? current()->musicList : none;
}

void importMusic() {
  withModule([](Module& m) {
    const auto folder = platform::files::path(Folder::documents, "world/audio");
    if (!folder) return;
    for (const auto& [key, entry] : data().audioCatalog.items()) importEntry(m, *folder, entry);
  });
}

// ---- music ----

void play(std::string_view name, std::optional<double> startTime) {
  withModule([&](Module& m) {
    const std::string music = name.empty() ? playerMapMusic() : std::string(name);
    m.audio.stop(battleChannel);
    m.audio.stop(backgroundChannel);
    volume::fillMusicVolume();
    const double level = volume::musicVolume();
    // Done before the new music starts, since a cancelled fade stops its channel and would
    // otherwise silence it.
    cancelFades(m);
    m.audio.setVolume(backgroundChannel, 0);
    m.audio.setVolume(battleChannel, level);
    // Set before playByName, because playIntroThenLoop reads it to tie the loop to this start.
    m.musicPlay = ++plays;
    playByName(m, music, startTime, level);
  });
}

void musicChange(long long mapId, ChangeOptions options) {
  withModule([&](Module& m) {
    const std::string next = mapMusic(mapId);
    // Makes the comparison below see a change even when the player returns to the same map:
    // "forest" differs from "battle", so the battle channel is faded out and the map's music
    // starts again.
    if (options.isBattle) m.currentMusic = "battle";
    const bool differs = next != m.currentMusic && next != "none" && m.currentMusic != "none";
    if (differs || !m.audio.isPlaying(backgroundChannel)) {
      cancelFades(m);
      if (!m.currentMusic) {
        play(next);
        if (options.noFade) {
          m.audio.setVolume(backgroundChannel, volume::musicVolume());
        } else {
          fadeIn(backgroundChannel);
        }
      } else {
        fadeOut(options.isBattle ? battleChannel : backgroundChannel, [next] { startMapMusic(next); });
      }
    }
    // Recorded at once, not when the fade ends, so a second call for the same map while the
    // background channel is still fading out finds no difference and lets the running change
    // finish.
    m.currentMusic = next;
  });
}

void fadeOut(int channel, std::function<void()> onDone) {
  withModule([&](Module& m) {
    // A cancelled fade's level is picked up: a fade-in stopped at 0.3 is followed by a fade-out
    // from 0.3, not from the full volume.
    const double from = m.fadingVolume.value_or(volume::musicVolume());
    startFade(m, m.fadeOut, channel, from, 0, -fadeStep, std::move(onDone));
  });
}

void fadeIn(int channel, std::function<void()> onDone) {
  withModule([&](Module& m) {
    const double from = m.fadingVolume.value_or(0);
    startFade(m, m.fadeIn, channel, from, volume::musicVolume(), fadeStep, std::move(onDone));
  });
}

void pause(int channel) {
  withModule([&](Module& m) { m.audio.pause(channel); });
}

void pauseSound(std::string_view) {}

void pauseMusic() {
  pause(backgroundChannel);
}

void resumeMusic() {
  withModule([](Module& m) { m.audio.resume(backgroundChannel); });
}

void stopMusic() {
  withModule([](Module& m) {
    cancelFades(m);
    m.audio.stop(backgroundChannel);
  });
}

void setMusicVolume(double level) {
  // Touches neither the preferences nor fadingVolume, so a fade running on this channel overrides
  // the level at its next moving tick.
  withModule([&](Module& m) { m.audio.setVolume(backgroundChannel, level); });
}

// ---- sounds ----

void playSound(std::string_view name, SoundOptions options) {
  withModule([&](Module& m) {
    const int channel = soundChannelFor(m, name);
    const std::uint64_t play = ++plays;
    if (!options.channelKey.empty()) {
      takeKey(m, options.channelKey,
              {.channel = channel, .actor = options.actor, .name = std::string(name), .play = play});
    }
    auto complete = [key = options.channelKey, play, onComplete = options.onComplete] {
      // The key is released first, so onComplete finds it free and may start the next sound under
      // it.
      if (!key.empty()) releaseKey(key, play);
      if (onComplete) onComplete();
    };
    const int loops = loopsOf(options.loops);
    const double level = soundVolumeFor(name, options);
    const SoundHandle sound = find(m.sounds, name);
    // A silent sound with a finite loop count is completed without playing. An endless one starts
    // even at volume 0, so that setSoundVolume can raise it later, when the player comes nearer,
    // if it has a key.
    if (!sound || channel == 0 || !(level > 0 || loops == -1)) {
      complete();
      return;
    }
    m.audio.setVolume(channel, level);
    const auto onEnd = [complete](const AudioCompletion&) { complete(); };
    if (m.audio.play(sound, {.channel = channel, .loops = loops, .onComplete = onEnd}) == 0) complete();
  });
}

void stopChannel(std::string_view channelKey) {
  withModule([&](Module& m) {
    auto& registry = data().soundChannels;
    const auto entry = registry.find(std::string(channelKey));
    if (entry == registry.end()) return;
    // The channel is read and the entry erased before the stop, so a completion run by the stop
    // finds no entry to release.
    const int channel = entry->second.channel;
    registry.erase(entry);
    m.audio.stop(channel);
  });
}

void stopPortalSound() {
  withModule([](Module& m) {
    m.audio.stop(portalDigitalChannel);
    m.audio.stop(portalWaveChannel);
  });
}

void setSoundVolume() {
  // adjustSoundVolume only sets volumes, so the registry does not change meanwhile.
  for (const auto& [key, entry] : data().soundChannels) {
    if (entry.channel != 0) adjustSoundVolume(entry.channel, entry.actor);
  }
}

void adjustSoundVolume(int channel, const SoundPlace& actor) {
  withModule([&](Module& m) {
    // Leaves the levels alone during the player's own battle, so sounds silenced by
    // muteWorldSounds are not raised again.
    if (volume::inOwnBattle()) return;
    const SoundActor* sounding = actor.actor();
    const bool halve = sounding != nullptr && sounding->extraRange;
    if (const auto level = volume::positional(volume::soundVolume(), actor, halve))
      m.audio.setVolume(channel, *level);
  });
}

void muteWorldSounds() {
  withModule([](Module& m) {
    for (const auto& [key, entry] : data().soundChannels) {
      // Only the volume drops: the sounds run on, and setSoundVolume can bring back those with a
      // measurable place after the battle.
      if (entry.channel != 0 && volume::group(entry.name) == "world") m.audio.setVolume(entry.channel, 0);
    }
  });
}

}  // namespace music
