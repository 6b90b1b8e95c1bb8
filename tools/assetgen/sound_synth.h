#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

// A small synthesiser for the generated sounds: notes of a few wave shapes
// with a short attack and release, mixed into one mono track.
namespace assetgen::synth {

inline constexpr int sampleRate = 44100;

enum class Wave { sine, square, triangle, saw, noise };

struct Note {
  double frequency = 440;   // Hz at the start
  double endFrequency = 0;  // Hz at the end; 0: no slide
  double startMs = 0;
  double lengthMs = 100;
  double level = 0.3;  // peak, 0 to 1
  Wave wave = Wave::sine;
  double attackMs = 4;
  double releaseMs = 30;
};

// Mono samples from -1 to 1.
class Track {
 public:
  explicit Track(double lengthMs);

  void add(const Note& note);
  double lengthMs() const;
  // 16-bit mono PCM in a WAV container.
  std::vector<std::uint8_t> wav() const;

 private:
  std::vector<float> samples;
};

// The frequency of a note `semitones` above A4.
double pitch(double semitones);

// A repeatable stream of numbers from a name, so each sound has its own shape.
class Dice {
 public:
  explicit Dice(std::string_view seed);
  // From 0 to 1.
  double next();
  // From low to high, both included.
  int between(int low, int high);

 private:
  std::uint64_t state;
};

}  // namespace assetgen::synth
