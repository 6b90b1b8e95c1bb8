#pragma once
#include <string>

// Day and night by the server's clock.
namespace timeModule {

// "night" from hour 20 to hour 5 of the server time, "day" otherwise.
std::string getDaytime();

// The tablet pauses and resumes the world clock through these; the world's
// day and night follow the server's clock only, so they have nothing to do.
void startTime();
void stopTime();

}  // namespace timeModule
