/*
 * Advances the client's clocks by one step for each keep-alive answer. tick stores the server time
 * first and then runs the day and night rule, the waiting dots and the countdown callbacks, so
 * what reads data().currentTime sees the new value. The callbacks are optional slots in data() and
 * hooks::slots(); an empty one is skipped. The three text and hour functions at the end work on
 * their arguments alone.
 */
#include "module/net/keepAlive.h"

#include <cmath>
#include <functional>

#include "data/data.h"
#include "module/hooks.h"

namespace keepAlive {
namespace {

constexpr std::string_view twelveDots = "............";
constexpr double waitingRevealSpeed = 0.01;  // frames per letter: the dot shows at once

// Copied before the call, since a ticker may clear its own slot.
void run(const std::function<void()>& slot) {
  if (const auto ticker = slot) ticker();
}

// Asks for a change only between "day" and "night", so any other dayTime is left alone. The hour
// is rounded down, 19.9 counting as 19 and thus day; an unreadable hour changes nothing.
void dayNightRule(const Json& currentTime) {
  const Json* hour = json::find(currentTime, "h");
  const auto number = hour ? json::asNumber(*hour) : std::nullopt;
  const auto h = number ? json::toInteger(std::floor(*number)) : std::nullopt;
  if (!h) return;
  Data& d = data();
  const std::string_view wanted = dayTimeOfHour(*h);
  const bool switches =
      (wanted == "night" && d.dayTime == "day") || (wanted == "day" && d.dayTime == "night");
  const hooks::Tick& tick = hooks::slots().tick;
  // A change already running must finish first, and without a map manager the request waits for a
  // later tick, since dayTime is not touched here.
  if (!switches || d.inDayNightChange || !tick.hasMapManager || !tick.hasMapManager()) return;
  if (tick.checkForDayNightChange) tick.checkForDayNightChange(std::string(wanted));
}

void growWaitingDots() {
  const Data& d = data();
  const auto& find = hooks::slots().tick.waitingBubble;
  if (!d.waitDuelActorId || !find) return;
  hooks::WaitingBubble* bubble = find(*d.waitDuelActorId);
  // While letters are still appearing the tick is skipped, so the text is not replaced halfway.
  if (bubble == nullptr || !bubble->revealFinished()) return;
  // The speed is backed up before it is overwritten.
  bubble->backupSpeed();
  bubble->setSpeed(waitingRevealSpeed);
  bubble->pauseButton();
  bubble->setText(nextWaitingText(bubble->text()));
}

void redrawHealStations() {
  const auto& stations = hooks::slots().tick.healStations;
  if (!stations) return;
  // Uses the stored time, so an answer without a time redraws the labels unchanged.
  const double now = json::getNumber(data().currentTime, "timestamp");
  for (const hooks::HealStationClock& station : stations())
    if (station.setLabel) station.setLabel(healStationLabel(station.startTime, station.runTime, now));
}

}  // namespace

void tick(Json& message) {
  Data& d = data();
  d.secSwitch = !d.secSwitch;
  run(d.checkIfUserIsAFK);
  // Without a time the previous one stays, and the callbacks below still run.
  if (const Json* time = json::find(message, "currentTime"); time != nullptr && time->is_object()) {
    d.currentTime = *time;
    dayNightRule(d.currentTime);
  }
  const hooks::Tick& slots = hooks::slots().tick;
  run(slots.updateTabletTime);
  run(slots.updateBanTimeLeft);
  growWaitingDots();
  if (d.lastBagTab == "egg") run(slots.updateEggTimers);
  run(d.monDetailXpIconTime);
  for (const auto& boost : d.monBoxXpBoost) run(boost);
  run(d.dailyJobsResetTimerFunction);
  run(d.weeklyRankResetTimerFunction);
  redrawHealStations();
}

std::string_view dayTimeOfHour(long long hour) {
  return hour >= 20 || hour <= 5 ? "night" : "day";
}

std::string healStationLabel(double startTime, double runTime, double now) {
  // Started at 1000 with 300 to run, at 1125.4 there are 174.6 left, cut to 174 and shown as
  // "2:54". At 1400 the difference is -100, raised to 0 and shown as "0:00".
  const long long left = json::toInteger(std::max(0.0, std::floor(runTime - (now - startTime)))).value_or(0);
  const long long minutes = left / 60;
  const long long seconds = left % 60;
  return std::to_string(minutes) + ":" + (seconds < 10 ? "0" : "") + std::to_string(seconds);
}

std::string nextWaitingText(std::string_view text) {
  const size_t run = text.find(twelveDots);
  // Eleven dots grow to twelve here; the next call finds the full run and puts a single dot in its
  // place, leaving the text around it.
  if (run == std::string_view::npos) return std::string(text) + ".";
  std::string shorter(text);
  shorter.replace(run, twelveDots.size(), ".");
  return shorter;
}

}  // namespace keepAlive
