#pragma once
#include <string>

#include "data/sound.h"

// The part of a world actor that the record and the map manager read: the
// camera centres on its sprite group, the day and night switch holds and
// frees it, and texts name it. The world's actor class derives from it.
class WorldActor : public SoundActor {
 public:
  // The name shown over the actor (another player's, a heal station owner's); "" for none.
  virtual std::string shownName() const { return {}; }

  // Held by a dialog, a menu, a script, a map change or the day and night
  // switch: the actor takes no step and no switch starts.
  bool stop = false;
};
