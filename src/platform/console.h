#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/listeners.h"

// The one console sink of the program. Every developer diagnostic goes through
// print(); tests capture it; line listeners (the developer console) see every
// line beside the output.
// A line is shown with its control characters escaped ("\n", "\x1B", "\u009B"),
// so server text can neither break it nor reach the terminal raw, and is cut
// after 1,000 characters.
namespace platform::console {

using Sink = std::function<void(std::string_view line)>;

void print(std::string_view line);

// Replaces the output function; an empty sink restores standard error.
void setSink(Sink sink);

// Sees every line as shown, before the output gets it unchanged, until the
// subscription goes. A line printed from inside a listener reaches only the
// output and the captures, so a listener cannot feed itself.
using LineListener = std::function<void(const std::string& line)>;
[[nodiscard]] Subscription addLineListener(LineListener listener);

// Collects every line printed while it lives (and still forwards them to the
// sink in place before it), so a test can assert on console texts.
class Capture {
 public:
  Capture();
  ~Capture();
  Capture(const Capture&) = delete;
  Capture& operator=(const Capture&) = delete;

  const std::vector<std::string>& lines() const { return captured; }
  bool contains(std::string_view fragment) const;
  size_t count(std::string_view fragment) const;
  void clear() { captured.clear(); }

 private:
  std::vector<std::string> captured;
  Capture* previous = nullptr;
  friend void print(std::string_view line);
};

}  // namespace platform::console
