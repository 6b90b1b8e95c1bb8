/*
 * Collects the generators that register themselves at start-up and writes their files below the
 * output root, making folders as needed.
 */
#include "generator.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <system_error>

#include "canvas.h"

namespace assetgen {

namespace {

std::vector<Generator>& table() {
  // Built on the first call, so a registration from another file's static initialiser finds it
  // ready whatever order those files initialise in.
  static std::vector<Generator> generators;
  return generators;
}

}  // namespace

std::filesystem::path Output::prepare(std::string_view relativePath) {
  std::filesystem::path path = root / relativePath;
  std::error_code error;
  // The error is dropped here; if the folder is missing, writeText fails when it opens the file.
  std::filesystem::create_directories(path.parent_path(), error);
  return path;
}

bool Output::writePng(std::string_view relativePath, const Canvas& canvas) {
  return canvas.writePng(prepare(relativePath));
}

bool Output::writeText(std::string_view relativePath, std::string_view text) {
  const std::filesystem::path path = prepare(relativePath);
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(text.data(), static_cast<std::streamsize>(text.size()));
  // Flushing pushes buffered bytes out before the check, so a failed open, write or flush all end
  // up here.
  if (file.flush()) return true;
  std::fprintf(stderr, "assetgen: cannot write %s\n", path.c_str());
  return false;
}

void Output::note(std::string_view line) {
  std::printf("assetgen: %.*s\n", static_cast<int>(line.size()), line.data());
}

bool registerGenerator(std::string name, Generate run) {
  table().push_back({std::move(name), run});
  return true;
}

std::vector<Generator> registeredGenerators() {
  std::vector<Generator> sorted = table();
  // Registration order can vary with linking, so a sorted copy gives a steady order.
  std::sort(sorted.begin(), sorted.end(),
            [](const Generator& a, const Generator& b) { return a.name < b.name; });
  return sorted;
}

}  // namespace assetgen
