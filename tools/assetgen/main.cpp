// Generates the client's built-in resources into a resource folder:
//   vexmora-assetgen --out DIR [--only NAME]... [--list]
#include <cstdio>
#include <set>
#include <string>
#include <string_view>

#include "generator.h"

namespace {

int usage() {
  std::fprintf(stderr, "usage: vexmora-assetgen --out DIR [--only NAME]... [--list]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string out;
  std::set<std::string, std::less<>> only;
  bool list = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // An option that needs a value but stands last matches no branch here and ends in usage, as
    // does an unknown word.
    if (arg == "--out" && i + 1 < argc) {
      out = argv[++i];
    } else if (arg == "--only" && i + 1 < argc) {
      only.insert(argv[++i]);
    } else if (arg == "--list") {
      list = true;
    } else {
      return usage();
    }
  }
  const auto generators = assetgen::registeredGenerators();
  // Listing comes before the check for --out, so it needs no folder and writes nothing.
  if (list) {
    for (const auto& generator : generators) std::printf("%s\n", generator.name.c_str());
    return 0;
  }
  if (out.empty()) return usage();

  assetgen::Output output(out);
  bool ok = true;
  for (const auto& generator : generators) {
    if (!only.empty() && !only.contains(generator.name)) continue;
    // A failure is reported and remembered but the loop goes on, so one run names each generator
    // that fails and exits with 1; usage errors exit with 2.
    if (!generator.run(output)) {
      std::fprintf(stderr, "assetgen: generator \"%s\" failed\n", generator.name.c_str());
      ok = false;
    }
  }
  return ok ? 0 : 1;
}
