/*
 * Alternates between testing the condition and running one step; a condition that already holds
 * runs no step, and a timeout gives false.
 */
#include "support/pump.h"

#include <chrono>
#include <thread>

namespace support {

bool pumpUntil(const std::function<bool()>& done, const std::function<void()>& step) {
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!done()) {
    if (std::chrono::steady_clock::now() > limit) return false;
    step();
    std::this_thread::yield();
  }
  return true;
}

}  // namespace support
