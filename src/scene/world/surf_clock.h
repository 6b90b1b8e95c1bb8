#pragma once
// The surf round's lap clock at the top left of the screen: the "HIGHSCORE:"
// title, the best lap below it and the running lap below that. It stands
// from the round's start until the surf game ends or the link is reset.
#include <optional>
#include <string>

#include "data/data.h"
#include "platform/json.h"

namespace surf_clock {

// A span in milliseconds as the clock writes it: minutes, " : ", seconds,
// " . " and three digits of milliseconds.
std::string clockText(const TimeParts& parts);
// Puts the clock up with the best lap in milliseconds (none or not a
// number: "-") and the lap at "0 : 00 . 000". Nothing while one stands.
void create(const Json& surfBestTime);
bool isShown();
// The running lap from the round's start to now (milliseconds).
void showLapTime(long long startTime, long long currentTime);
// A new best lap (milliseconds).
void showBestTime(long long bestTime);
// The texts on screen, or nothing while the clock is down.
std::optional<std::string> lapText();
std::optional<std::string> bestText();
// Takes the clock down; nothing when none stands.
void remove();
// Fills the session's slot that takes the clock down.
void load();

}  // namespace surf_clock
