// The slots the battle screen leaves to the modules still to come.
#include "scene/battle/battle_slots.h"

namespace battle_slots {

Slots& slots() {
  static Slots instance;
  return instance;
}

void resetSlots() {
  slots() = Slots{};
}

}  // namespace battle_slots
