/*
 * Mixes the active channels into one block of samples and records which plays have ended. start
 * puts samples on a channel, mix moves each unpaused channel on through advance, and wrap or a
 * finished fade-out leads to end, which empties the channel and queues a record. The owner
 * collects these records with takeEnded. A channel counts as active exactly while it holds
 * samples.
 */
#include "platform/channel_mixer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace platform {

namespace {

std::int16_t toSample(float value) {
  constexpr float lowest = std::numeric_limits<std::int16_t>::min();
  // Clamping comes before the conversion, so a loud sum such as 40000 becomes 32767 instead of
  // wrapping to a negative sample.
  constexpr float highest = std::numeric_limits<std::int16_t>::max();
  return static_cast<std::int16_t>(std::lrint(std::clamp(value, lowest, highest)));
}

}  // namespace

ChannelMixer::ChannelMixer(int channelCount, int outputChannels)
    : channels(static_cast<std::size_t>(std::max(channelCount, 1))),
      outputChannels(std::max(outputChannels, 1)) {
  ended.reserve(channels.size());
}

std::uint64_t ChannelMixer::start(int channel, std::shared_ptr<const Pcm> pcm, const Start& how) {
  // Must come first: end resets the whole channel and would wipe the new play's settings.
  if (isActive(channel)) end(channel, AudioEnd::Stopped);
  Channel& c = at(channel);
  // Reads the length before the next line moves pcm away. A start past the end is held at the end,
  // so the next mix finishes the pass at once.
  c.position = std::min(how.from, pcm->frames);
  c.pcm = std::move(pcm);
  c.play = nextPlay++;
  c.loopsLeft = how.loops < 0 ? -1 : how.loops;
  c.paused = false;
  c.fade = how.fadeIn > 0 ? 0.0f : 1.0f;
  c.fadeStep = how.fadeIn > 0 ? 1.0f / static_cast<float>(how.fadeIn) : 0.0f;
  c.stopAtSilence = false;
  return c.play;
}

void ChannelMixer::stop(int channel, std::size_t fadeOut) {
  if (!isActive(channel)) return;
  Channel& c = at(channel);
  // A paused channel would never finish its fade.
  if (fadeOut == 0 || c.paused || c.fade <= 0) {
    end(channel, AudioEnd::Stopped);
    return;
  }
  // Fades from the current gain, not from full: at 0.5 with 100 frames the step is -0.005. The
  // channel stays active until advance finds it silent.
  c.fadeStep = -c.fade / static_cast<float>(fadeOut);
  c.stopAtSilence = true;
}

void ChannelMixer::setPaused(int channel, bool paused) {
  if (isActive(channel)) at(channel).paused = paused;
}

bool ChannelMixer::seek(int channel, std::size_t frame) {
  if (!isActive(channel)) return false;
  Channel& c = at(channel);
  c.position = std::min(frame, c.pcm->frames);
  return true;
}

void ChannelMixer::setVolume(int channel, float volume) {
  if (valid(channel)) at(channel).volume = volume;
}

float ChannelMixer::volume(int channel) const {
  return valid(channel) ? at(channel).volume : 0.0f;
}

bool ChannelMixer::isActive(int channel) const {
  return valid(channel) && at(channel).pcm != nullptr;
}

bool ChannelMixer::isPaused(int channel) const {
  return isActive(channel) && at(channel).paused;
}

std::optional<std::size_t> ChannelMixer::position(int channel) const {
  if (!isActive(channel)) return std::nullopt;
  return at(channel).position;
}

bool ChannelMixer::holds(const Pcm& pcm) const {
  // Compares addresses, not contents; paused channels count too.
  return std::any_of(channels.begin(), channels.end(), [&](const Channel& c) { return c.pcm.get() == &pcm; });
}

