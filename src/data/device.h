#pragma once
#include <map>
#include <optional>
#include <string>

#include "platform/json.h"

// The settings of this device as kept in "device_settings.json". A field is
// absent until a start or the settings write it; phones carry only the
// keyboard type.
struct DeviceSettings {
  std::optional<std::string> keyboardType;  // "custom": the game's keyboard; anything else: the system's
  std::optional<std::string> monitorName;
  std::optional<double> monitorWidth;
  std::optional<double> monitorHeight;
  std::optional<double> adjustedMonitorWidth;  // the window size used at start
  std::optional<double> adjustedMonitorHeight;
  std::optional<std::string> aspectRatio;

  Json toJson() const;
  // Fields of the wrong type are dropped, so a hand-edited file cannot break a start.
  static DeviceSettings fromJson(const Json& record);
};

// One monitor found at start, with the window size it would give.
struct Monitor {
  std::string monitorName;
  int foundCount = 0;  // 1, 2, ... in the order found
  int monitorWidth = 0;
  int monitorHeight = 0;
  double adjustedMonitorWidth = 0;
  double adjustedMonitorHeight = 0;
  std::string aspectRatio;
  // The most a window may take: the resolution without task bars and docks
  // where the system tells, else the resolution.
  int usableWidth = 0;
  int usableHeight = 0;
};

using MonitorMap = std::map<std::string, Monitor>;

// Left by the first configuration of a run: the window size it chose
// (absent on phones).
struct ConfigCalled {
  std::optional<double> monitorWidth;
  std::optional<double> monitorHeight;
};
