/*
 * Maps how a play ended to a fixed word, "stopped" for everything but Finished.
 */
#include "platform/audio.h"

namespace platform {

std::string_view endName(AudioEnd end) {
  return end == AudioEnd::Finished ? "finished" : "stopped";
}

}  // namespace platform
