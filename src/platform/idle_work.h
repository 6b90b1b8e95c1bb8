// Work that runs while the frame loop waits for the next frame, such as network transfers.
#pragma once
#include <chrono>
#include <functional>

#include "platform/listeners.h"

namespace platform {

// It may block for its own events up to the time it is given and returns
// false when it has nothing to wait for.
using IdleWork = std::function<bool(std::chrono::milliseconds most)>;
[[nodiscard]] Subscription addIdleWork(IdleWork work);

// Returns at `deadline`, the idle work running until then; a plain sleep without any.
void idleUntil(std::chrono::steady_clock::time_point deadline);

}  // namespace platform
