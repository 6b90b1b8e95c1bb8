#pragma once
#include <filesystem>
#include <optional>
#include <string>

#include "platform/display_object.h"
#include "platform/geometry.h"

namespace platform {

// Pictures of what is drawn: saved as PNG files, or kept for images to show.
class ScreenCapture {
 public:
  virtual ~ScreenCapture() = default;
  // The last frame as the window shows it (the content scaled, without the bars).
  virtual bool saveFrame(const std::filesystem::path& file) = 0;
  // One display object drawn alone at the window's scale, also its parts off the screen.
  virtual bool saveObject(const DisplayObject& object, const std::filesystem::path& file) = 0;
  // Draws one object alone, as its parents place it, at the window's scale
  // into a picture that images show under the path `key`; the picture lives
  // as long as `holder` does. The content box it covers, or nothing when the
  // object draws nothing.
  virtual std::optional<Bounds> captureObject(const DisplayObject& object, const std::string& key,
                                              const DisplayObject& holder) = 0;
};

}  // namespace platform
