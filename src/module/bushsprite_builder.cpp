/*
 * Reworks sprite sheets by placing their frames in a display group and saving that group as a new
 * image, and moves images between files and the base64 fields of a JSON bundle. The two sheet
 * tools share `rework`, which handles paths, the group and the saving while a lambda does the
 * layout. The two bundle tools share `eachEntry`. Reworked sheets land in needBush/result, where
 * packImages looks for them, so the sheet tools have to run before it.
 */
#include "module/bushsprite_builder.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "module/assets/loadsave.h"
#include "module/shader.h"
#include "platform/console.h"
#include "platform/crypto.h"
#include "platform/display.h"
#include "platform/files.h"
#include "platform/services.h"

namespace bushsprite_builder {

namespace {

namespace files = platform::files;
using platform::NameKind;

// Two ways to cut a sheet: whole columns of 48 x 576, or whole rows of 192 x 48. Twelve rows of 48
// make the same height of 576.
constexpr double columnWidth = 48;
constexpr double sheetHeight = 576;
constexpr double rowWidth = 192;
constexpr double rowHeight = 48;
constexpr int rows = 12;

std::filesystem::path documents() {
  return files::folder(platform::Folder::documents);
}

std::filesystem::path resultFolder() {
  return documents() / "needBush" / "result";
}

// A sheet of equal frames over the source file.
std::shared_ptr<const platform::ImageSheet> sheetOf(const std::filesystem::path& file, double width,
                                                    double height, int count, double sheetWidth) {
  return platform::ImageSheet::grid(file.string(), width, height, count, sheetWidth);
}

// Frames count from 1, and the sheet must contain the one asked for, since its size is read from
// the cut. With the anchors at 0, x and y give the top-left corner.
platform::SheetFrame* frameAt(platform::Group* group,
                              const std::shared_ptr<const platform::ImageSheet>& sheet, int frame, double x,
                              double y) {
  const platform::ImageSheet::Frame& cut = *sheet->frame(frame);
  platform::SheetFrame* shown = platform::newImageRect(group, sheet, frame, cut.width, cut.height);
  shown->anchorX = shown->anchorY = 0;
  shown->x = x;
  shown->y = y;
  return shown;
}

// Lays frames of the source sheet out in a group and saves it into the result folder.
bool rework(std::string_view fileName,
            const std::function<void(platform::Group&, const std::filesystem::path& source)>& layOut) {
  // Both joins take a single name, so a file name with folders in it is refused before anything is
  // read or created.
  const auto source = files::join(documents() / "needBush", fileName, NameKind::single);
  const auto target = files::join(resultFolder(), fileName, NameKind::single);
  if (!source || !target) return false;
  if (!files::isFile(*source)) {
    platform::console::print("bushsprite_builder: no sheet " + source->string());
    return false;
  }
  files::createFolder(resultFolder());
  // The group exists just for the capture: it is filled, saved and then removed, whether or not
  // the saving worked.
  platform::Group* group = platform::newGroup(nullptr);
  layOut(*group, *source);
  const bool saved = platform::screenCapture().saveObject(*group, *target);
  group->removeSelf();
  return saved;
}

// Every entry of every category of a bundle.
void eachEntry(Json& bundle, const std::function<void(Json& entry)>& visit) {
  // A bundle is an object of arrays of objects. Parts of another shape are skipped without a
  // message, and entries are passed by reference so that packImages can change them in place.
  if (!bundle.is_object()) return;
  for (auto& [category, entries] : bundle.items()) {
    if (!entries.is_array()) continue;
    for (Json& entry : entries)
      if (entry.is_object()) visit(entry);
  }
}

}  // namespace

Settings& settings() {
  static Settings instance;
  return instance;
}

void start() {
  const std::filesystem::path folder = documents() / "scripts";
  const std::string& extension = settings().scriptExtension;
  // A scripts folder that can't be listed counts as empty, so nothing is shown.
  for (const files::Entry& entry : files::list(folder).value_or(std::vector<files::Entry>{})) {
    if (entry.isFolder || !entry.name.ends_with(extension)) continue;
    platform::Image* shown = platform::newImage(nullptr, (folder / entry.name).string());
    shown->anchorX = shown->anchorY = 0;
  }
}

bool addLeftLookFrames(std::string_view fileName) {
  return rework(fileName, [](platform::Group& group, const std::filesystem::path& source) {
    const auto sheet = sheetOf(source, columnWidth, sheetHeight, 3, 3 * columnWidth);
    // Columns 1 to 3 keep their places at x = 0, 48 and 96.
    for (int column = 1; column <= 3; ++column) frameAt(&group, sheet, column, (column - 1) * columnWidth, 0);
    // The mirrored third column fills 144 to 192.
    frameAt(&group, sheet, 3, 4 * columnWidth, 0)->xScale = -1;
  });
}

// The thirteenth row repeats the twelfth: min(13, 12) = 12, placed at y = 576, which makes the
// layout 624 high. The sheet is read from needBush, so a result of addLeftLookFrames has to be put
// there first if it is to get the extra row.
bool addLine(std::string_view fileName) {
  const bool saved = rework(fileName, [](platform::Group& group, const std::filesystem::path& source) {
    const auto sheet = sheetOf(source, rowWidth, rowHeight, rows, rowWidth);
    for (int row = 1; row <= rows + 1; ++row)
      frameAt(&group, sheet, std::min(row, rows), 0, (row - 1) * rowHeight);
  });
  // Compression works on the file just saved, so it is skipped when saving failed. If compression
  // itself fails, the call returns false although the result file exists.
  return saved && shader::compressImage(std::string(fileName), resultFolder());
}

bool saveImages() {
  auto bundle = loadsave::loadTable("newCustom/customization.json", platform::Folder::documents);
  if (!bundle) return false;
  const std::filesystem::path folder = documents() / "newImages";
  if (!files::createFolder(folder)) return false;
  bool whole = true;
  // A bad entry doesn't stop the others: the rest are still written, and the return value tells
  // that the set is incomplete.
  eachEntry(*bundle, [&](Json& entry) {
    const auto file = files::join(folder, json::getString(entry, "filename"), NameKind::single);
    const auto bytes = platform::crypto::base64Decode(json::getString(entry, "fileData"));
    if (!bytes)
      platform::console::print("bushsprite_builder: no image data for " + json::getString(entry, "filename"));
    if (!file || !bytes || !files::writeText(*file, *bytes)) whole = false;
  });
  return whole;
}

bool packImages() {
  auto bundle = loadsave::loadTable("customization.json", platform::Folder::documents);
  if (!bundle) return false;
  bool whole = true;
  eachEntry(*bundle, [&](Json& entry) {
    // An entry without a reworked image keeps the `fileData` it came with.
    const auto file = files::join(resultFolder(), json::getString(entry, "filename"), NameKind::single);
    const auto text = file ? files::readText(*file) : std::nullopt;
    if (!text) {
      if (file) platform::console::print("bushsprite_builder: no reworked image " + file->string());
      whole = false;
      return;
    }
    entry["fileData"] = platform::crypto::base64Encode(*text);
  });
  files::createFolder(documents() / "newCustom");
  // Saving comes first in the condition, so the bundle is written even when some images were
  // missing; the call then still returns false. The source customization.json is left as it was.
  return loadsave::saveTable(*bundle, "newCustom/customization.json", platform::Folder::documents) && whole;
}

// True means that the name was accepted and the file could be read.
bool readScript(std::string_view fileName) {
  const auto file = files::join(documents() / "scripts", fileName, NameKind::single);
  return file && files::readText(*file).has_value();
}

}  // namespace bushsprite_builder
