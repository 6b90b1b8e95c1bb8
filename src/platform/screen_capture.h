#pragma once
#include <filesystem>

#include "platform/display_object.h"

namespace platform {

// Pictures of what is drawn, saved as PNG files.
class ScreenCapture {
 public:
  virtual ~ScreenCapture() = default;
  // The last frame as the window shows it (the content scaled, without the bars).
  virtual bool saveFrame(const std::filesystem::path& file) = 0;
  // One display object drawn alone at the window's scale, also its parts off the screen.
  virtual bool saveObject(const DisplayObject& object, const std::filesystem::path& file) = 0;
};

}  // namespace platform
