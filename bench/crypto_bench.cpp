/*
 * Measures the throughput of encryption with base64 in both directions, on texts of about 200
 * bytes and 1 MiB. The decoding benchmark prepares its encoded body before the loop, so only the
 * way back is timed. Its byte rate counts the base64 body, while the encoding one counts the plain
 * text, so the two rates have different bases.
 */
#include <benchmark/benchmark.h>

#include "platform/crypto.h"

namespace crypto = platform::crypto;

namespace {

// Built on the first call and shared by both benchmarks after that.
const crypto::Cipher& benchCipher() {
  static const auto cipher = *crypto::Cipher::create("abcdefghijklmnopqrstuvwxyz012345", "0123456789abcdef");
  return cipher;
}

// A catalog-like JSON text of about the given size.
std::string catalogText(size_t size) {
  std::string text = "{\"catalogEvo\":{";
  for (int id = 1; text.size() < size; ++id)
    text += "\"" + std::to_string(id) + "\":{\"evo_id\":" + std::to_string(id) +
            ",\"name\":{\"EN-US\":\"Evo\",\"DE\":\"Evo\"},\"base_hp\":45,\"types\":[1,4]},";
  // Turns the last record's trailing comma into the brace that closes the inner object. This needs
  // at least one record, which any size above the 15-character opening gives.
  text.back() = '}';
  return text + "}";
}

void BM_DecodeAndDecrypt(benchmark::State& state) {
  const std::string plain = catalogText(static_cast<size_t>(state.range(0)));
  const std::string body = crypto::base64Encode(*benchCipher().encrypt(plain));
  for (auto _ : state) {
    auto bytes = crypto::base64Decode(body);
    auto text = benchCipher().decrypt(*bytes);
    benchmark::DoNotOptimize(text);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * body.size()));
}
BENCHMARK(BM_DecodeAndDecrypt)->Arg(200)->Arg(1 << 20);

void BM_EncryptAndEncode(benchmark::State& state) {
  const std::string plain = catalogText(static_cast<size_t>(state.range(0)));
  for (auto _ : state) {
    auto body = crypto::base64Encode(*benchCipher().encrypt(plain));
    benchmark::DoNotOptimize(body);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * plain.size()));
}
BENCHMARK(BM_EncryptAndEncode)->Arg(200)->Arg(1 << 20);

}  // namespace
