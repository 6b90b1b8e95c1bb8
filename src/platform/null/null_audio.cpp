/*
 * Gives the mixer sounds that have a length but no samples, and moves its channels on by the frame
 * clock. The reader's answer for a path decides both whether the audio exists and how many frames
 * it lasts.
 */
#include "platform/null/null_audio.h"

#include <filesystem>
#include <utility>

#include "platform/console.h"

namespace platform {

namespace {

std::optional<double> existingFileOfNoLength(const std::string& path) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
  return 0.0;
}

}  // namespace

NullAudio::NullAudio(DurationReader reader)
    : MixerAudio(rate, 2), reader(reader ? std::move(reader) : existingFileOfNoLength) {}

std::shared_ptr<const Pcm> NullAudio::decode(const std::string& path) {
  const auto length = reader(path);
  if (!length) {
    console::print("Audio: cannot load " + path);
    return nullptr;
  }
  auto pcm = std::make_shared<Pcm>();
  pcm->frames = toFrames(*length);
  return pcm;
}

bool NullAudio::exists(const std::string& path) const {
  return reader(path).has_value();
}

void NullAudio::advanceTo(double timeMs) {
  if (!startTime) startTime = timeMs;
  // Measured from the first update rather than from the previous one, so rounding to frames does
  // not add up. Updates at 100 and 116 ms give targets 0 and 768.
  const std::size_t target = toFrames(timeMs - *startTime);
  // Also keeps the unsigned subtraction below from wrapping.
  if (target <= framesPassed) return;
  advance(target - framesPassed);
  framesPassed = target;
}

void NullAudio::played(const std::string& path, int channel, const PlayOptions& options) {
  records.push_back({.path = path,
                     .channel = channel,
                     .volume = volume(channel),
                     .loops = options.loops,
                     .fadeIn = options.fadeIn,
                     .startAt = options.startAt});
}

}  // namespace platform
