// The status panel's effect icons: one per state of the shown evo, its
// side's field and the environment it began, with duration lines and
// charge dots, laid in a row under the panel.
#include <algorithm>
#include <set>
#include <string>

#include "data/data.h"
#include "module/hooks.h"
#include "platform/console.h"
#include "platform/files.h"
#include "scene/battle/battle_slots.h"
#include "scene/battle/duel_view.h"
#include "scene/battle/stats/stats.h"
#include "scene/battle/stats/stats_layout.h"

namespace {

using namespace stats_layout;

constexpr platform::Color lineRed{1, 0, 0, 1};
constexpr platform::Color lineGreen{0, 1, 0, 1};
constexpr platform::Color dotColor{1, 0.87, 0.09, 1};
// With iconSide 7 this is 3 + 1 = 4 dots, at -3.5, -1.5, 0.5 and 2.5, which all fit beside the
// picture.
constexpr int maxDots = static_cast<int>(iconSide / 2) + 1;  // dots 2 apart down the picture's side
// The line begins at -1 and is 9 wide, so it reaches one unit past the picture on both sides.
constexpr double lineWidth = iconSide + 2;
constexpr double iconTop = -iconSide / 2;

// Gives null for a missing key and for a value that is no object, so callers can go through
// items() after one null check.
const Json* member(const Json& record, std::string_view key) {
  const Json* found = json::find(record, key);
  return found != nullptr && found->is_object() ? found : nullptr;
}

std::optional<double> numberIn(const Json& state, std::string_view key) {
  const Json* value = json::find(state, key);
  return value != nullptr ? json::asNumber(*value) : std::nullopt;
}

// The picture of a state: named by its `stat` (boosts), else by its key.
// Nothing, with one console line per name, for a name that is no plain
// name or has no picture.
std::optional<std::string> iconPath(const std::string& key, const Json& state) {
  const std::string name = json::getString(state, "stat", key);
  const std::string folder = std::string(imageFolder) + "icons";
  const auto path = platform::files::join(folder, name + ".png", platform::NameKind::single);
  if (path && platform::files::isFile(platform::files::folder(platform::Folder::resource) / *path))
    return path->generic_string();
  // Static, so the names are shared by both panels and a missing picture is told once per run of
  // the program, not at each refresh.
  static std::set<std::string> told;
  if (told.insert(name).second) platform::console::print("stats: no effect icon for \"" + name + "\"");
  return std::nullopt;
}

// Environment states the side began (a heat wave's initiator), by key.
std::vector<std::pair<std::string, const Json*>> begunEnvironment(const Json& duel, const Json& user) {
  // The pointers lead into `duel`, so the list may only be used while that record stays unchanged.
  std::vector<std::pair<std::string, const Json*>> found;
  const Json* environment = member(duel, "environment");
  const auto index = numberIn(user, "index");
  // Without this check a side with no index would match a wave with no initiator number, because
  // two empty optionals compare equal.
  if (environment == nullptr || !index) return found;
  for (const auto& [key, state] : environment->items()) {
    const Json* wave = member(state, "heatwave");
    if (wave != nullptr && numberIn(*wave, "initator") == index) found.emplace_back(key, &state);
  }
  return found;
}

}  // namespace

// Works in two passes: `follow` updates or adds an icon for each state and notes its key, then
// icons whose key was not noted are removed. Icons are matched by key alone, so a key found in two
// maps shares one icon, which takes its values from the later map.
void stats::refreshIcons(const Json& shown, const Json& side) {
  if (!group) return;
  std::set<std::string> standing;
  const auto follow = [&](const std::string& key, const Json& state) {
    standing.insert(key);
    const auto icon = std::ranges::find(boostEffectIcons, key, &EffectIcon::type);
    if (icon != boostEffectIcons.end())
      updateIcon(*icon, state);
    else
      addIcon(key, state);
  };
  for (const Json* map : {member(shown, "effect"), member(shown, "boost"), member(side, "field")})
    if (map != nullptr)
      for (const auto& [key, state] : map->items()) follow(key, state);
  // Kept while their environment entry stands, not only while a map of the side names them.
  if (duelView != nullptr)
    for (const auto& [key, state] : begunEnvironment(duelView->duel, side)) follow(key, *state);
  // The search starts afresh after each removal, because removeIcon erases from the vector and
  // makes `gone` invalid.
  for (;;) {
    const auto gone = std::ranges::find_if(
        boostEffectIcons, [&](const EffectIcon& icon) { return !standing.contains(icon.type); });
    if (gone == boostEffectIcons.end()) break;
    // Copied, since the icon that holds the name is destroyed by removeIcon and the name is still
    // needed below.
    const std::string key = gone->type;
    removeIcon(static_cast<size_t>(gone - boostEffectIcons.begin()));
    // Only the own panel of someone playing reports the end of the trap; a spectator's panel
    // leaves the commands alone.
    if (key == "trapped" && trainer == "player" && !data().spectator)
      hooks::callSlot(battle_slots::slots().commands.checkTrapped, "off");
    // Fog leaving either panel refills the foe's panel, if there is one.
    if (key == "fog")
      if (stats* foe = last("enemy")) foe->directFill();
  }
}

