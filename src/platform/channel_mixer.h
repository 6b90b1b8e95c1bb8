#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/audio.h"

// The channels of the audio backends, counted in sample frames: what plays
// where, at which position, volume and fade, and which plays have ended. It
// mixes into 16-bit output, or only lets time pass (the null backend). Not
// locked: the owner serialises calls with its audio thread.
namespace platform {

// Decoded audio: interleaved 16-bit samples with the mixer's channel layout.
// A backend without output keeps only the length (samples empty).
struct Pcm {
  std::vector<std::int16_t> samples{};
  std::size_t frames = 0;
};

class ChannelMixer {
 public:
  struct Start {
    int loops = 0;           // -1: forever
    std::size_t fadeIn = 0;  // frames
    std::size_t from = 0;    // first frame of the first pass
  };
  struct Ended {
    std::uint64_t play = 0;
    int channel = 0;
    AudioEnd end = AudioEnd::Finished;
    std::shared_ptr<const Pcm> pcm{};  // released by whoever takes the list, not the audio thread
  };

  ChannelMixer(int channelCount, int outputChannels);

  int channelCount() const { return static_cast<int>(channels.size()); }
  bool valid(int channel) const { return channel >= 1 && channel <= channelCount(); }

  // Starts a play on a valid channel, ending what was there as stopped; returns its id.
  std::uint64_t start(int channel, std::shared_ptr<const Pcm> pcm, const Start& how);
  // Ends the channel now (fadeOut 0) or after fading out over `fadeOut` frames.
  void stop(int channel, std::size_t fadeOut);
  void setPaused(int channel, bool paused);
  bool seek(int channel, std::size_t frame);
  void setVolume(int channel, float volume);
  float volume(int channel) const;
  void setMasterVolume(float volume) { master = volume; }
  float masterVolume() const { return master; }

  bool isActive(int channel) const;
  bool isPaused(int channel) const;
  std::optional<std::size_t> position(int channel) const;
  // Whether some channel plays these samples.
  bool holds(const Pcm& pcm) const;

  // Advances every channel by `frames`; with an output, adds their samples
  // into it (frames × outputChannels values, overwritten).
  void mix(std::int16_t* output, std::size_t frames);
  std::vector<Ended> takeEnded();

 private:
  struct Channel {
    std::shared_ptr<const Pcm> pcm{};
    std::uint64_t play = 0;
    std::size_t position = 0;
    int loopsLeft = 0;
    bool paused = false;
    float volume = 1;
    float fade = 1;      // gain of a fade in or out
    float fadeStep = 0;  // per frame; 0 when no fade runs
    bool stopAtSilence = false;
  };

  Channel& at(int channel) { return channels[static_cast<std::size_t>(channel - 1)]; }
  const Channel& at(int channel) const { return channels[static_cast<std::size_t>(channel - 1)]; }
  void end(int channel, AudioEnd how);
  // Plays up to `frames` of one channel into the accumulator (or none); returns false once it ended.
  bool advance(int channel, float* accumulator, std::size_t frames);
  // At the end of a pass: starts the next loop, or ends the play (false).
  bool wrap(int channel);
  // Moves a running fade on by `frames`; a fade-in stops at full gain.
  static void applyFade(Channel& channel, std::size_t frames);

  std::vector<Channel> channels;
  int outputChannels;
  float master = 1;
  std::uint64_t nextPlay = 1;
  std::vector<Ended> ended;
  std::vector<float> accumulator;
};

}  // namespace platform