void ChannelMixer::end(int channel, AudioEnd how) {
  Channel& c = at(channel);
  // Moves the samples into the record, so dropping the last reference, and freeing the memory, is
  // left to whoever takes the list.
  ended.push_back({c.play, channel, how, std::move(c.pcm)});
  const float kept = c.volume;
  c = Channel{};
  c.volume = kept;
}

// loopsLeft counts repeats: 2 gives three passes, and -1 is never counted down.
bool ChannelMixer::wrap(int channel) {
  Channel& c = at(channel);
  if (c.loopsLeft == 0) {
    end(channel, AudioEnd::Finished);
    return false;
  }
  if (c.loopsLeft > 0) --c.loopsLeft;
  c.position = 0;
  return true;
}

void ChannelMixer::applyFade(Channel& c, std::size_t frames) {
  if (c.fadeStep == 0) return;
  c.fade = std::clamp(c.fade + c.fadeStep * static_cast<float>(frames), 0.0f, 1.0f);
  if (c.fadeStep > 0 && c.fade >= 1) c.fadeStep = 0;
}

// Works in runs that stop at the end of a pass. With 100 frames of sound, position 90 and 30
// frames wanted, it plays 10, wraps, then plays 20.
bool ChannelMixer::advance(int channel, float* accumulator, std::size_t frames) {
  Channel& c = at(channel);
  std::size_t done = 0;
  while (done < frames) {
    // Without this check an endless loop of an empty sound would never leave the while loop, as
    // each run would be 0 frames long.
    if (c.pcm->frames == 0) {
      // Nothing to play: an endless loop of it stays on, silent; anything else is over.
      if (c.loopsLeft < 0) return true;
      end(channel, AudioEnd::Finished);
      return false;
    }
    const std::size_t count = std::min(frames - done, c.pcm->frames - c.position);
    if (accumulator != nullptr && !c.pcm->samples.empty()) {
      const auto width = static_cast<std::size_t>(outputChannels);
      const std::int16_t* source = c.pcm->samples.data() + c.position * width;
      float* target = accumulator + done * width;
      for (std::size_t frame = 0; frame < count; ++frame) {
        const float gain = c.volume * master * c.fade;
        for (std::size_t s = 0; s < width; ++s) *target++ += static_cast<float>(*source++) * gain;
        // Moves the fade on after each frame, so the gain changes smoothly within a block; the
        // silent branch takes the whole run in one step.
        applyFade(c, 1);
      }
    } else {
      applyFade(c, count);
    }
    c.position += count;
    done += count;
    // Tested before the end of the pass, so a fade-out that reaches silence on the last frame
    // reports Stopped and starts no further loop.
    if (c.stopAtSilence && c.fade <= 0) {
      end(channel, AudioEnd::Stopped);
      return false;
    }
    // A play ends with its last frame, not one mix later.
    if (c.position >= c.pcm->frames && !wrap(channel)) return false;
  }
  return true;
}

// Sums in floating point and clamps once at the end, so loud channels can still cancel each other
// out. Without an output, positions, loops and fades move on all the same.
void ChannelMixer::mix(std::int16_t* output, std::size_t frames) {
  float* target = nullptr;
  const std::size_t values = frames * static_cast<std::size_t>(outputChannels);
  if (output != nullptr) {
    accumulator.assign(values, 0.0f);
    target = accumulator.data();
  }
  for (int channel = 1; channel <= channelCount(); ++channel) {
    if (isActive(channel) && !at(channel).paused) advance(channel, target, frames);
  }
  if (output == nullptr) return;
  for (std::size_t i = 0; i < values; ++i) output[i] = toSample(accumulator[i]);
}

std::vector<ChannelMixer::Ended> ChannelMixer::takeEnded() {
  std::vector<Ended> taken;
  // Swapping keeps the order of the endings. Reserving again here spares the next mix an
  // allocation for up to one ending per channel.
  taken.swap(ended);
  ended.reserve(channels.size());
  return taken;
}

}  // namespace platform
