/*
 * Plays sound files by decoding them whole and handing the samples to a channel mixer. Control
 * calls and mixing may come from different threads: the lock covers the mixer and the reserved
 * count, while the listeners, the list of streams and the state of each sound are used outside it
 * and so belong to the controlling thread. A play travels from play() into the mixer, and its end
 * comes back through update(), which calls the completion listener. Decoded music is kept within a
 * byte budget and decoded again when needed.
 */
#include "platform/mixer_audio.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <utility>

#include "platform/console.h"
#include "platform/guard.h"

namespace platform {

// The object behind each handle given out here. A handle stays usable after its samples were
// dropped, since the path is enough to decode them again.
class MixerAudio::Loaded final : public Sound {
 public:
  Loaded(std::string file, bool isStream) : file(std::move(file)), isStream(isStream) {}
  const std::string& path() const override { return file; }

  const std::string file;
  const bool isStream;
  std::shared_ptr<const Pcm> pcm;  // null for music not decoded yet, or dropped
  // Set at the first decoding and kept when the samples are dropped, so a later duration() need
  // not decode again.
  std::optional<std::size_t> frames;
  bool broken = false;  // decoding failed once; not tried again
};

namespace {

float unitVolume(double volume) {
  if (!(volume > 0)) return 0;  // also NaN
  return static_cast<float>(std::min(volume, 1.0));
}

std::size_t bytesOf(const Pcm& pcm) {
  return pcm.samples.size() * sizeof(std::int16_t);
}

}  // namespace

MixerAudio::MixerAudio(int sampleRate, int outputChannels, int channelCount, std::size_t streamBudget)
    : sampleRate(sampleRate), streamBudget(streamBudget), mixer(channelCount, outputChannels) {}

MixerAudio::~MixerAudio() = default;

SoundHandle MixerAudio::loadSound(const std::string& path) {
  auto sound = std::make_shared<Loaded>(path, false);
  // Decoded at once, so a file that cannot be decoded gives a null handle here and not silence
  // later. These samples do not count towards the stream budget and stay for as long as the sound
  // lives.
  if (!samplesOf(sound)) return nullptr;
  return sound;
}

SoundHandle MixerAudio::loadStream(const std::string& path) {
  // Only the file's presence is checked; decoding waits for the first play or duration query, so a
  // damaged music file still gets a handle.
  if (!exists(path)) {
    console::print("Audio: cannot load " + path + ": no such file");
    return nullptr;
  }
  auto sound = std::make_shared<Loaded>(path, true);
  // Music dropped by its owners goes from the list here too: the world's
  // entry loads the catalog's music again after every reconnect.
  std::erase_if(streams, [](const std::weak_ptr<Loaded>& s) { return s.expired(); });
  streams.push_back(sound);
  return sound;
}

bool MixerAudio::exists(const std::string& path) const {
  std::error_code error;
  // The overload with an error code does not throw; a path that cannot be examined counts as
  // absent.
  return std::filesystem::is_regular_file(path, error);
}

double MixerAudio::duration(const SoundHandle& handle) {
  // The cast is unchecked, so a handle must come from this class.
  auto sound = std::static_pointer_cast<Loaded>(handle);
  if (!sound) return 0;
  if (!sound->frames) samplesOf(sound);
  // Frames are counted at the mixer's rate: 66150 frames at 44100 per second make 1500 ms. A sound
  // that cannot be decoded has the duration 0.
  return sound->frames ? static_cast<double>(*sound->frames) * 1000.0 / sampleRate : 0;
}

std::shared_ptr<const Pcm> MixerAudio::samplesOf(const std::shared_ptr<Loaded>& sound) {
  if (sound->isStream) {
    // Most recently used last, so the budget drops the music unheard longest.
    std::erase_if(streams, [&](const std::weak_ptr<Loaded>& s) { return s.expired() || s.lock() == sound; });
    streams.push_back(sound);
  }
  // A broken sound has null samples, so this returns null for it without trying the file again.
  if (sound->pcm || sound->broken) return sound->pcm;
  sound->pcm = decode(sound->file);
  if (!sound->pcm) {
    sound->broken = true;
    return nullptr;
  }
  sound->frames = sound->pcm->frames;
  // Runs after the new samples are stored, so that they count towards the total.
  if (sound->isStream) keepStreamsWithinBudget(*sound);
  return sound->pcm;
}

void MixerAudio::keepStreamsWithinBudget(const Loaded& inUse) {
  std::vector<std::shared_ptr<Loaded>> decoded;
  std::size_t total = 0;
  for (const auto& weak : streams) {
    auto stream = weak.lock();
    if (!stream || !stream->pcm) continue;
    total += bytesOf(*stream->pcm);
    decoded.push_back(std::move(stream));
  }
  // Taken only now, as adding up the sizes does not touch the mixer; asking it which samples it
  // holds does.
  const std::lock_guard guard(lock);
  for (const auto& stream : decoded) {
    if (total <= streamBudget) break;
    // Music in use or held by the mixer is passed over, so the total can stay above the budget.
    // With a budget of 100 and tracks of 60, 50 and 40 bytes, oldest first and the last in use,
    // the total of 150 falls to 90 once the first goes, and the second stays.
    if (stream.get() == &inUse || mixer.holds(*stream->pcm)) continue;
    total -= bytesOf(*stream->pcm);
    stream->pcm.reset();
  }
}

int MixerAudio::channelCount() const {
  return mixer.channelCount();
}

int MixerAudio::reserveChannels(int count) {
  const std::lock_guard guard(lock);
  // Reserved channels are the lowest ones and are only left out of the automatic choice; play()
  // can still name one.
  reserved = std::clamp(count, 0, mixer.channelCount());
  return reserved;
}

int MixerAudio::findFreeChannel() const {
  const std::lock_guard guard(lock);
  return freeChannel();
}

// The caller must hold the lock. With 2 channels reserved the search starts at 3, and 0 means that
// none is free. A paused sound still keeps its channel if the mixer counts it as active.
int MixerAudio::freeChannel() const {
  for (int channel = reserved + 1; channel <= mixer.channelCount(); ++channel) {
    if (!mixer.isActive(channel)) return channel;
  }
  return 0;
}

int MixerAudio::play(const SoundHandle& handle, PlayOptions options) {
  auto sound = std::static_pointer_cast<Loaded>(handle);
  if (!sound) return 0;
  // Decoding happens before the lock, so the audio thread never waits for it.
  auto pcm = samplesOf(sound);
  if (!pcm) return 0;
  int channel = options.channel;
  std::uint64_t id = 0;
  {
    // Choosing the channel and starting on it share one lock, so the channel's state cannot change
    // in between.
    const std::lock_guard guard(lock);
    if (channel == allChannels) channel = freeChannel();
    if (!mixer.valid(channel)) return 0;
    id = mixer.start(
        channel, std::move(pcm),
        {.loops = options.loops, .fadeIn = toFrames(options.fadeIn), .from = toFrames(options.startAt)});
  }
  // Keyed by play and not by channel, so a new sound on the same channel does not inherit the
  // listener. A play that has already ended by now is not missed: its end waits in the mixer until
  // update() collects it.
  if (options.onComplete) listeners[id] = std::move(options.onComplete);
  played(sound->path(), channel, options);
  return channel;
}

template <class Operation>
void MixerAudio::onChannels(int channel, Operation operation) {
  // Held across the whole loop, so the mixer never produces a block in which only some of the
  // channels have changed.
  const std::lock_guard guard(lock);
  if (channel != allChannels) {
    operation(channel);
    return;
  }
  for (int c = 1; c <= mixer.channelCount(); ++c) operation(c);
}

void MixerAudio::stop(int channel, double fadeOut) {
  const std::size_t frames = toFrames(fadeOut);
  onChannels(channel, [&](int c) { mixer.stop(c, frames); });
}

void MixerAudio::pause(int channel) {
  onChannels(channel, [&](int c) { mixer.setPaused(c, true); });
}

void MixerAudio::resume(int channel) {
  onChannels(channel, [&](int c) { mixer.setPaused(c, false); });
}

bool MixerAudio::seek(int channel, double position) {
  const std::lock_guard guard(lock);
  return mixer.seek(channel, toFrames(position));
}

std::optional<double> MixerAudio::position(int channel) const {
  const std::lock_guard guard(lock);
  const auto frame = mixer.position(channel);
  if (!frame) return std::nullopt;
  return static_cast<double>(*frame) * 1000.0 / sampleRate;
}

bool MixerAudio::isPlaying(int channel) const {
  const std::lock_guard guard(lock);
  // A paused channel can still be active, hence the second test.
  return mixer.isActive(channel) && !mixer.isPaused(channel);
}

bool MixerAudio::isPaused(int channel) const {
  const std::lock_guard guard(lock);
  return mixer.isPaused(channel);
}

void MixerAudio::setVolume(int channel, double volume) {
  const std::lock_guard guard(lock);
  mixer.setVolume(channel, unitVolume(volume));
}

double MixerAudio::volume(int channel) const {
  const std::lock_guard guard(lock);
  return mixer.volume(channel);
}

void MixerAudio::setMasterVolume(double volume) {
  const std::lock_guard guard(lock);
  mixer.setMasterVolume(unitVolume(volume));
}

double MixerAudio::masterVolume() const {
  const std::lock_guard guard(lock);
  return mixer.masterVolume();
}

void MixerAudio::update(double timeMs) {
  advanceTo(timeMs);
  std::vector<ChannelMixer::Ended> ended;
  {
    const std::lock_guard guard(lock);
    // Collected under the lock but reported after its release, because a listener may call play()
    // or stop(), which take the lock themselves.
    ended = mixer.takeEnded();
  }
  for (const auto& play : ended) {
    const auto found = listeners.find(play.play);
    // Plays started without a listener have no entry.
    if (found == listeners.end()) continue;
    // Moved out and erased before the call: the listener may start another sound and so change the
    // map, and it must not run twice.
    const AudioCompletionListener listener = std::move(found->second);
    listeners.erase(found);
    const AudioCompletion completion{.channel = play.channel, .end = play.end};
    guarded("audio completion", [&] { listener(completion); });
  }
}

void MixerAudio::advance(std::size_t frames) {
  const std::lock_guard guard(lock);
  // Without an output buffer the mixer moves on by that many frames and writes no samples.
  mixer.mix(nullptr, frames);
}

void MixerAudio::mixInto(std::int16_t* output, std::size_t frames) {
  const std::lock_guard guard(lock);
  mixer.mix(output, frames);
}

std::size_t MixerAudio::toFrames(double ms) const {
  constexpr double longest = 1e12;  // far beyond any sound; keeps the conversion defined
  // Negative times and NaN count as 0 too. Otherwise the result is rounded to the nearest frame:
  // 20 ms at 44100 per second gives 882.
  if (!(ms > 0)) return 0;
  return static_cast<std::size_t>(std::llround(std::min(ms, longest) * sampleRate / 1000.0));
}

}  // namespace platform
