#pragma once
#include "data/sound.h"

// The part of a world actor that the map manager reads: the camera centres
// on its sprite group, and the day and night switch holds and frees it. The
// world's actor class derives from it.
class WorldActor : public SoundActor {
 public:
  // Held by a dialog, a menu, a script, a map change or the day and night
  // switch: the actor takes no step and no switch starts.
  bool stop = false;
};
