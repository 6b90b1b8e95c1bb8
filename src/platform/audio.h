#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

// Sound and music on numbered channels (1 to channelCount()). Every piece of
// audio, music included, plays from decoded samples, so seeking and durations
// are exact and two pieces of music can play at once on their own channels.
//
// Completion callbacks run on the main thread, from update(), never from the
// audio device's thread.
namespace platform {

// A loaded sound or piece of music. Backends hand these out; callers only keep them.
class Sound {
 public:
  virtual ~Sound() = default;
  virtual const std::string& path() const = 0;
};
using SoundHandle = std::shared_ptr<Sound>;

// How a play ended: by itself after its last loop, or stopped (by stop(),
// a fade-out, or another sound started on its channel).
enum class AudioEnd { Finished, Stopped };
// "finished", "stopped".
std::string_view endName(AudioEnd end);

struct AudioCompletion {
  int channel = 0;
  AudioEnd end = AudioEnd::Finished;
};
using AudioCompletionListener = std::function<void(const AudioCompletion&)>;

struct PlayOptions {
  int channel = 0;     // 0: the first free channel above the reserved ones
  int loops = 0;       // repeats after the first pass; -1: forever
  double fadeIn = 0;   // ms from silence to the channel's volume
  double startAt = 0;  // ms into the sound where the first pass begins (later loops start at 0)
  AudioCompletionListener onComplete{};
};

class Audio {
 public:
  static constexpr int allChannels = 0;

  virtual ~Audio() = default;

  // A sound decoded now and held (short effects). Nothing when it cannot be loaded.
  virtual SoundHandle loadSound(const std::string& path) = 0;
  // Music: checked now, decoded when first needed; the decoded samples of
  // music that does not play may be dropped to bound memory and decoded again later.
  virtual SoundHandle loadStream(const std::string& path) = 0;
  // Length in ms; 0 when the sound cannot be decoded.
  virtual double duration(const SoundHandle& sound) = 0;

  virtual int channelCount() const = 0;
  // Channels 1 to count are never handed out by findFreeChannel (nor by a
  // play without a channel). Returns the number reserved.
  virtual int reserveChannels(int count) = 0;
  // The lowest unreserved channel that neither plays nor is paused; 0 when none.
  virtual int findFreeChannel() const = 0;

  // Plays the sound, replacing whatever was on the channel (which then ends
  // as stopped). Returns the channel, or 0 when nothing could be played.
  virtual int play(const SoundHandle& sound, PlayOptions options) = 0;
  // Stops the channel (allChannels: every channel), after fading out over
  // `fadeOut` ms when that is above 0.
  virtual void stop(int channel, double fadeOut = 0) = 0;
  virtual void pause(int channel) = 0;
  virtual void resume(int channel) = 0;
  // Moves a playing or paused channel to `position` ms into its sound.
  virtual bool seek(int channel, double position) = 0;
  // ms into the sound of the channel, or nothing when it is idle.
  virtual std::optional<double> position(int channel) const = 0;
  virtual bool isPlaying(int channel) const = 0;
  virtual bool isPaused(int channel) const = 0;

  // Volumes from 0 to 1. A channel keeps its volume from one sound to the next.
  virtual void setVolume(int channel, double volume) = 0;
  virtual double volume(int channel) const = 0;
  virtual void setMasterVolume(double volume) = 0;
  virtual double masterVolume() const = 0;

  // Called once a frame with the frame's clock time: runs the completion
  // callbacks of the plays that ended since the last call, in the order they ended.
  virtual void update(double timeMs) = 0;
};

}  // namespace platform
