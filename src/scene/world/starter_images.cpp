// The two copies of the starter avatar images.
#include "scene/world/starter_images.h"

#include <filesystem>
#include <optional>
#include <string>

#include "data/data.h"
#include "menu/first_customization/first_files.h"
#include "platform/console.h"
#include "platform/display.h"
#include "platform/files.h"
#include "platform/screen_capture.h"
#include "platform/services.h"

namespace starter_images {
namespace {

namespace files = platform::files;
using platform::Folder;
using platform::NameKind;

// "world/customization" of the documents folder, made when missing.
std::optional<std::filesystem::path> targetFolder() {
  // Two failures end alike here: no usable path, or a folder that cannot be made. The message is
  // printed here, so callers need not report it again.
  const auto folder = files::path(Folder::documents, "world/customization");
  if (!folder || !files::createFolder(*folder)) {
    platform::console::print("Starter images: cannot make world/customization");
    return std::nullopt;
  }
  return folder;
}

bool copyOne(const std::filesystem::path& from, const std::filesystem::path& to) {
  const auto bytes = files::readBytes(from);
  // Nothing is written when the source cannot be read, so a failed read leaves an existing copy
  // untouched.
  return bytes && files::writeBytes(to, *bytes);
}

bool isPng(const std::string& name) {
  // The length test rejects a file named just ".png", and the ending is case-sensitive.
  return name.size() > 4 && name.ends_with(".png");
}

}  // namespace

void copyFiles(const Done& done) {
  const std::filesystem::path source = files::folder(Folder::resource) / std::string(first_files::folder);
  const auto target = targetFolder();
  const auto entries = files::list(source);
  if (!target || !entries) {
    if (!entries) platform::console::print("Starter images: cannot list " + std::string(first_files::folder));
    return done(false);
  }
  for (const files::Entry& entry : *entries) {
    if (entry.isFolder || !isPng(entry.name)) continue;
    const auto to = files::join(*target, entry.name, NameKind::single);
    if (!to || !copyOne(source / entry.name, *to)) {
      platform::console::print("Starter images: cannot copy " + entry.name);
      // The first failure ends the run with false; files copied before it stay in place.
      return done(false);
    }
  }
  done(true);
}

void copyRenderings(const Done& done) {
  const Data& d = data();
  const auto target = targetFolder();
  if (!target) return done(false);
  for (const std::string& name : first_files::names()) {
    const std::string image = std::string(first_files::folder) + "/" + name;
    if (!files::isFile(files::folder(Folder::resource) / image)) {
      platform::console::print("Could not load image: " + name);
      // A missing or unsaved image is only logged here, so this way reports true even if some are
      // absent. Only a missing target folder gives false.
      continue;
    }
    platform::Image* shown = platform::newImage(nullptr, image, d.contentWidth / 2, d.contentHeight / 2);
    if (!platform::screenCapture().saveObject(*shown, *target / name))
      platform::console::print("Could not save image: " + name);
    // The image was created just for the capture and is removed in each round, or the pictures
    // would pile up on screen.
    shown->removeSelf();
  }
  done(true);
}

void copy(const Done& done) {
  // Android saves captures of the displayed images; other platforms copy the file bytes unchanged.
  if (data().platform == "android")
    copyRenderings(done);
  else
    copyFiles(done);
}

}  // namespace starter_images
