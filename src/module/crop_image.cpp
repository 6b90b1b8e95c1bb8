/*
 * Writes a display object to an image file, then shows a rectangle of that file on the screen as
 * the single frame of a sheet. One counter links the calls: it numbers the unnamed files and sets
 * how far down the cut-out stands, and deleteFolder sets it back to 1. A capture that fails
 * returns null and leaves the counter as it was.
 */
#include "module/crop_image.h"

#include <memory>

#include "platform/console.h"
#include "platform/display.h"
#include "platform/files.h"
#include "platform/services.h"

namespace crop_image {

namespace {

namespace files = platform::files;

constexpr double shownX = 10;
constexpr double shownStepY = 40;

int& counter() {
  static int n = 1;
  return n;
}

std::filesystem::path documents() {
  return files::folder(platform::Folder::documents);
}

std::optional<std::filesystem::path> target(const std::optional<std::string>& name) {
  if (name) return files::join(documents() / "needBush", "yo_" + *name, platform::NameKind::single);
  return documents() / "toCrop" / ("toCrop_" + std::to_string(counter()) + ".png");
}

}  // namespace

platform::SheetFrame* run(const platform::DisplayObject& object, double x, double y, double width,
                          double height, const std::optional<std::string>& name) {
  const auto file = target(name);
  if (!file) return nullptr;
  if (!files::isFolder(documents() / "toCrop")) files::createFolder(documents() / "toCrop");
  files::createFolder(file->parent_path());
  if (!platform::screenCapture().saveObject(object, *file)) return nullptr;
  auto sheet = std::make_shared<platform::ImageSheet>();
  sheet->path = file->string();
  sheet->frames = {{x, y, width, height}};
  platform::SheetFrame* shown = platform::newImageRect(nullptr, std::move(sheet), 1, width, height);
  shown->anchorX = shown->anchorY = 0;
  shown->x = shownX;
  // The third capture stands at y = 40 * 3 = 120. The counter grows only after this line, so file
  // name and position share one number.
  shown->y = shownStepY * counter();
  ++counter();
  return shown;
}

void deleteFolder() {
  counter() = 1;
  const std::filesystem::path folder = documents() / "toCrop";
  if (files::isFolder(folder) && !files::remove(folder))
    platform::console::print("crop_image: cannot delete " + folder.string());
}

}  // namespace crop_image
