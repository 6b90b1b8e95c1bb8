#pragma once
// The rules of the settings window that need no screen: the volume
// percentages and the mute icon, the masked address, the zoom steps and the
// support mail link.
#include <optional>
#include <string>
#include <string_view>

namespace settings_rules {

// A volume from 0 to 1 as a whole percentage, rounded half up, at most 100.
int volumePercent(double volume);
// The mute button's icon name for the stored state.
std::string muteIcon(bool musicOn, double musicVolume, double soundVolume);
// One dot per character on each side of the first "@"; an empty address
// shows seven dots, "@" and three dots; one without "@" is all dots.
std::string maskedEmail(std::string_view email);

struct WindowSize {
  double width = 0;
  double height = 0;
};
struct ZoomState {
  std::string platform;
  bool fullscreen = false;
  bool restartPending = false;
  double monitorWidth = 0;
  double monitorHeight = 0;
  double width = 0;  // the window's stored size
  double height = 0;
};
enum class Zoom { out, in };
// The next window size, or nothing where a zoom does nothing (fullscreen,
// restart pending, the size limits, no monitor size). Sizes stay whole
// tenths (fifths on "win32") of the monitor, so repeated steps never drift.
std::optional<WindowSize> zoomed(const ZoomState& state, Zoom direction);

// Percent-encodes every byte outside the unreserved characters.
std::string percentEncode(std::string_view text);
// The support mail as one mailto link with its subject and body.
std::string supportMailto(std::string_view address);

}  // namespace settings_rules
