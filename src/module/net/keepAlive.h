#pragma once
#include <string>
#include <string_view>

#include "platform/json.h"

// The client's one-second tick: the handler of the server's answer to the
// keep-alive request. It keeps the server time, blinks the clocks, switches
// day and night and advances the countdowns that open screens register.
namespace keepAlive {

// One full tick per answer.
void tick(Json& message);

// "night" for the hours 20 to 23 and 0 to 5, "day" for 6 to 19.
std::string_view dayTimeOfHour(long long hour);

// A heal station's label: the minutes, ":" and two-digit seconds left of
// runTime since startTime at `now` (all in seconds), never below 0:00.
std::string healStationLabel(double startTime, double runTime, double now);

// The waiting text one dot longer; twelve dots in a row drop back to one.
std::string nextWaitingText(std::string_view text);

}  // namespace keepAlive
