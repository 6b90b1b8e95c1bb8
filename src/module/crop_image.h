#pragma once
// Developer captures: a display object saved into a file, and a cut-out of
// that file shown on the screen. Nothing in the game calls it.
#include <optional>
#include <string>

#include "platform/display_object.h"
#include "platform/shapes.h"

namespace crop_image {

// Saves the object, its parts off the screen included, as "toCrop/toCrop_<n>.png"
// (or "needBush/yo_<name>" with a name) in the documents folder, and shows the
// part (x, y, width, height) of that file at (10, 40 n); n then grows by one.
// Nothing when the name is refused or the object cannot be saved.
platform::SheetFrame* run(const platform::DisplayObject& object, double x, double y, double width,
                          double height, const std::optional<std::string>& name = std::nullopt);
// The next capture is number 1 again; the folder "toCrop" goes when it is empty.
void deleteFolder();

}  // namespace crop_image
