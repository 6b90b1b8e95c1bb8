#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "platform/clipboard.h"

namespace platform::sdl {

// The desktop's clipboard; needs SDL's video to be running (SdlWindow).
class SdlClipboard final : public Clipboard {
 public:
  std::optional<std::string> text() const override;
  void setText(std::string_view text) override;
};

}  // namespace platform::sdl
