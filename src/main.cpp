/*
 * Turns the arguments after the program name into options, then prints a usage error (exit 2),
 * prints the help (0) or runs the client.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/options.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  const ParsedOptions parsed = parseOptions(args);
  if (!parsed.options) {
    std::fprintf(stderr, "%s\n%s", parsed.error.c_str(), usageText());
    return 2;
  }
  if (parsed.options->help) {
    std::fputs(usageText(), stdout);
    return 0;
  }
  return runClient(*parsed.options);
}
