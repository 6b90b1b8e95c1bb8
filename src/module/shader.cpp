/*
 * Recolours artwork in batches by swapping key colours for other ones and saving the results as
 * PNG files. The hair and body runs each take the pictures of a working folder, look up a colour
 * set per variant and pass both to saveRecoloured, which draws the image, applies swap in passes
 * and captures it to a file. Names are split by baseName so the variant can be put in the middle.
 * Body pictures are also compressed once they are saved.
 */
#include "module/shader.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <optional>

#include "app/settings.h"
#include "platform/console.h"
#include "platform/display.h"
#include "platform/files.h"
#include "platform/process.h"
#include "platform/services.h"

namespace shader {

namespace {

namespace files = platform::files;
using platform::Folder;

// Holds for one picture's run, not for the whole batch.
constexpr std::chrono::seconds quantiserTimeLimit{120};
constexpr std::string_view topPart = "_top";
// The order matters: position plus one is the number of the hair colour set, so "black" is set 1
// and "white" is set 4.
constexpr std::array<std::string_view, 4> hairColours = {"black", "blonde", "red", "white"};
constexpr int bodyTones = 8;

// Turns 0 to 255 into 0 to 1, so 51 becomes 0.2; the result is fully opaque.
platform::Color fraction(const Colour& c) {
  return {c.r / 255.0, c.g / 255.0, c.b / 255.0, 1};
}

std::vector<Colour> listOf(const auto& colours) {
  return {colours.begin(), colours.end()};
}

// The pictures of a working folder: everything but the results and the system's own entries.
std::vector<std::string> imagesIn(const std::filesystem::path& folder) {
  // A folder that cannot be listed gives no names, so the run ends without work. File types are
  // not checked: every other plain file counts as a picture.
  std::vector<std::string> names;
  for (const files::Entry& entry : files::list(folder).value_or(std::vector<files::Entry>{})) {
    if (entry.isFolder || entry.name == ".DS_Store") continue;
    names.push_back(entry.name);
  }
  return names;
}

// The working folder in the documents folder and its result folder, created when missing.
std::optional<std::filesystem::path> resultFolder(const std::filesystem::path& folder) {
  const std::filesystem::path result = folder / "result";
  if (!files::createFolder(result)) {
    platform::console::print("Shader: cannot make " + result.string());
    return std::nullopt;
  }
  return result;
}

std::optional<std::filesystem::path> resultFile(const std::filesystem::path& folder,
                                                const std::string& name) {
  return files::join(folder, name, platform::NameKind::single);
}

// The colours of one pass: four of the list from `first`.
std::vector<Colour> pass(const std::vector<Colour>& colours, size_t first) {
  // Both ends are clamped, so six colours from 4 on give the last two, and a start past the end
  // gives an empty list.
  const size_t from = std::min(first, colours.size());
  const size_t to = std::min(first + platform::Multiswap::size, colours.size());
  return {colours.begin() + static_cast<std::ptrdiff_t>(from),
          colours.begin() + static_cast<std::ptrdiff_t>(to)};
}

}  // namespace

void swap(platform::Shape& object, const std::vector<Colour>& keys, const std::vector<Colour>& colors) {
  auto made = std::make_shared<platform::Multiswap>();
  // Keys beyond the effect's size are ignored here; longer lists need saveRecoloured. A key
  // without a partner in colors keeps the effect's default colour.
  for (size_t k = 0; k < std::min(keys.size(), platform::Multiswap::size); ++k) {
    made->keys[k] = fraction(keys[k]);
    if (k < colors.size()) made->colors[k] = fraction(colors[k]);
  }
  object.effect = platform::FillEffect::Multiswap;
  object.multiswap = std::move(made);
}

BaseName baseName(std::string_view fileName) {
  // Cuts the last four characters, taken as the extension; the min keeps a shorter name from
  // wrapping below zero and leaves it empty. "curl_top.png" gives base "curl" and suffix "_top".
  BaseName name{std::string(fileName.substr(0, fileName.size() - std::min<size_t>(4, fileName.size()))), ""};
  if (const size_t top = name.base.find(topPart); top != std::string::npos) {
    name.base.erase(top, topPart.size());
    name.suffix = topPart;
  }
  return name;
}

bool saveRecoloured(const std::string& imagePath, const std::vector<Colour>& keys,
                    const std::vector<Colour>& colors, const std::filesystem::path& file) {
  platform::Group* work = platform::newGroup(nullptr);
  platform::Shape* shown = platform::newImage(work, imagePath);
  // Without keys the image is saved as it is.
  if (!keys.empty()) swap(*shown, pass(keys, 0), pass(colors, 0));
  // One effect holds four pairs, so each further pass works on a capture of the one before: ten
  // keys take passes from 0, 4 and 8. A later pass therefore also sees the colours an earlier one
  // wrote.
  for (size_t first = platform::Multiswap::size; first < keys.size(); first += platform::Multiswap::size) {
    platform::Image* captured = platform::newCapture(work, *shown);
    if (captured == nullptr) break;
    // The earlier picture is hidden so that only the newest capture shows.
    shown->isVisible = false;
    swap(*captured, pass(keys, first), pass(colors, first));
    shown = captured;
  }
  const bool saved = platform::screenCapture().saveObject(*shown, file);
  // Takes the image and its captures away with the group, so shown must not be used after this.
  work->removeSelf();
  return saved;
}

void hairColorMagic() {
  const std::filesystem::path folder = files::folder(Folder::documents) / "magicHair";
  const auto result = resultFolder(folder);
  if (!result) return;
  for (const std::string& file : imagesIn(folder)) {
    const BaseName name = baseName(file);
    const std::string image = (folder / file).string();
    // Brown is the artwork's own colour and is saved without a swap. The suffix goes back behind
    // the colour: "curl_top.png" becomes "curl_brown_top.png".
    if (const auto target = resultFile(*result, name.base + "_brown" + name.suffix + ".png"))
      saveRecoloured(image, {}, {}, *target);
    for (size_t i = 0; i < hairColours.size(); ++i) {
      const auto set = spriteColors::getColors("hair", static_cast<long long>(i + 1));
      // The hair artwork has no key colours: nothing to swap, so nothing to save.
      if (!set) {
        platform::console::print("Shader: no hair colours for " + std::string(hairColours[i]) + ", skipped");
        continue;
      }
      platform::console::print("SAVE!!! " + file + " " + std::string(hairColours[i]));
      const auto target =
          resultFile(*result, name.base + "_" + std::string(hairColours[i]) + name.suffix + ".png");
      if (target) saveRecoloured(image, listOf(set->keys), listOf(set->shades), *target);
    }
  }
}

void hairColorMagicPreview() {}

void bodyColorMagic() {
  const std::filesystem::path folder = files::folder(Folder::documents) / "magicBodyColor";
  const auto result = resultFolder(folder);
  if (!result) return;
  for (const std::string& file : imagesIn(folder)) {
    const BaseName name = baseName(file);
    // The tone is both the number of the colour set and the ending of the file name, from 1 to 8.
    for (int tone = 1; tone <= bodyTones; ++tone) {
      const auto set = spriteColors::getColors("body", tone);
      const std::string saved = name.base + "_" + std::to_string(tone) + ".png";
      const auto target = resultFile(*result, saved);
      if (!set || !target) continue;
      // Compression works on the saved file, so it has to wait for a successful save.
      if (saveRecoloured((folder / file).string(), listOf(set->keys), listOf(set->shades), *target))
        compressImage(saved, *result);
    }
  }
}

bool compressImage(const std::string& fileName, const std::filesystem::path& folder) {
  platform::console::print("----- compress fileName: " + fileName);
  // The tool runs inside the folder, so the bare file name is enough. The extension and force
  // options make it write over its input.
  const auto result = platform::process::run({settings().pngQuantiser, "--ext", ".png", "--force", fileName},
                                             quantiserTimeLimit, 64 * 1024, folder);
  // A run that gives no result counts as a failure, just like an exit code other than 0.
  if (result && result->exitCode == 0) return true;
  platform::console::print("Shader: the quantiser " + settings().pngQuantiser + " failed on " + fileName);
  return false;
}

}  // namespace shader
