// The world's keys: walking and turning, running, the action key and the
// head buttons it holds, the summon, the tablet and the chat. The listener
// claims only the keys it acts on, so the listeners of what opens later
// (popups, bubbles, the dialog box, keyboards) still get theirs.
#include <string_view>

#include "data/data.h"
#include "scene/world/actor/actor.h"
#include "scene/world/hud/hud.h"
#include "scene/world/hud/hud_input.h"

namespace {

// 1 down, 2 left, 3 up, 4 right by key name; 0 for any other key.
int directionOf(std::string_view key) {
  if (key == "down" || key == "s") return 1;
  if (key == "left" || key == "a") return 2;
  if (key == "up" || key == "w") return 3;
  if (key == "right" || key == "d") return 4;
  return 0;
}

bool isModifier(std::string_view key) {
  return key == "leftControl" || key == "leftCommand";
}

bool isTabletKey(std::string_view key) {
  return key == "m" || key == "t" || key == "e" || key == "escape";
}

bool isRunRelease(std::string_view key) {
  return key == "enter" || key == "space" || key == "leftShift" || key == "numPadEnter";
}

bool surfing(const actor* player) {
  return player != nullptr && player->surfMiniGame;
}

}  // namespace

bool hud::keyEvents(const platform::KeyEvent& event) {
  const Data& d = data();
  const platform::Group* own = group.get();
  if (d.battleNow || d.hotKeysOff || own == nullptr || own->alpha != 1) return false;
  return event.phase == platform::KeyPhase::Down ? keyDownEvent(event) : keyUpEvent(event);
}

bool hud::keyDownEvent(const platform::KeyEvent& event) {
  Data& d = data();
  const std::string& key = event.keyName;
  hud_input::dropStaleBubbles();
  bool acted = pressDirection(directionOf(key));
  acted = startOrTurn(event) || acted;
  actor* player = hud_input::player();
  if (key == "enter" || key == "space") {
    if (!surfing(player)) manageRun("run");
    if (d.surfBoostButton && d.surfBoostButton->press) d.surfBoostButton->press();
    spaceHold = true;
    if (!hud_input::holdHeadButton() && player != nullptr && hud_input::canStep(*player))
      hud_input::pressActionKey(*player);
    return true;
  }
  if (key == "leftShift") {
    if (!surfing(player)) manageRun("run");
    return true;
  }
  if (key == "q" && !d.spawnBlock && player != nullptr && !surfing(player)) {
    if (const auto& summon = hudSlots().summonFollower) summon(false);
    return true;
  }
  return acted;
}

// A held head button takes Left and Right while Space holds it.
bool hud::pressDirection(int direction) {
  if (direction == 0) return false;
  if ((direction == 2 || direction == 4) && spaceHold && hud_input::moveHold(direction == 2 ? -1 : 1))
    return true;
  heldKey(direction) = true;
  data().movement = direction;
  return true;
}

// A direction key starts the step of a free player; a modifier turns a
// standing player to the direction asked and ends the walk.
bool hud::startOrTurn(const platform::KeyEvent& event) {
  Data& d = data();
  actor* player = hud_input::player();
  if (player == nullptr) return false;
  if (!isModifier(event.keyName)) {
    if (!hud_input::canStep(*player) || player->inSwipe || !hud_input::movementIsDirection()) return false;
    hud_input::startStep(*player);
    return true;
  }
  if (player->isMoving || player->inJump) return false;
  if (hud_input::movementIsDirection()) player->turn(d.movement);
  d.movement = Data::movementStop;
  return true;
}

bool& hud::heldKey(int direction) {
  return direction == 1 ? keyDown : direction == 2 ? keyLeft : direction == 3 ? keyUp : keyRight;
}

bool hud::keyUpEvent(const platform::KeyEvent& event) {
  Data& d = data();
  const std::string& key = event.keyName;
  bool acted = false;
  const actor* player = hud_input::player();
  // While surfing, Escape is the surf game's: it asks whether to stop.
  if (isTabletKey(key) && !(key == "escape" && surfing(player))) {
    callTablet();
    acted = true;
  }
  const int direction = directionOf(key);
  if (direction != 0) {
    heldKey(direction) = false;
    acted = true;
  }
  if (key == "c" && !chatOff()) {
    callChatKeyboard();
    acted = true;
  }
  if (const int first = keyDown ? 1 : keyLeft ? 2 : keyUp ? 3 : keyRight ? 4 : 0; first != 0)
    d.movement = first;
  else if (!surfing(player))
    d.movement = Data::movementStop;
  if (isRunRelease(key)) {
    if (!surfing(player)) manageRun("walk");
    if (d.surfBoostButton && d.surfBoostButton->release) d.surfBoostButton->release();
    hud_input::pressHeld();
    acted = true;
  }
  if (key == "q") {
    setSummonButtonAlpha(0.7);
    acted = true;
  }
  return acted;
}
