/*
 * Turns each printed text into one bounded, escaped line and passes it to the live captures, then
 * the listeners, then the sink or standard error. All of them receive the same finished line. The
 * captures form a linked list from the newest to the oldest, and a flag keeps prints made inside a
 * listener from reaching the listeners again.
 */
#include "platform/console.h"

#include <cstdio>

#include "platform/utf8.h"

namespace platform::console {
namespace {
Sink sink;
Capture* capture = nullptr;
ListenerList<LineListener>& lineListeners() {
  static ListenerList<LineListener> list;
  return list;
}
bool inListener = false;

void tellListeners(const std::string& line) {
  // The destructor clears the flag even when a listener throws; otherwise listeners would get no
  // further lines.
  struct Inside {
    Inside() { inListener = true; }
    ~Inside() { inListener = false; }
  } inside;
  lineListeners().dispatch([&line](const LineListener& listener) {
    listener(line);
    return false;
  });
}

bool printableAscii(std::string_view line) {
  for (const char c : line)
    if ((c < 0x20 && c != '\t') || c >= 0x7F) return false;
  return true;
}

void appendShown(char32_t c, std::string& out) {
  char escape[8];
  if (c == U'\n') {
    out += "\\n";
  } else if (c == U'\r') {
    out += "\\r";
  } else if ((c < 0x20 && c != U'\t') || c == 0x7F) {
    std::snprintf(escape, sizeof escape, "\\x%02X", static_cast<unsigned>(c));
    out += escape;
  } else if (c >= 0x80 && c <= 0x9F) {
    std::snprintf(escape, sizeof escape, "\\u%04X", static_cast<unsigned>(c));
    out += escape;
  } else {
    out += utf8::encode(c);
  }
}

// Control characters (C0 but tab, DEL, C1) as visible escapes and malformed
// bytes as U+FFFD, so one call is one line and no terminal sequence gets through.
std::string shown(std::string_view line) {
  if (printableAscii(line)) return std::string(line);
  std::string out;
  out.reserve(line.size());
  for (const char32_t c : utf8::decode(line)) appendShown(c, out);
  return out;
}

// A line past this many characters (after the escapes) is cut, with what was cut counted.
constexpr size_t maxLineLength = 1000;

// Counts characters, not bytes, so no UTF-8 sequence is split. A line of 1,250 keeps its first
// 1,000 and ends in "... (250 characters cut)"; the note comes on top of the limit.
std::string bounded(std::string line) {
  const size_t length = utf8::len(line);
  if (length <= maxLineLength) return line;
  return utf8::sub(line, 1, static_cast<utf8::Position>(maxLineLength)) + "... (" +
         std::to_string(length - maxLineLength) + " characters cut)";
}

}  // namespace

void print(std::string_view raw) {
  const std::string line = bounded(shown(raw));
  // Nested captures each get the line, not just the innermost.
  for (Capture* c = capture; c != nullptr; c = c->previous) c->captured.push_back(line);
  if (!inListener) tellListeners(line);
  if (sink) {
    sink(line);
    return;
  }
  std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
}

void setSink(Sink newSink) {
  sink = std::move(newSink);
}

Subscription addLineListener(LineListener listener) {
  return lineListeners().add(std::move(listener));
}

Capture::Capture() : previous(capture) {
  capture = this;
}

// Walks the links to find this capture, so captures may be destroyed in any order: with A, B and C
// created in turn, removing B makes C point to A.
Capture::~Capture() {
  Capture** link = &capture;
  while (*link != nullptr && *link != this) link = &(*link)->previous;
  if (*link == this) *link = previous;
}

bool Capture::contains(std::string_view fragment) const {
  return count(fragment) > 0;
}

// Counts matching lines, not matches; a fragment found twice in one line adds 1.
size_t Capture::count(std::string_view fragment) const {
  size_t n = 0;
  for (const auto& line : captured)
    if (line.find(fragment) != std::string::npos) ++n;
  return n;
}

}  // namespace platform::console
