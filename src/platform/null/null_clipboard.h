#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "platform/clipboard.h"

namespace platform {

// A clipboard of this process alone (tests, runs without a system clipboard).
// Empty text counts as none, as on the system clipboard.
class NullClipboard final : public Clipboard {
 public:
  std::optional<std::string> text() const override { return held; }
  void setText(std::string_view text) override {
    if (text.empty()) {
      held.reset();
    } else {
      held = std::string(text);
    }
  }

 private:
  std::optional<std::string> held;
};

}  // namespace platform
