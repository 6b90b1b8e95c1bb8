#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/null/null_renderer.h"
#include "platform/screen_capture.h"

namespace platform {

// Nothing is drawn, so nothing can be saved: every request to save is
// recorded for tests, refused, and said on the console. Captures for images
// are recorded with what they would hold and cover the object's box.
class NullCapture final : public ScreenCapture {
 public:
  struct CaptureRecord {
    std::string key;
    Bounds box;                     // content box of the picture
    std::vector<DrawRecord> draws;  // what it holds, as the null renderer sees a frame
  };

  bool saveFrame(const std::filesystem::path& file) override;
  bool saveObject(const DisplayObject& object, const std::filesystem::path& file) override;
  std::optional<Bounds> captureObject(const DisplayObject& object, const std::string& key,
                                      const DisplayObject& holder) override;

  const std::vector<std::filesystem::path>& requests() const { return asked; }
  const std::vector<CaptureRecord>& captures() const { return captured; }

 private:
  bool refuse(const std::filesystem::path& file);
  std::vector<std::filesystem::path> asked;
  std::vector<CaptureRecord> captured;
};

}  // namespace platform
