// The surf round's lap clock.
#include "scene/world/surf_clock.h"

#include <algorithm>
#include <memory>
#include <string_view>
#include <utility>

#include "module/hooks.h"
#include "module/pixelFont/pixel_font_box.h"
#include "platform/display.h"

namespace surf_clock {
namespace {

// Positions are in the group's own units and grow with scaleN: at a scale of 3, a left of 36 lies
// 108 units from the group's origin.
constexpr double left = 36;
constexpr double width = 360;
constexpr double titleY = 5.5;
constexpr double bestY = 11;
constexpr double lapY = 20.5;
constexpr const char* noBestTime = "-";

// The group is held by a handle and can be gone while the record still exists. shownClock
// therefore tests both before anyone writes to the texts.
struct Clock {
  platform::Handle<platform::Group> group;
  std::unique_ptr<pixel_font_box::TextBox> surfBestTimeTitle;
  std::unique_ptr<pixel_font_box::TextBox> surfBestTimeTxt;
  std::unique_ptr<pixel_font_box::TextBox> surfTimeCount;
};

std::optional<Clock>& clock() {
  static std::optional<Clock> shown;
  return shown;
}

// Shown texts are drawn again from their top left corner, which stays put
// however wide the text grows.
void write(pixel_font_box::TextBox& box, std::string_view text, double y) {
  // The text is set, then drawn, then placed; the position comes last because it applies to the
  // newly drawn text.
  box.setText(text);
  box.drawText();
  box.setPosition(left, y, 0, 0);
}

std::unique_ptr<pixel_font_box::TextBox> line(std::string_view font, std::string_view text, double y,
                                              platform::Group& group) {
  // Created empty and filled through write, so the first text is placed by the same steps as each
  // later one.
  auto box = pixel_font_box::newTextBox(font, "",
                                        {.width = width,
                                         .textAlign = pixel_font_box::Align::Left,
                                         .letterSpacing = -1,
                                         .wordSpacing = 1,
                                         .layer = &group});
  write(*box, text, y);
  return box;
}

// A value that is not an integer, null included, gives "-" instead of a time of zero.
std::string bestTimeText(const Json& surfBestTime) {
  const auto best = json::asInteger(surfBestTime);
  return best ? clockText(Data::getTimeFromTimestamps(*best)) : noBestTime;
}

// The pointer leads into the static record, so it must not be kept across remove or create.
Clock* shownClock() {
  std::optional<Clock>& shown = clock();
  return shown && shown->group ? &*shown : nullptr;
}

}  // namespace

// Minutes and seconds are written as they come, only the milliseconds are padded: 1, "05" and "7"
// give "1 : 05 . 007". The min keeps the unsigned subtraction from wrapping if there are ever more
// than three digits.
std::string clockText(const TimeParts& parts) {
  // The splitter leaves laps under a second short of digits: 5 ms reads 005, not 5.
  const std::string millis =
      std::string(3 - std::min<size_t>(parts.milliseconds.size(), 3), '0') + parts.milliseconds;
  return std::to_string(parts.minutes) + " : " + parts.seconds + " . " + millis;
}

void create(const Json& surfBestTime) {
  if (isShown()) return;
  platform::Group* own = platform::newGroup(nullptr);
  own->xScale = own->yScale = data().scaleN;
  // If a record whose group has vanished is still there, this assignment replaces it together with
  // its old texts.
  clock() = Clock{
      .group = own,
      .surfBestTimeTitle = line("font_4normal_outlined", "HIGHSCORE:", titleY, *own),
      .surfBestTimeTxt = line("font_5battle", bestTimeText(surfBestTime), bestY, *own),
      .surfTimeCount = line("font_7battle", clockText({.seconds = "00", .milliseconds = "000"}), lapY, *own),
  };
}

bool isShown() {
  return shownClock() != nullptr;
}

// Does nothing while no clock stands, so a late time update needs no check by the caller.
void showLapTime(long long startTime, long long currentTime) {
  if (Clock* shown = shownClock())
    write(*shown->surfTimeCount, clockText(Data::getTimeFromTimestamps(startTime, currentTime)), lapY);
}

void showBestTime(long long bestTime) {
  if (Clock* shown = shownClock())
    write(*shown->surfBestTimeTxt, clockText(Data::getTimeFromTimestamps(bestTime)), bestY);
}

std::optional<std::string> lapText() {
  const Clock* shown = shownClock();
  // The string is copied into the result, so the caller may keep it after the clock is gone.
  return shown ? std::optional(shown->surfTimeCount->text) : std::nullopt;
}

std::optional<std::string> bestText() {
  const Clock* shown = shownClock();
  return shown ? std::optional(shown->surfBestTimeTxt->text) : std::nullopt;
}

void remove() {
  // Taken out first: the texts go before their group.
  std::optional<Clock> gone = std::exchange(clock(), std::nullopt);
  if (!gone) return;
  gone->surfTimeCount.reset();
  gone->surfBestTimeTxt.reset();
  gone->surfBestTimeTitle.reset();
  // The handle is asked again because the group may already have been removed from elsewhere.
  if (platform::Group* own = gone->group.get()) own->removeSelf();
}

// Lets surf_game::endSurfGame take the clock down through the slot, without including this module.
void load() {
  hooks::slots().world.removeSurfClock = remove;
}

}  // namespace surf_clock
