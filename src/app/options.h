#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/renderer.h"

// What the command line asks of a run of the client.
struct Options {
  bool headless = false;
  platform::RendererChoice renderer = platform::RendererChoice::Auto;
  std::string documents{};  // empty: the user's data folder
  std::string resources{};  // empty: the build's resource folder
  long long frames = -1;    // run this many frames, then exit; -1: until quit
  std::optional<int> portBase{};
  std::string gatewayHost{};  // empty: the build setting
  int gatewayPort = 0;
  std::string caFile{};
  long long screenshotFrame = -1;
  std::string screenshotPath{};
  std::optional<int> steadyLinkSeconds{};  // a link lost sooner failed straight back
  std::string openScreen{};                // a screen to open once in the world (open_screen)
  bool reportHeap = false;                 // the heap in use after each reconnect, on the console
  bool help = false;
};

struct ParsedOptions {
  std::optional<Options> options;  // nothing: the arguments were not understood
  std::string error;
};

ParsedOptions parseOptions(const std::vector<std::string>& args);
const char* usageText();