// A state without a picture still gets a holder and a place in the row, so its duration line and
// dots can show.
void stats::addIcon(const std::string& key, const Json& state) {
  platform::Group* holder = platform::newGroup(group.get());
  EffectIcon icon{.type = key, .holder = holder};
  if (const auto path = iconPath(key, state)) {
    platform::Image* picture = platform::newImageRect(holder, *path, iconSide, iconSide);
    // The picture runs to the right from the holder's x, which layoutIcons treats as the icon's
    // left edge.
    picture->anchorX = 0;
    icon.picture = picture;
  }
  boostEffectIcons.push_back(std::move(icon));
  // Updates the element inside the vector, as the local icon has been moved from.
  updateIcon(boostEffectIcons.back(), state);
  layoutIcons();
}

// The first duration seen counts as the full line. If that was 4 and the state now has 3, the line
// is 9 x 0.75 = 6.75 wide; a later duration above the first stays at full width. A state without a
// duration leaves the line as it is.
void stats::updateIcon(EffectIcon& icon, const Json& state) {
  if (const auto duration = numberIn(state, "duration")) {
    if (!icon.durationBar) {
      // Also for a state that shows a duration only after its icon was made.
      platform::Rect* line = platform::newRect(icon.holder.get(), -1, iconTop - 1, lineWidth, 1);
      line->anchorX = line->anchorY = 0;
      const auto power = numberIn(state, "power");
      // The colour is chosen once, when the line is made; a later change of `power` does not
      // recolour it.
      const bool harmful = icon.type == "trapped" || icon.type == "sweetscent" || (power && *power < 0);
      line->fill = harmful ? lineRed : lineGreen;
      icon.durationBar = line;
      icon.fullDuration = *duration;
    }
    // A first duration of 0 gives a full line instead of a division by zero.
    const double share = icon.fullDuration > 0 ? *duration / icon.fullDuration : 1;
    icon.durationBar->width = lineWidth * std::clamp(share, 0.0, 1.0);
  }
  setDots(icon, state);
}

// `charges` goes before `uses`; with neither, the dots already there stay.
void stats::setDots(EffectIcon& icon, const Json& state) {
  auto count = numberIn(state, "charges");
  if (!count) count = numberIn(state, "uses");
  if (!count) return;
  // Clamped before the cast, since a double outside the range of int has no defined conversion.
  // Fractions are cut off: 2.7 gives 2 dots.
  const int wanted = static_cast<int>(std::clamp(*count, 0.0, static_cast<double>(maxDots)));
  // Dots go from the end of the list, so the lowest goes first and the rest need not move.
  while (static_cast<int>(icon.dots.size()) > wanted) {
    if (platform::Rect* dot = icon.dots.back().get()) dot->removeSelf();
    icon.dots.pop_back();
  }
  while (static_cast<int>(icon.dots.size()) < wanted) {
    // The place follows from the number of dots already there, so a new dot always continues the
    // column downwards.
    const double y = iconTop + 2 * static_cast<double>(icon.dots.size());
    platform::Rect* dot = platform::newRect(icon.holder.get(), -1, y, 1, 1);
    dot->anchorX = dot->anchorY = 0;
    dot->fill = dotColor;
    icon.dots.emplace_back(dot);
  }
}

// Removing the holder takes the picture, line and dots inside it along; the icons after it then
// close the gap. `at` must be a valid index.
void stats::removeIcon(size_t at) {
  if (platform::Group* holder = boostEffectIcons[at].holder.get()) holder->removeSelf();
  boostEffectIcons.erase(boostEffectIcons.begin() + static_cast<std::ptrdiff_t>(at));
  layoutIcons();
}

void stats::layoutIcons() {
  const bool own = trainer == "player";
  // The own row starts at the right and runs left, with left edges at 31, 20, 9; the foe's starts
  // at -36 and runs right in the same steps of 11.
  double x = own ? panelWidth / 2 - 2 - iconSide : -panelWidth / 2 + iconGap;
  for (EffectIcon& icon : boostEffectIcons) {
    if (platform::Group* holder = icon.holder.get()) {
      holder->x = x;
      holder->y = iconRowY();
    }
    x += own ? -(iconSide + iconGap) : iconSide + iconGap;
  }
}

double stats::iconRowY() const {
  const Side& side = sideOf(trainer);
  double top = side.height / 2 + 3;
  if (wildFoe()) top = catchTop + (showPro ? 2 : 1) * catchRowStep + 3;
  return top + iconSide / 2;
}
