#pragma once
#include <functional>
#include <string>

// Day and night by the server's clock.
namespace timeModule {

// "night" from hour 20 to hour 5 of the server time, "day" otherwise.
std::string getDaytime();

// The tablet pauses and resumes the world clock through these; the world's
// day and night follow the server's clock only, so they have nothing to do.
void startTime();
void stopTime();

// The player sleeps: the black cover fades in, stays a second and fades out
// again (unless a script holds it on), then `onDone`. Without a map manager
// `onDone` runs at once.
void sleep(std::function<void()> onDone);

}  // namespace timeModule
