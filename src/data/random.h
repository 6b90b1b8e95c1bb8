#pragma once
#include <cstdint>
#include <random>

// The program's random generator: seeded from the clock at start, and by
// tests with a fixed value so draws repeat.
class Random {
 public:
  void seed(std::uint32_t value) { engine.seed(value); }
  // A draw in [0, 1).
  double next() { return std::uniform_real_distribution<double>(0.0, 1.0)(engine); }
  // A whole number from low to high, both included (low when the range is empty).
  int between(int low, int high) {
    return high <= low ? low : std::uniform_int_distribution<int>(low, high)(engine);
  }

 private:
  std::mt19937 engine;
};
