/*
 * Turns the argument list into either a filled Options value or one error message. parseOptions
 * walks the list once from left to right, and the helpers check numbers, ports, renderer names and
 * host:port pairs before a value is stored. The first argument that does not fit ends the parse
 * and drops what was read so far. A repeated option overwrites its earlier value, and --help only
 * sets a flag, so the arguments after it are still checked.
 */
#include "app/options.h"

#include <charconv>

#include "app/open_screen.h"

namespace {

// Accepts decimal text only when all of it is a number. A minus sign passes, so callers check the
// range themselves; a leading space or plus, or a value too large for long long, gives nothing.
std::optional<long long> toNumber(const std::string& text) {
  long long value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first character it cannot use: "12x" yields 12 with end at the x, and
  // comparing end with the end of the text rejects it.
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

// Takes long long so the range is checked before callers narrow to int; 4294967297 could otherwise
// wrap round to port 1.
bool validPort(long long port) {
  return port > 0 && port <= 65535;
}

// Names match exactly, case included. An unknown name gives nothing rather than Auto, so the
// caller can report it.
std::optional<platform::RendererChoice> rendererNamed(const std::string& name) {
  using platform::RendererChoice;
  if (name == "auto") return RendererChoice::Auto;
  if (name == "software") return RendererChoice::Software;
  if (name == "opengl") return RendererChoice::OpenGL;
  return std::nullopt;
}

bool parseHostPort(const std::string& text, Options& options) {
  // Splitting at the last colon lets the host contain colons itself: "::1:7000" gives host "::1"
  // and port 7000. A colon at position 0 would mean an empty host.
  const auto colon = text.rfind(':');
  if (colon == std::string::npos || colon == 0) return false;
  auto port = toNumber(text.substr(colon + 1));
  if (!port || !validPort(*port)) return false;
  // Both fields are written only once the port has passed, so a false return leaves options as
  // they were.
  options.gatewayHost = text.substr(0, colon);
  options.gatewayPort = static_cast<int>(*port);
  return true;
}

}  // namespace

// The pieces join into one string literal, which the caller must not free. The screen names here
// are written by hand, while parseOptions asks open_screen::knows, so a change to the accepted
// names needs an edit here too.
const char* usageText() {
  return "usage: vexmora [options]\n"
         "  --headless               run without a window\n"
         "  --renderer auto|software|opengl  draw accelerated where possible, in software, or with OpenGL\n"
         "  --documents DIR          keep the player's files in DIR\n"
         "  --resources DIR          read the client's resources from DIR\n"
         "  --frames N               run N frames, then exit\n"
         "  --port-base P            use local test servers from port P on loopback\n"
         "  --gateway HOST:PORT      connect to this gateway\n"
         "  --ca-file PATH           trust this certificate for downloads\n"
         "  --screenshot-after N PATH  save frame N as a PNG at PATH and exit\n"
         "  --steady-link S          a game link lost within S seconds failed straight back (30)\n"
         "  --report-heap            say the heap in use a second after each reconnect\n"
         "  --open-screen NAME       open a screen once in the world: evo, evo:growth, evo:attack,\n"
         "                           storage-panel, evo-trade, evo-breed, starter, offer:Free,\n"
         "                           offer:Roduv, offer:D-Aroz, offer:trade, fertility,\n"
         "                           item-info:<id>, grant:<id>, grant-evo:<species>, pedia,\n"
         "                           pedia:research, id, new-player, rename, rename:paid, face,\n"
         "                           solarium, language, bag, bag:trade, shop:<storeId>,\n"
         "                           exchange:<index>, storage, unlearn, evolution:<unique id>,\n"
         "                           wardrobe, wardrobe:trade, clothing-shop:<storeId>,\n"
         "                           hairdresser:<storeId>,\n"
         "                           craft, buy:Roduv:<price>, buy:D-Aroz:<price>,\n"
         "                           buy:D-Ivuz:<price>, buy:trade,\n"
         "                           tablet, exit, trade-lock, rescue, cost-toast,\n"
         "                           news, trade, trade:slot-menu, trade:own-slot-menu,\n"
         "                           trade:partner-slot-menu, trade:bag, spectate, catch,\n"
         "                           contacts, contacts:sent, contacts:received, surf-rank,\n"
         "                           surf-rank:other, map, map:other,\n"
         "                           preview:<attack id>, duel, trade:final, trade:gift,\n"
         "                           trade:received, trade:empty, trade:progress, trade:done,\n"
         "                           trade:chat, jobs, jobs:daily, jobs:side,\n"
         "                           league, league:top, report,\n"
         "                           report:entry, report:final, report:sent, settings, secure,\n"
         "                           redeem, monitors, credits\n"
         "  --help                   show this text\n";
}

ParsedOptions parseOptions(const std::vector<std::string>& args) {
  Options options;
  auto fail = [](std::string message) { return ParsedOptions{std::nullopt, std::move(message)}; };
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Looks ahead from the current i, giving null past the end of the list. It captures i by
    // reference, so a branch must read its values before it advances i.
    auto value = [&](size_t ahead) -> const std::string* {
      return i + ahead < args.size() ? &args[i + ahead] : nullptr;
    };
    if (arg == "--headless") {
      options.headless = true;
    } else if (arg == "--renderer") {
      const auto choice = value(1) ? rendererNamed(*value(1)) : std::nullopt;
      if (!choice) return fail("--renderer needs auto, software or opengl");
      options.renderer = *choice;
      // Steps over the consumed value; otherwise the next pass would treat "software" as an
      // unknown option.
      ++i;
    } else if (arg == "--report-heap") {
      options.reportHeap = true;
    } else if (arg == "--help") {
      options.help = true;
    } else if (arg == "--documents" || arg == "--resources" || arg == "--ca-file") {
      const std::string* dir = value(1);
      // Empty text is refused because an empty documents or resources field already means the
      // default folder.
      if (dir == nullptr || dir->empty()) return fail(arg + " needs a value");
      (arg == "--documents"   ? options.documents
       : arg == "--resources" ? options.resources
                              : options.caFile) = *dir;
      ++i;
    } else if (arg == "--frames") {
      auto n = value(1) ? toNumber(*value(1)) : std::nullopt;
      // Zero is allowed, but negatives are not, since -1 in Options means run until quit.
      if (!n || *n < 0) return fail("--frames needs a number of frames");
      options.frames = *n;
      ++i;
    } else if (arg == "--port-base") {
      auto p = value(1) ? toNumber(*value(1)) : std::nullopt;
      // Settings::applyPortBase uses ports up to base + 5, so 65530 is the highest base accepted:
      // 65531 + 5 is 65536. Checking the base first also keeps the addition from overflowing.
      if (!p || !validPort(*p) || !validPort(*p + 5)) return fail("--port-base needs a port");
      options.portBase = static_cast<int>(*p);
      ++i;
    } else if (arg == "--gateway") {
      if (value(1) == nullptr || !parseHostPort(*value(1), options)) return fail("--gateway needs HOST:PORT");
      ++i;
    } else if (arg == "--steady-link") {
      auto seconds = value(1) ? toNumber(*value(1)) : std::nullopt;
      // The upper bound also keeps the cast to int below from losing anything.
      if (!seconds || *seconds < 1 || *seconds > 3600) return fail("--steady-link needs 1 to 3600 seconds");
      options.steadyLinkSeconds = static_cast<int>(*seconds);
      ++i;
    } else if (arg == "--open-screen") {
      if (value(1) == nullptr || !open_screen::knows(*value(1)))
        return fail("--open-screen needs one of: " + open_screen::names());
      options.openScreen = *value(1);
      ++i;
    } else if (arg == "--screenshot-after") {
      auto n = value(1) ? toNumber(*value(1)) : std::nullopt;
      // This option takes two values, so both must be present before either is stored, and i then
      // moves on by two.
      if (!n || *n < 0 || value(2) == nullptr || value(2)->empty())
        return fail("--screenshot-after needs a frame number and a path");
      options.screenshotFrame = *n;
      options.screenshotPath = *value(2);
      i += 2;
    } else {
      return fail("unknown option: " + arg);
    }
  }
  return {options, {}};
}
