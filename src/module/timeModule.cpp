/*
 * Tells day from night by the stored server hours, and plays sleep as two chained fades of the
 * map's black cover.
 */
#include "module/timeModule.h"

#include <memory>
#include <utility>

#include "data/data.h"
#include "platform/transition.h"
#include "scene/world/map/map_manager.h"

namespace timeModule {

std::string getDaytime() {
  const double hours = json::getNumber(data().currentTime, "hours");
  return hours >= 20 || hours < 6 ? "night" : "day";
}

void startTime() {}

void stopTime() {}

void sleep(std::function<void()> onDone) {
  constexpr double fadeMs = 500;
  constexpr double holdMs = 1000;
  const std::shared_ptr<map_manager> manager = data().mapManager;
  platform::Rect* cover = manager ? manager->blackFront.get() : nullptr;
  if (cover == nullptr) {
    if (onDone) onDone();
    return;
  }
  cover->toFront();
  // The cover's own transitions: when it goes, the sleep ends with it.
  auto wake = [cover, onDone = std::move(onDone)] {
    // Looked up again because the fade took half a second and a script may have taken control
    // meanwhile. In that case the cover stays black, but onDone still comes about 2000 ms after
    // the start (500 + 1000 + 500).
    const std::shared_ptr<map_manager> now = data().mapManager;
    const double alpha = now && now->eventControlled ? 1 : 0;
    platform::transition::to(cover, {.time = fadeMs, .delay = holdMs, .alpha = alpha, .onComplete = onDone});
  };
  platform::transition::to(cover, {.time = fadeMs, .alpha = 1, .onComplete = std::move(wake)});
}

}  // namespace timeModule
