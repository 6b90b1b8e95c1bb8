#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "platform/multiswap.h"

namespace {

// One avatar sheet of 192 x 624 pixels recoloured with four keys, a quarter
// of its pixels on a key (target: under 2 ms in the release build).
void recolourSheet(benchmark::State& state) {
  constexpr int width = 192;
  constexpr int height = 624;
  const std::uint32_t keyPixels[] = {0xfff3c0a3, 0xffca7565, 0xff613f3f, 0xff202020};
  platform::Multiswap swap;
  for (int k = 0; k < 4; ++k) {
    const std::uint32_t p = keyPixels[k];
    swap.keys[k] = {(p >> 16 & 0xff) / 255.0, (p >> 8 & 0xff) / 255.0, (p & 0xff) / 255.0, 1};
    swap.colors[k] = {0.1 * k, 0.2, 0.3, 1};
  }
  std::vector<std::uint32_t> sheet(width * height);
  for (size_t i = 0; i < sheet.size(); ++i)
    sheet[i] = i % 4 == 0 ? keyPixels[i / 4 % 4] : 0xff000000 | (i * 2654435761u >> 8);
  std::vector<std::uint32_t> pixels;
  for (auto _ : state) {
    pixels = sheet;
    platform::recolour(pixels, swap);
    benchmark::DoNotOptimize(pixels.data());
  }
}
BENCHMARK(recolourSheet)->Unit(benchmark::kMicrosecond);

}  // namespace
