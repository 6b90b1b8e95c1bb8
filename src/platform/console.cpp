#include "platform/console.h"

#include <cstdio>

namespace platform::console {
namespace {
Sink sink;
Capture* capture = nullptr;
}  // namespace

void print(std::string_view line) {
  for (Capture* c = capture; c != nullptr; c = c->previous) c->captured.emplace_back(line);
  if (sink) {
    sink(line);
    return;
  }
  std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
}

void setSink(Sink newSink) {
  sink = std::move(newSink);
}

Capture::Capture() : previous(capture) {
  capture = this;
}

Capture::~Capture() {
  Capture** link = &capture;
  while (*link != nullptr && *link != this) link = &(*link)->previous;
  if (*link == this) *link = previous;
}

bool Capture::contains(std::string_view fragment) const {
  return count(fragment) > 0;
}

size_t Capture::count(std::string_view fragment) const {
  size_t n = 0;
  for (const auto& line : captured)
    if (line.find(fragment) != std::string::npos) ++n;
  return n;
}

}  // namespace platform::console
