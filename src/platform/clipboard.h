#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The system clipboard (text only).
class Clipboard {
 public:
  virtual ~Clipboard() = default;
  // Its text, or nothing when it holds none.
  virtual std::optional<std::string> text() const = 0;
  virtual void setText(std::string_view text) = 0;
};

}  // namespace platform
