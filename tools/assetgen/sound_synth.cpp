/*
 * Mixes notes into a buffer of float samples and serialises it as a WAV file. A track's length is
 * fixed when it is built; each added note is shaped by its wave and envelope and summed onto what
 * is there, and the limit to 16 bits comes only at export. The dice are a separate helper: a name
 * seeds them, so the same name and the same order of draws give the same numbers.
 */
#include "sound_synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace assetgen::synth {

namespace {

// Negative times become 0 before the cast, which could not represent them. 100 ms gives 4410
// samples.
std::size_t toSamples(double ms) {
  return static_cast<std::size_t>(std::max(0.0, std::round(ms * sampleRate / 1000.0)));
}

// One period's shape at phase 0 to 1.
double shape(Wave wave, double phase, std::uint32_t& noise) {
  switch (wave) {
    case Wave::sine:
      return std::sin(2 * std::numbers::pi * phase);
    case Wave::square:
      return phase < 0.5 ? 0.6 : -0.6;
    case Wave::triangle:
      return 4 * std::abs(phase - 0.5) - 1;
    case Wave::saw:
      return 0.7 * (2 * phase - 1);
    case Wave::noise:
      noise = noise * 1664525u + 1013904223u;
      // The upper 24 bits, 0 to 2^24 - 1, scale to -1 up to just below 1; the phase plays no part.
      return static_cast<double>(noise >> 8) / double(1u << 23) - 1;
  }
  return 0;
}

// Attack and release multiply, so they may overlap in a short note. With a 4 ms attack the gain is
// 0.5 at 2 ms.
double envelope(const Note& note, double ms) {
  const double attack = note.attackMs > 0 ? std::min(1.0, ms / note.attackMs) : 1.0;
  const double left = note.lengthMs - ms;
  const double release = note.releaseMs > 0 ? std::clamp(left / note.releaseMs, 0.0, 1.0) : 1.0;
  return attack * release;
}

void put(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>((value >> (8 * i)) & 0xff));
}

}  // namespace

Track::Track(double lengthMs) : samples(toSamples(lengthMs), 0.0f) {}

// The start frequency must be above zero, since a slide is a ratio: 1200 to 900 Hz passes about
// 1039 Hz halfway. Whatever runs past the track's end is cut.
void Track::add(const Note& note) {
  const std::size_t first = toSamples(note.startMs);
  const std::size_t count = toSamples(note.lengthMs);
  const double end = note.endFrequency > 0 ? note.endFrequency : note.frequency;
  std::uint32_t noise = static_cast<std::uint32_t>(note.frequency * 1000);
  double phase = 0;
  for (std::size_t i = 0; i < count && first + i < samples.size(); ++i) {
    const double along = count > 1 ? static_cast<double>(i) / static_cast<double>(count - 1) : 0;
    // A slide in equal steps of pitch, as the ear hears it.
    const double frequency = note.frequency * std::pow(end / note.frequency, along);
    const double ms = static_cast<double>(i) * 1000.0 / sampleRate;
    samples[first + i] +=
        static_cast<float>(note.level * envelope(note, ms) * shape(note.wave, phase, noise));
    // Summing the phase step by step keeps the wave continuous while the frequency slides.
    phase = std::fmod(phase + frequency / sampleRate, 1.0);
  }
}

double Track::lengthMs() const {
  return static_cast<double>(samples.size()) * 1000.0 / sampleRate;
}

std::vector<std::uint8_t> Track::wav() const {
  const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
  std::vector<std::uint8_t> out;
  out.reserve(44 + dataBytes);
  const auto text = [&](std::string_view tag) { out.insert(out.end(), tag.begin(), tag.end()); };
  text("RIFF");
  // The size excludes the 8 bytes of the tag and of this field: 44 - 8 = 36.
  put(out, 36 + dataBytes, 4);
  text("WAVEfmt ");
  put(out, 16, 4);
  put(out, 1, 2);  // PCM
  put(out, 1, 2);  // mono
  put(out, sampleRate, 4);
  put(out, sampleRate * 2, 4);
  put(out, 2, 2);
  put(out, 16, 2);
  text("data");
  put(out, dataBytes, 4);
  for (const float sample : samples) {
    const auto value = static_cast<std::int16_t>(std::lround(std::clamp(sample, -1.0f, 1.0f) * 32767));
    put(out, static_cast<std::uint16_t>(value), 2);
  }
  return out;
}

double pitch(double semitones) {
  return 440.0 * std::pow(2.0, semitones / 12.0);
}

Dice::Dice(std::string_view seed) : state(14695981039346656037ull) {
  for (const char c : seed) state = (state ^ static_cast<unsigned char>(c)) * 1099511628211ull;
}

double Dice::next() {
  state = state * 6364136223846793005ull + 1442695040888963407ull;
  return static_cast<double>(state >> 11) / static_cast<double>(1ull << 53);
}

// high must not be below low. A draw is below 1, so for 1 to 3 a draw of 0.7 gives 1 + 2 = 3.
int Dice::between(int low, int high) {
  return low + static_cast<int>(next() * (high - low + 1)) % (high - low + 1);
}

}  // namespace assetgen::synth
