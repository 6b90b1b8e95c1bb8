#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "boot/monitors.h"
#include "platform/window.h"

// The configuration step of a start: device settings, the monitors of a
// desktop and the window and content size, before anything is shown.
namespace boot::config {

// What the configuration asks of the machine; tests replace each part.
struct Machine {
  // The output of the macOS display listing.
  std::function<std::string()> macDisplayListing;
  // Runs the Windows monitor script, which writes "monitor_info.txt" into the documents folder.
  std::function<void()> runWindowsMonitorScript;
  // The displays the window system lists (none when headless).
  std::function<std::vector<monitors::Display>()> displays;
  // A phone's screen in pixels, landscape.
  std::function<std::pair<double, double>()> screenSize;
};

enum class Scaling { letterbox, none };

// What the platform receives: the content size every screen lays out in, how
// it is scaled into the window, and the window size to set, if any.
struct ContentSettings {
  double width = 0;
  double height = 0;
  Scaling scaling = Scaling::letterbox;
  int fps = 60;
  std::optional<std::pair<double, double>> window{};
};

// The machine this program runs on: the system commands and the monitors
// of the window (none without a window, as when headless). A phone's screen
// is its first monitor.
Machine systemMachine(const platform::Window* window);

// Gives the window the size the configuration chose, if it chose one.
void applyWindowSize(const ContentSettings& content, platform::Window& window);

bool isDesktop(const std::string& platformName);

// Runs the configuration for the platform of platform::os::facts(). Nothing
// when a resource the program cannot run without is missing.
std::optional<ContentSettings> run(const Machine& machine);

}  // namespace boot::config
