#pragma once
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/mixer_audio.h"

namespace platform {

// Audio without a device: the channels behave as on a real device while the
// frame clock passes (update's time), and every play is recorded for tests.
// Used in tests and when no audio device opens.
class NullAudio final : public MixerAudio {
 public:
  // The length in ms of the audio at a path, or nothing when it cannot be loaded.
  using DurationReader = std::function<std::optional<double>(const std::string& path)>;

  struct PlayRecord {
    std::string path{};
    int channel = 0;
    double volume = 0;  // the channel's volume as the play started
    int loops = 0;
    double fadeIn = 0;
    double startAt = 0;
  };

  // Without a reader, an existing file loads as a sound of length 0 (nothing
  // decodes it) and a missing one fails.
  explicit NullAudio(DurationReader reader = {});

  // Every successful play since construction, oldest first.
  const std::vector<PlayRecord>& plays() const { return records; }

 protected:
  std::shared_ptr<const Pcm> decode(const std::string& path) override;
  bool exists(const std::string& path) const override;
  void advanceTo(double timeMs) override;
  void played(const std::string& path, int channel, const PlayOptions& options) override;

 private:
  static constexpr int rate = 48000;  // a time base of whole frames per ms

  DurationReader reader;
  std::vector<PlayRecord> records;
  std::optional<double> startTime;  // of the first update
  std::size_t framesPassed = 0;
};

}  // namespace platform
