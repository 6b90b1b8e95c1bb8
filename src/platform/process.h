#pragma once
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// Running other programs: always an argument list handed to the program
// itself, never a command line for a shell.
namespace platform::process {

struct CommandResult {
  int exitCode = -1;     // 128 + the signal when it was killed
  std::string output{};  // what it wrote to standard output
  bool timedOut = false;
};

// Runs the program (looked up on PATH when the first argument has no "/")
// and waits for it, reading its standard output. It runs in `workingFolder`
// when one is given (a relative program path is then taken from there). Past
// the time limit the program and everything it started is killed. Nothing
// when it cannot start, also when the folder cannot be entered.
std::optional<CommandResult> run(const std::vector<std::string>& args, std::chrono::milliseconds timeLimit,
                                 size_t maxOutput = 4 * 1024 * 1024,
                                 const std::filesystem::path& workingFolder = {});

// Starts the program without waiting for it, its input and output closed.
bool startDetached(const std::vector<std::string>& args);

}  // namespace platform::process
