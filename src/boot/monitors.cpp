/*
 * Turns three kinds of monitor report into a Found: the macOS listing and the Windows script's
 * file line by line, and the window system's displays directly. Each match goes through
 * Found::add, which numbers it, works out its window size and keeps the first one apart. Input
 * without a match leaves count at 0 and first unset, so a caller that needs first has to call
 * addDefault.
 */
#include "boot/monitors.h"

#include <numeric>

#include "platform/console.h"
#include "platform/utf8.h"

namespace boot::monitors {
namespace {

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}
bool isBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

// The views point into the given text, which must outlive them. A carriage return stays at the end
// of its line.
std::vector<std::string_view> nonEmptyLines(std::string_view text) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    if (end > start) lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// The first "W x H" in the text (with At::start only at its very start), when
// it is a plausible screen size.
enum class At { start, anywhere };
std::optional<std::pair<int, int>> screenSize(std::string_view text, At at) {
  // The cap keeps both numbers within int for the casts below.
  constexpr long long largest = 100000;
  if (at == At::start && (text.empty() || !isDigit(text.front()))) return std::nullopt;
  const auto size = platform::utf8::findSize(text);
  if (!size || size->width > largest || size->height > largest) return std::nullopt;
  return std::pair<int, int>(static_cast<int>(size->width), static_cast<int>(size->height));
}

size_t indentation(std::string_view line) {
  size_t n = 0;
  while (n < line.size() && isBlank(line[n])) ++n;
  return n;
}

struct WindowsLine {
  std::string name;
  std::pair<int, int> size;
};

// "Monitor: NAME, Resolution: W x H" anywhere in the line; NAME holds no comma.
std::optional<WindowsLine> matchWindowsLine(std::string_view line) {
  constexpr std::string_view head = "Monitor: ";
  constexpr std::string_view middle = ", Resolution: ";
  // A failed candidate does not end the search. In "Monitor: , Monitor: DELL, Resolution: 1920 x
  // 1080" the first head has an empty name and is skipped, and the second gives DELL.
  for (size_t at = line.find(head); at != std::string_view::npos; at = line.find(head, at + 1)) {
    const size_t nameStart = at + head.size();
    const size_t comma = line.find(',', nameStart);
    if (comma == std::string_view::npos || comma == nameStart) continue;
    // substr shortens at the end of the line, so a cut-off line just compares unequal. After this
    // test the offset used below lies within the line.
    if (line.substr(comma, middle.size()) != middle) continue;
    if (auto size = screenSize(line.substr(comma + middle.size()), At::start))
      return WindowsLine{std::string(line.substr(nameStart, comma - nameStart)), *size};
  }
  return std::nullopt;
}

// The script may write two-byte characters: keep the plain ASCII bytes.
std::string asciiOnly(std::string_view line) {
  // In two-byte text an ASCII letter comes with a zero byte, so dropping zeros and bytes from 128
  // up leaves readable text and removes a byte order mark.
  std::string kept;
  for (char c : line)
    if (c != '\0' && static_cast<unsigned char>(c) < 128) kept += c;
  return kept;
}

bool blankOnly(const std::string& text) {
  return text.find_first_not_of(" \t") == std::string::npos;
}

}  // namespace

std::string aspectRatio(int width, int height) {
  // Reduced by their divisor these would read 64:27, 43:18 and 12:5, so they are named before the
  // general rule, which turns 1920 x 1080 (divisor 120) into 16:9.
  if ((width == 2560 && height == 1080) || (width == 3440 && height == 1440) ||
      (width == 3840 && height == 1600))
    return "21:9";
  const int divisor = std::gcd(width, height);
  // The divisor is 0 only when both sides are 0; dividing by it would be undefined.
  if (divisor == 0) return "0:0";
  return std::to_string(width / divisor) + ":" + std::to_string(height / divisor);
}

void Found::add(const std::string& name, int width, int height, double factor, int usableWidth,
                int usableHeight) {
  Monitor monitor{
      .monitorName = name,
      .foundCount = ++count,
      .monitorWidth = width,
      .monitorHeight = height,
      .adjustedMonitorWidth = width * factor,
      .adjustedMonitorHeight = height * factor,
      .aspectRatio = aspectRatio(width, height),
      .usableWidth = usableWidth > 0 ? usableWidth : width,
      .usableHeight = usableHeight > 0 ? usableHeight : height,
  };
  // The copy has to be made before the next line moves the monitor away.
  if (!first) first = monitor;
  monitors[name] = std::move(monitor);
}

Found readMacDisplays(std::string_view listing) {
  Found found;
  bool inDisplays = false;
  std::optional<size_t> nameIndent;
  std::optional<std::string> current;
  for (std::string_view line : nonEmptyLines(listing)) {
    if (!inDisplays) {
      inDisplays = line.find("  Displays:") != std::string_view::npos;
      continue;
    }
    const size_t indent = indentation(line);
    // The first line after the heading fixes the indentation of names. Each later line at that
    // depth starts a new monitor, and other lines are searched for its resolution. The name is the
    // rest of the line as it stands, with any colon.
    if (!nameIndent || indent == *nameIndent) {
      nameIndent = indent;
      current = std::string(line.substr(indent));
      continue;
    }
    if (!current || line.find("Resolution:") == std::string_view::npos) continue;
    if (auto size = screenSize(line, At::anywhere)) {
      found.add(*current, size->first, size->second, macFactor);
      // Dropping the name keeps a second resolution line from adding the same monitor twice.
      current.reset();
    }
  }
  return found;
}

Found readWindowsMonitorInfo(const std::optional<std::string>& fileText) {
  Found found;
  const std::string text = fileText.value_or("");
  for (std::string_view line : nonEmptyLines(text)) {
    auto match = matchWindowsLine(asciiOnly(line));
    if (!match) continue;
    // Uses the number that add is about to assign: a nameless monitor after two others becomes
    // "Display 3".
    if (blankOnly(match->name)) match->name = "Display " + std::to_string(found.count + 1);
    found.add(match->name, match->size.first, match->size.second, windowsFactor);
  }
  platform::console::print("----------");
  platform::console::print(std::string("monitor_info.txt found: ") + (fileText ? "true" : "false"));
  platform::console::print(std::string("monitor line matched: ") + (found.count > 0 ? "true" : "false"));
  return found;
}

Found fromDisplays(const std::vector<Display>& displays) {
  Found found;
  for (const Display& display : displays) {
    // Displays without a real size are skipped before add, so they use up no number.
    if (display.width <= 0 || display.height <= 0) continue;
    const std::string name =
        blankOnly(display.name) ? "Display " + std::to_string(found.count + 1) : display.name;
    found.add(name, display.width, display.height, windowsFactor, display.usableWidth, display.usableHeight);
  }
  return found;
}

void addDefault(Found& found) {
  found.add("Default", 1920, 1080, 1.0);
}

}  // namespace boot::monitors
