// The player's state, step and action key as the world's input reads them,
// and the head button held over the active interaction.
#include "scene/world/hud/hud_input.h"

#include "data/data.h"
#include "scene/world/actor/actor.h"
#include "scene/world/actor/actor_registry.h"
#include "scene/world/actor/interactionBubbles.h"
#include "scene/world/hud/hud_slots.h"
#include "scene/world/map/checker_action.h"

namespace hud_input {
namespace {

actor* active() {
  // Gives null both when no interaction is active and when the active one is not an actor, so
  // callers test for just one result.
  return dynamic_cast<actor*>(data().activeInteraction.get());
}

::headButtons* held(actor& carrier) {
  // The index can outlive the buttons it was taken from, so a missing, negative or too large one
  // counts as nothing held: with 2 buttons, index 2 gives null.
  if (!carrier.onHold || *carrier.onHold < 0) return nullptr;
  const auto at = static_cast<size_t>(*carrier.onHold);
  return at < carrier.headButtons.size() ? carrier.headButtons[at].get() : nullptr;
}

}  // namespace

actor* player() {
  return actor_registry::player();
}

bool canStep(const actor& player) {
  return !player.isMoving && !player.stop && !player.inJump;
}

bool movementIsDirection() {
  const int movement = data().movement;
  return movement >= 1 && movement <= 4;
}

void startStep(actor& player) {
  player.playerMovement();
}

void turnTo(actor& player, int direction) {
  const platform::Sprite* body = player.body.get();
  // Sequence "7" is the seated pose. The request ends here even when the seat slot is empty, so
  // the plain turn below is never applied to a seated player.
  if (body != nullptr && body->sequence() == "7") {
    if (const auto& check = hudSlots().checkForSit) check(player, direction);
    return;
  }
  player.turn(direction);
}

bool pressActionKey(const actor& player) {
  return checker::checkAction(player.x, player.y, player.direction);
}

void dropStaleBubbles() {
  Data& d = data();
  actor* carrier = active();
  if (carrier == nullptr || !d.removeActiveInterActionOnMove) return;
  if (carrier->interactionShown) interactionBubbles::removeInteractionBubbles(*carrier);
  // Lowered so that the next key press leaves newer bubbles alone until the flag is raised again.
  d.removeActiveInterActionOnMove = false;
}

bool holdHeadButton() {
  actor* carrier = active();
  if (carrier == nullptr || carrier->headButtons.empty()) return false;
  size_t chosen = 0;
  for (size_t at = 0; at < carrier->headButtons.size(); ++at)
    if (carrier->headButtons[at]->type == "onAbility") {
      chosen = at;
      break;
    }
  carrier->headButtons[chosen]->changeButtonState("hold");
  carrier->onHold = static_cast<int>(chosen);
  return true;
}

bool moveHold(int step) {
  actor* carrier = active();
  if (carrier == nullptr || held(*carrier) == nullptr) return false;
  // The target is checked before either button changes, so a refused move leaves the hold as it
  // was. With 3 buttons and index 2 held, +1 gives 3 and is refused; hud::pressDirection then
  // treats the key as walking.
  const int next = *carrier->onHold + step;
  if (next < 0 || static_cast<size_t>(next) >= carrier->headButtons.size()) return false;
  held(*carrier)->changeButtonState("basic");
  carrier->onHold = next;
  held(*carrier)->changeButtonState("hold");
  return true;
}

bool pressHeld() {
  actor* carrier = active();
  ::headButtons* button = carrier != nullptr ? held(*carrier) : nullptr;
  if (button == nullptr) return false;
  // The look and the hold are settled first, because the button list may be gone once the press
  // has run.
  button->changeButtonState("basic");
  carrier->onHold.reset();
  // The press removes the bubbles, and with them the button: call a copy.
  const auto press = button->onTouch;
  if (press) press(platform::TouchEvent{.phase = platform::TouchPhase::Ended});
  return true;
}

void releaseHold() {
  actor* carrier = active();
  if (carrier == nullptr) return;
  if (::headButtons* button = held(*carrier)) button->changeButtonState("basic");
  // Reset even when the index matched no button, so a stale index does not survive.
  carrier->onHold.reset();
}

}  // namespace hud_input
