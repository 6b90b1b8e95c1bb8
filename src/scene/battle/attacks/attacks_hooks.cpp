// The attack modules behind the battle screen's slots.
#include "scene/battle/attacks/attacks.h"
#include "scene/battle/attacks/attacks_animations.h"
#include "scene/battle/attacks/attacks_animations_special.h"
#include "scene/battle/battle_screen.h"
#include "scene/battle/battle_slots.h"

namespace attacks {

// Fills the battle screen's attack slots. Its setUp replaces the attack and animation fields
// whole, resetting members it doesn't name, but changes only the group in the special animations'
// fields. It stores the view's address, so the view must live until the remove slot clears that
// pointer.
void install() {
  battle_slots::Attacks& slots = battle_slots::slots().attacks;
  slots.setUp = [](const battle_screen::Layers& layers, DuelView& view) {
    fields() = {.environmentGroup = layers.environmentGroup, .duelView = &view};
    attacks_animations_special::fields().environmentGroup = layers.environmentGroup;
    attacks_animations::fields() = {.atkSpriteGroupBack = layers.atkSpriteGroupBack,
                                    .atkSpriteGroupFront = layers.atkSpriteGroupFront};
  };
  slots.evoSprite = useEvoSprite;
  slots.clearEnvironment = [] { clearEnvironment(); };
  slots.stop = stop;
  slots.remove = [] {
    remove();
    fields().duelView = nullptr;
  };
}

}  // namespace attacks
