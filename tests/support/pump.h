#pragma once
#include <functional>

namespace support {

// Runs `step` (one poll of every party) until `done` holds. Loopback delivery
// is nearly immediate, so this ends within a few rounds; the bound of a minute
// of real time only keeps a broken test from hanging. It is that long because a
// whole download under the sanitizers on a loaded machine has taken over ten seconds.
bool pumpUntil(const std::function<bool()>& done, const std::function<void()>& step);

}  // namespace support
