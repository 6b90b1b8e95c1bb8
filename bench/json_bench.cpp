/*
 * Measures how fast a large catalog text is parsed into a Json tree. The text is generated once
 * before the loop, and the byte rate is taken from its length.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "platform/json.h"

namespace {

// About 1 MB shaped like the login reply's catalogs: records keyed by id,
// each with localized names, numbers, flags and nested lists.
std::string catalogText() {
  static const char* languages[] = {"EN-US", "DE",    "ES", "FR", "IT", "NL",
                                    "PT-PT", "PT-BR", "RU", "SV", "PL", "TR"};
  Json catalog = Json::object();
  // Dumping the catalog to learn its size is costly, so it happens only when id is a multiple of
  // 64. The loop can therefore end only there: stopping at id 640 would leave 639 records.
  for (int id = 1; id % 64 != 0 || catalog.dump().size() < 1'000'000; ++id) {
    Json name = Json::object();
    for (const char* language : languages)
      name[language] = std::string("Evo ") + language + " " + std::to_string(id);
    Json attacks = Json::array();
    // Levels 1 to 8 fit in the last digit, so attack ids are unique across records: evo 7 gets 71
    // to 78.
    for (int level = 1; level <= 8; ++level)
      attacks.push_back({{"attack_id", id * 10 + level}, {"level", level * 5}});
    catalog[std::to_string(id)] = {{"evo_id", id},
                                   {"name", name},
                                   {"type_1", id % 18},
                                   {"type_2", nullptr},
                                   {"base_stats", {45, 49, 49, 65, 65, 45}},
                                   {"catch_rate", 0.35 + id % 7 / 10.0},
                                   {"is_legendary", id % 50 == 0},
                                   {"evolves_to", std::to_string(id + 1)},
                                   {"attacks", attacks}};
  }
  return json::dump(catalog);
}

void BM_JsonParseCatalog(benchmark::State& state) {
  const std::string text = catalogText();
  for (auto _ : state) {
    // The tree is destroyed at the end of each pass, so freeing it is part of the time.
    auto parsed = json::parse(text);
    benchmark::DoNotOptimize(parsed);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_JsonParseCatalog)->Unit(benchmark::kMillisecond);

}  // namespace
