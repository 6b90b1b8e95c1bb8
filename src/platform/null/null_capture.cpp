/*
 * Refuses both kinds of save through one helper, and answers object captures with a draw list
 * instead of a picture.
 */
#include "platform/null/null_capture.h"

#include "platform/console.h"

namespace platform {

bool NullCapture::refuse(const std::filesystem::path& file) {
  asked.push_back(file);
  console::print("Screenshot: nothing is drawn without a renderer; not saved: " + file.string());
  return false;
}

bool NullCapture::saveFrame(const std::filesystem::path& file) {
  return refuse(file);
}

bool NullCapture::saveObject(const DisplayObject&, const std::filesystem::path& file) {
  return refuse(file);
}

std::optional<Bounds> NullCapture::captureObject(const DisplayObject& object, const std::string& key,
                                                 const DisplayObject&) {
  // The list starts from the parent's transform because drawList applies the object's own; an
  // object without a parent starts from the identity.
  const Affine base = object.parent() != nullptr ? object.parent()->contentTransform() : Affine{};
  const Bounds box = object.contentBounds();
  // Frame 0 sets these records apart from rendered ones, which count from 1.
  captured.push_back({key, box, drawList(object, 0, base)});
  return box;
}

}  // namespace platform
