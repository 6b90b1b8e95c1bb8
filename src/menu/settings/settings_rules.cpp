// The settings window's rules that need no screen.
#include "menu/settings/settings_rules.h"

#include <cmath>

#include "platform/utf8.h"

namespace settings_rules {

namespace {

// Length is counted in UTF-8 characters, so an accented letter of two bytes gives one dot.
std::string dots(std::string_view text) {
  return std::string(platform::utf8::len(text), '.');
}

bool unreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
         c == '.' || c == '~';
}

}  // namespace

int volumePercent(double volume) {
  // Written as a negation so that NaN, which fails each comparison, also ends as 0 and never
  // reaches the cast.
  if (!(volume > 0)) return 0;
  return std::min(100, static_cast<int>(std::floor(volume * 100 + 0.5)));
}

std::string muteIcon(bool musicOn, double musicVolume, double soundVolume) {
  if ((musicVolume == 0 && soundVolume == 0) || !musicOn) return "volumeOff";
  // From here the music volume alone picks the icon: 0.25 already shows two thirds, 0.75 the full
  // one, and silent music with audible sounds one third.
  if (musicVolume == 0 || musicVolume * 100 < 25) return "volumeOnOneThird";
  if (musicVolume * 100 < 75) return "volumeOnTwoThird";
  return "volumeOn";
}

std::string maskedEmail(std::string_view email) {
  if (email.empty()) return ".......@...";
  const size_t at = email.find('@');
  if (at == std::string_view::npos) return dots(email);
  return dots(email.substr(0, at)) + "@" + dots(email.substr(at + 1));
}

std::optional<WindowSize> zoomed(const ZoomState& state, Zoom direction) {
  if (state.fullscreen || state.restartPending || !(state.monitorWidth > 0) || !(state.monitorHeight > 0))
    return std::nullopt;
  const int steps = state.platform == "win32" ? 5 : 10;  // parts of the monitor per step
  // The limits are tested on the whole share, so that a fifth of the monitor is
  // never "above 20 %" by a rounding error.
  const long share = std::lround(state.width / state.monitorWidth * steps);
  // With 10 steps the share must be above 2, with 5 steps above 1, so the smallest result is 20 %
  // either way.
  if (direction == Zoom::out && !(share * 5 > steps)) return std::nullopt;
  // A share of 19 out of 10 still grows to 20, twice the monitor; 20 is refused.
  if (direction == Zoom::in && !(share < 2 * steps)) return std::nullopt;
  const long next = direction == Zoom::out ? share - 1 : share + 1;
  // The width alone sets the fraction for both sides: 960 of 1920 in tenths is share 5, and
  // zooming in gives 6, so 1152 wide and 60 % of the monitor's height.
  const double fraction = static_cast<double>(next) / steps;
  return WindowSize{state.monitorWidth * fraction, state.monitorHeight * fraction};
}

std::string percentEncode(std::string_view text) {
  static constexpr char hex[] = "0123456789ABCDEF";
  std::string out;
  for (const char ch : text) {
    // A plain char may be negative, and the shift below would then index before the table.
    const auto c = static_cast<unsigned char>(ch);
    if (unreserved(c)) {
      out += ch;
      continue;
    }
    out += '%';
    // High half first: '/' is 0x2F and becomes "%2F".
    out += hex[c >> 4];
    out += hex[c & 15];
  }
  return out;
}

std::string supportMailto(std::string_view address) {
  return "mailto:" + std::string(address) + "?subject=" + percentEncode("Problems/Questions/Feedback") +
         "&body=" + percentEncode("Dear Support Team,\n");
}

}  // namespace settings_rules
