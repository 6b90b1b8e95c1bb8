#include "module/timeModule.h"

#include "data/data.h"

namespace timeModule {

std::string getDaytime() {
  const double hours = json::getNumber(data().currentTime, "hours");
  return hours >= 20 || hours < 6 ? "night" : "day";
}

void startTime() {}

void stopTime() {}

}  // namespace timeModule
