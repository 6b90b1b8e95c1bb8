// Stands in for an outside program in tests: appends its working folder and
// its arguments, one a line, to "recorded_calls.txt" in its working folder.
#include <filesystem>
#include <fstream>

int main(int argc, char** argv) {
  std::ofstream out("recorded_calls.txt", std::ios::app);
  out << std::filesystem::current_path().string() << '\n';
  for (int i = 1; i < argc; ++i) out << argv[i] << '\n';
  return out ? 0 : 1;
}
