#pragma once
// The starter avatar images: copied from the application's resources into
// "world/customization" of the documents folder, where the avatar builder
// looks for every part, before the first customization screen opens.
#include <functional>

namespace starter_images {

// Called with true once every image is in place, false when one failed.
using Done = std::function<void(bool done)>;

// Every platform but Android: each ".png" file of the resource folder,
// byte for byte; the first file that cannot be read or written fails.
void copyFiles(const Done& done);
// Android: each listed image drawn at the centre of the screen and saved
// from there; an image that cannot be loaded is skipped with a console line.
void copyRenderings(const Done& done);
// The copy of the device's platform.
void copy(const Done& done);

}  // namespace starter_images
