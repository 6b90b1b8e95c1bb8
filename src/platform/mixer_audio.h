#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/channel_mixer.h"

// The Audio operations over a ChannelMixer, shared by the backends. A backend
// supplies decoding and either feeds the device from mixInto() on its audio
// thread or lets time pass with advance(); everything else is here, so the
// null backend behaves as the real one does.
namespace platform {

class MixerAudio : public Audio {
 public:
  static constexpr int defaultChannelCount = 32;
  // Decoded music that does not play is dropped beyond this many bytes.
  static constexpr std::size_t defaultStreamBudget = std::size_t{64} << 20;

  ~MixerAudio() override;

  SoundHandle loadSound(const std::string& path) override;
  SoundHandle loadStream(const std::string& path) override;
  double duration(const SoundHandle& sound) override;

  int channelCount() const override;
  int reserveChannels(int count) override;
  int findFreeChannel() const override;

  int play(const SoundHandle& sound, PlayOptions options) override;
  void stop(int channel, double fadeOut = 0) override;
  void pause(int channel) override;
  void resume(int channel) override;
  bool seek(int channel, double position) override;
  std::optional<double> position(int channel) const override;
  bool isPlaying(int channel) const override;
  bool isPaused(int channel) const override;

  void setVolume(int channel, double volume) override;
  double volume(int channel) const override;
  void setMasterVolume(double volume) override;
  double masterVolume() const override;

  void update(double timeMs) final;

  // The music whose handles still live, tracked for the decoding budget.
  std::size_t trackedStreams() const { return streams.size(); }

 protected:
  MixerAudio(int sampleRate, int outputChannels, int channelCount = defaultChannelCount,
             std::size_t streamBudget = defaultStreamBudget);

  // The whole file decoded to the mixer's rate and channel layout, or
  // nothing (with a console line saying why).
  virtual std::shared_ptr<const Pcm> decode(const std::string& path) = 0;
  // Whether a stream's file is there to be decoded later.
  virtual bool exists(const std::string& path) const;
  // Called first by update() with the frame's time.
  virtual void advanceTo(double timeMs) { (void)timeMs; }
  // Called after each successful play.
  virtual void played(const std::string& path, int channel, const PlayOptions& options) {
    (void)path, (void)channel, (void)options;
  }

  // Time passes silently for every channel.
  void advance(std::size_t frames);
  // Fills the device's buffer (frames × output channels samples); safe on the audio thread.
  void mixInto(std::int16_t* output, std::size_t frames);
  std::size_t toFrames(double ms) const;

 private:
  class Loaded;

  std::shared_ptr<const Pcm> samplesOf(const std::shared_ptr<Loaded>& sound);
  void keepStreamsWithinBudget(const Loaded& inUse);
  int freeChannel() const;  // with the lock held
  template <class Operation>
  void onChannels(int channel, Operation operation);

  const int sampleRate;
  const std::size_t streamBudget;
  mutable std::mutex lock;  // between the caller and the audio thread
  ChannelMixer mixer;
  int reserved = 0;
  std::map<std::uint64_t, AudioCompletionListener> listeners;
  std::vector<std::weak_ptr<Loaded>> streams;  // least recently used first
};

}  // namespace platform
