#pragma once
#include <memory>

#include "platform/audio.h"

namespace platform::sdl {

// The sound device through SDL2_mixer (the mixing is ours, on numbered
// channels). When no device opens: the null backend, and one console line
// saying so.
std::unique_ptr<Audio> createAudio();

}  // namespace platform::sdl
