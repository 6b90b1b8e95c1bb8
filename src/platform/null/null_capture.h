#pragma once
#include <filesystem>
#include <vector>

#include "platform/screen_capture.h"

namespace platform {

// Nothing is drawn, so nothing can be saved: every request is recorded for
// tests, refused, and said on the console.
class NullCapture final : public ScreenCapture {
 public:
  bool saveFrame(const std::filesystem::path& file) override;
  bool saveObject(const DisplayObject& object, const std::filesystem::path& file) override;

  const std::vector<std::filesystem::path>& requests() const { return asked; }

 private:
  bool refuse(const std::filesystem::path& file);
  std::vector<std::filesystem::path> asked;
};

}  // namespace platform
