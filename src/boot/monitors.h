#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/device.h"

// Monitor detection on desktops: readers of what each system reports, as pure
// functions over its text, so every branch is tested on any machine.
namespace boot::monitors {

// "21:9" for the known ultra-wide sizes, else width:height reduced by their
// greatest common divisor.
std::string aspectRatio(int width, int height);

// What a reader found: every monitor by name, and the first one found (kept
// apart, since a later monitor of the same name replaces the entry).
struct Found {
  MonitorMap monitors;
  std::optional<Monitor> first;
  int count = 0;  // monitors added so far

  // Adds a monitor with the next found count and its window size at factor
  // times its resolution; its usable size is the resolution unless given.
  void add(const std::string& name, int width, int height, double factor, int usableWidth = 0,
           int usableHeight = 0);
};

// The display listing of "system_profiler SPDisplaysDataType".
Found readMacDisplays(std::string_view listing);

// The contents of "monitor_info.txt" as the monitor script writes it (nothing:
// the file is missing). Writes the console lines of the Windows detection.
Found readWindowsMonitorInfo(const std::optional<std::string>& fileText);

// A display as the window system lists it.
struct Display {
  std::string name;
  int width = 0;
  int height = 0;
  int usableWidth = 0;  // 0: the whole display
  int usableHeight = 0;
};
// Linux monitors, sized like the Windows ones.
Found fromDisplays(const std::vector<Display>& displays);

// Adds the monitor "Default" of 1920 by 1080 at its full size.
void addDefault(Found& found);

inline constexpr double macFactor = 0.4;
inline constexpr double windowsFactor = 0.8;

}  // namespace boot::monitors
