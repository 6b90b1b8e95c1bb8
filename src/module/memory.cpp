// The memory overlay.
#include "module/memory.h"

#include <cstddef>
#include <string>

#include "platform/console.h"
#include "platform/display.h"
#include "platform/handle.h"
#include "platform/services.h"
#include "platform/timer.h"

namespace memory {
namespace {

// Shared by show, which makes the texts, refresh, which fills them, and starter, whose timer is
// kept here to outlast the call.
struct State {
  platform::Handle<platform::Text> memoryLine;
  platform::Handle<platform::Text> textureLine;
  platform::ScopedTimer refresher;
};

State& state() {
  static State s;
  return s;
}

platform::Text* newLine(double y) {
  platform::Text* line = platform::newText(nullptr, {.x = 1000, .y = y, .fontSize = 28});
  line->setFillColor(1, 1, 1);
  return line;
}

// Does nothing when the handle yields no text, so refresh still reaches its console output.
void fill(const platform::Handle<platform::Text>& line, const std::string& text) {
  if (platform::Text* shown = line.get()) {
    shown->toFront();
    shown->setText(text);
  }
}

// Integer division rounds down: 1536 bytes read as 1 KB.
std::string memoryText(std::size_t heapBytes) {
  return "MemUsage: " + std::to_string(heapBytes / 1024) + " KB ";
}

// Rounds down too: 5000000 bytes give "4".
std::string megabytes(std::size_t bytes) {
  return std::to_string(bytes / 1048576);
}

}  // namespace

void show() {
  State& s = state();
  // Old texts go first, because the assignments below overwrite the handles that reach them.
  for (const auto* line : {&s.memoryLine, &s.textureLine})
    if (platform::Text* old = line->get()) old->removeSelf();
  s.memoryLine = newLine(30);
  s.textureLine = newLine(60);
}

void refresh() {
  // One reading serves both overlay and console, so their figures agree.
  const platform::MemoryStats stats = platform::window().memoryStats();
  const std::string memoryLine = memoryText(stats.heapBytes);
  fill(state().memoryLine, memoryLine);
  fill(state().textureLine, "TexMem: " + megabytes(stats.textureBytes) + " MB");
  platform::console::print("MemUsage:\t" + memoryLine);
  platform::console::print("textureMemoryUsed:\t" + megabytes(stats.textureBytes) + "\t MB");
}

void starter() {
  // Zero iterations means no end; show is not called here.
  state().refresher = platform::timer::performWithDelay(1000, [](const platform::TimerEvent&) { refresh(); },
                                                        {.iterations = 0});
}

}  // namespace memory
