// Unpacking a downloaded starter pack (200 small images and 2 MB of map
// images), against writing the same bytes as plain files in the same run.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "module/assets/bundle.h"
#include "platform/crypto.h"
#include "platform/files.h"
#include "platform/temp_folder.h"
#include "support/png.h"

namespace {

namespace files = platform::files;

struct File {
  std::string name;
  std::string bytes;
};

// 200 icons of 16 x 16, and map layers of incompressible bytes adding up to 2 MB.
const std::vector<File>& packFiles() {
  static const std::vector<File> list = [] {
    std::vector<File> made;
    for (int i = 0; i < 200; ++i)
      made.push_back({std::to_string(i) + ".png", support::pngBytes(16, 16, [i](int x, int y) {
                        return support::Color{static_cast<std::uint8_t>(x * 16),
                                              static_cast<std::uint8_t>(y * 16), static_cast<std::uint8_t>(i),
                                              255};
                      })});
    std::uint32_t seed = 7;
    for (int layer = 1; layer <= 8; ++layer) {
      std::string bytes(256 * 1024, '\0');
      for (char& byte : bytes) byte = static_cast<char>((seed = seed * 1664525 + 1013904223) >> 24);
      made.push_back({"9_layer" + std::to_string(layer) + "_ver_1.png", std::move(bytes)});
    }
    return made;
  }();
  return list;
}

// The starter pack as the file server sends it: one key per file.
const Json& pack() {
  static const Json bundle = [] {
    Json made = Json::object();
    for (const File& file : packFiles())
      made[file.name] = {{"filename", file.name}, {"fileData", platform::crypto::base64Encode(file.bytes)}};
    return made;
  }();
  return bundle;
}

void reportFiles(benchmark::State& state) {
  state.counters["files/s"] = benchmark::Counter(static_cast<double>(state.iterations() * packFiles().size()),
                                                 benchmark::Counter::kIsRate);
}

void BM_UnpackStarterPack(benchmark::State& state) {
  TempFolder folder;
  const Json& bundle = pack();
  for (auto _ : state) {
    const bundle::PackResult result = bundle::writeStarterPack(bundle, folder.path());
    benchmark::DoNotOptimize(result.complete.size());
  }
  reportFiles(state);
}
BENCHMARK(BM_UnpackStarterPack)->Unit(benchmark::kMillisecond);

// The same bytes, already decoded, written file by file.
void BM_PlainWrites(benchmark::State& state) {
  TempFolder folder;
  for (auto _ : state) {
    for (const File& file : packFiles()) {
      const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(file.bytes.data()),
                                                file.bytes.size());
      benchmark::DoNotOptimize(files::writeBytes(folder.path() / file.name, bytes));
    }
  }
  reportFiles(state);
}
BENCHMARK(BM_PlainWrites)->Unit(benchmark::kMillisecond);

// Reading the downloaded text as well, as the processing does.
void BM_ParseAndUnpack(benchmark::State& state) {
  TempFolder folder;
  const std::string text = json::dump(pack());
  for (auto _ : state) {
    const auto bundle = json::parse(text);
    const bundle::PackResult result = bundle::writeStarterPack(*bundle, folder.path());
    benchmark::DoNotOptimize(result.complete.size());
  }
  reportFiles(state);
}
BENCHMARK(BM_ParseAndUnpack)->Unit(benchmark::kMillisecond);

}  // namespace
