#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace assetgen {

class Canvas;

// Where generators put their files: paths are relative to the resource folder.
class Output {
 public:
  explicit Output(std::filesystem::path root) : root(std::move(root)) {}

  [[nodiscard]] bool writePng(std::string_view relativePath, const Canvas& canvas);
  [[nodiscard]] bool writeText(std::string_view relativePath, std::string_view text);
  // One line of the generator's report on standard output.
  void note(std::string_view line);
  // The full path of a resource file, its folder made (for files another program writes).
  std::filesystem::path prepare(std::string_view relativePath);

 private:
  std::filesystem::path root;
};

// A generator makes one family of resources; false means the build must fail.
using Generate = bool (*)(Output& out);

struct Generator {
  std::string name;
  Generate run;
};

// Adds a generator to the table that the program runs in name order. Each
// family file registers itself with a namespace-scope
//   const bool registered = assetgen::registerGenerator("fonts", generateFonts);
bool registerGenerator(std::string name, Generate run);
std::vector<Generator> registeredGenerators();

}  // namespace assetgen
