#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "module/pixelFont/call_fonts.h"
#include "module/pixelFont/pixel_font_box.h"
#include "platform/runtime.h"

// Counts every allocation of this benchmark program, so a benchmark can
// report how many a step makes.
namespace {
std::atomic<long long> allocations{0};
}  // namespace

// The replacement pair frees what it allocates; GCC cannot see that through malloc.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
  throw std::bad_alloc();
}
// The library's nothrow form, which a sanitizer runtime serves apart from the one
// above, comes from malloc too, so every pointer this delete frees is malloc's.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  allocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(size == 0 ? 1 : size);
}
void operator delete(void* memory) noexcept {
  std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
  std::free(memory);
}

namespace {

// 500 drawn characters of dialog text: plain words, coloured names, waits and line breaks.
std::string dialogText() {
  std::string text;
  size_t shown = 0;
  for (int i = 0; shown < 500; ++i) {
    const std::string number = std::to_string(i);
    text += "The <span color={1,0.2,0.2}>Duv</span> number " + number;
    shown += 15 + number.size();
    if (i % 4 == 3) {
      text += "<span wait={5}>...</span>/n";
      shown += 3;
    } else {
      text += " waits by the old tree, ";
      shown += 24;
    }
  }
  return text;
}

size_t letterSprites(const pixel_font_box::TextBox& box) {
  size_t count = 0;
  for (const auto& line : box.activeLines) count += line.letters.size();
  return count;
}

// Lays out and draws a 500-character text with markup in a 200-pixel box
// (the pool warm after the first round).
void layOutAndDraw500(benchmark::State& state) {
  platform::resetRuntime();
  call_fonts::load();
  const std::string texts[] = {dialogText(), dialogText() + "!"};
  auto box = pixel_font_box::newTextBox("font_5normal", texts[0], {.width = 200});
  box->drawText();
  int round = 0;
  const long long before = allocations.load();
  for (auto _ : state) box->setText(texts[++round % 2]);
  state.counters["lines"] = static_cast<double>(box->positionedLinesNum());
  state.counters["letters"] = static_cast<double>(letterSprites(*box));
  state.counters["allocs_per_text"] =
      static_cast<double>(allocations.load() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(layOutAndDraw500);

// Re-texts a counter 1,000 times, as a timer display does: with the font's
// pool warm no letter sprite is made.
void reText1000(benchmark::State& state) {
  platform::resetRuntime();
  call_fonts::load();
  auto box = pixel_font_box::newTextBox("font_4normal", "TIME LEFT: 00:00", {});
  box->drawText();
  platform::Group& pool = pixel_font_box::cachingGroup(*pixel_font_box::findFont("font_4normal"));
  const std::string texts[] = {"TIME LEFT: 12:34", "TIME LEFT: 56:07"};
  const size_t spritesBefore = pool.numChildren() + letterSprites(*box);
  const long long before = allocations.load();
  for (auto _ : state)
    for (int i = 0; i < 1000; ++i) box->setText(texts[i % 2]);
  const double retexts = 1000.0 * static_cast<double>(state.iterations());
  state.counters["new_sprites"] =
      static_cast<double>(pool.numChildren() + letterSprites(*box) - spritesBefore);
  state.counters["allocs_per_retext"] = static_cast<double>(allocations.load() - before) / retexts;
}
BENCHMARK(reText1000);

// Lays out (without drawing) a text of n opening tags that are never closed,
// as a hostile server may send: the time grows with n, not with its square.
void layOutUnclosedTags(benchmark::State& state) {
  platform::resetRuntime();
  call_fonts::load();
  std::string text;
  for (int64_t i = 0; i < state.range(0); ++i) text += "<span color={1,0,0}>ab ";
  auto box = pixel_font_box::newTextBox("font_5normal", "", {.width = 200});
  for (auto _ : state) box->setText(text);
  state.SetComplexityN(state.range(0));
}
BENCHMARK(layOutUnclosedTags)->RangeMultiplier(4)->Range(1 << 10, 1 << 14)->Complexity();

}  // namespace
