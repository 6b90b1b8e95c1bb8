/*
 * Holds one replaceable function, created empty on first use, and passes sound names to it while
 * one is installed.
 */
#include "module/sound/sound_service.h"

#include <utility>

namespace sound_service {

namespace {
SoundPlayer& player() {
  static SoundPlayer installed;
  return installed;
}
}  // namespace

void playSound(std::string_view name) {
  if (player()) player()(name);
}

void setSoundPlayer(SoundPlayer next) {
  player() = std::move(next);
}

}  // namespace sound_service
