// The name panel's checks of one 18-character entry: the allowed set, then
// the eleven bad-word lists and the current name, for an entry that passes
// (every list searched) and one refused at its last character.
#include <benchmark/benchmark.h>

#include "data/data.h"
#include "menu/first_customization/name_rules.h"
#include "platform/files.h"

namespace {

void loadLists() {
  resetData();
  if (auto words = loadBadWords(platform::files::folder(platform::Folder::resource) / "data/badwords"))
    data().badWords = std::move(*words);
}

void checkEntry(benchmark::State& state, const char* entry) {
  loadLists();
  for (auto _ : state) benchmark::DoNotOptimize(name_rules::check(entry, "Tester"));
}

void acceptedEntry(benchmark::State& state) {
  checkEntry(state, "Ñandú Åsa Ørjan 12");
}
BENCHMARK(acceptedEntry)->Unit(benchmark::kMicrosecond);

void refusedAtTheEnd(benchmark::State& state) {
  checkEntry(state, "Ñandú Åsa Ørjan 1😀");
}
BENCHMARK(refusedAtTheEnd)->Unit(benchmark::kMicrosecond);

}  // namespace
