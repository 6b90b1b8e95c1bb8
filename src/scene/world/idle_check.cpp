// The idle check with its touch catcher and key listener.
#include "scene/world/idle_check.h"

#include <cmath>

#include "data/data.h"
#include "module/net/client.h"
#include "module/net/push_actors.h"
#include "module/net/socket_manager.h"
#include "platform/display.h"
#include "platform/runtime.h"
#include "scene/world/actor/actor.h"
#include "scene/world/actor/actor_registry.h"

namespace idle_check {
namespace {

platform::Subscription& keyListener() {
  static platform::Subscription listener;
  return listener;
}

double nowSeconds() {
  return platform::runtime().clock().now() / 1000;
}

// The game link while it can still send.
socket_manager* openLink() {
  const auto& link = client::socket();
  return link && !link->closed() ? link.get() : nullptr;
}

// Setting `isAfk` sends this once per absence: the next check finds it set and weighs the logout
// limit instead.
void markAway(socket_manager& link, actor& player) {
  link.send({{"action", "userAfk"}, {"space", "user"}});
  player.isAfk = true;
  push_actors::use(actorSlots().afk, "the away face", player);
}

// `forcedDisconnect` is up only while `remove` runs, so what runs inside that call can tell this
// logout from another disconnect.
void logOut(socket_manager& link) {
  Data& d = data();
  d.forcedDisconnect = true;
  link.remove();
  d.forcedDisconnect = false;
}

// Input from a player who is not away stops at the early return, so ordinary play sends no reset.
// With the link closed the away mark stays until a later input.
void resetAway() {
  socket_manager* link = openLink();
  actor* player = actor_registry::player();
  if (link == nullptr || player == nullptr || !player->isAfk) return;
  link->send({{"action", "userResetAfk"}, {"space", "user"}});
  player->isAfk = false;
  push_actors::use(actorSlots().resetAfk, "the own face back", *player);
}

bool onTouch(const platform::TouchEvent& event) {
  using platform::TouchPhase;
  if (event.phase == TouchPhase::Began || event.phase == TouchPhase::Moved ||
      event.phase == TouchPhase::Ended)
    recordInteraction();
  return false;
}

}  // namespace

void install() {
  Data& d = data();
  d.lastInteractionTime = nowSeconds();
  d.checkIfUserIsAFK = checkIfUserIsAFK;
  keyListener() = platform::runtime().addKeyListener([](const platform::KeyEvent&) {
    recordInteraction();
    return false;
  });
}

void coverContent() {
  Data& d = data();
  // Drops the catcher of an earlier call, so only one lies over the content.
  if (platform::DisplayObject* old = d.interactionHitbox.get()) old->removeSelf();
  platform::Rect* catcher =
      platform::newRect(nullptr, d.contentWidth / 2, d.contentHeight / 2, d.contentWidth, d.contentHeight);
  catcher->isVisible = false;
  // Keeps the hidden rectangle open to touches.
  catcher->isHitTestable = true;
  catcher->addTouchListener(onTouch);
  d.interactionHitbox = catcher;
}

void recordInteraction() {
  data().lastInteractionTime = nowSeconds();
  resetAway();
}

void checkIfUserIsAFK() {
  Data& d = data();
  // Objects made since the last check may lie over the catcher, so each check raises it again.
  if (platform::DisplayObject* catcher = d.interactionHitbox.get()) catcher->toFront();
  const double awayLimit = d.afkTime > 0 ? d.afkTime : 60;
  const double logoutLimit = d.logoutTime > 0 ? d.logoutTime : 300;
  const double now = nowSeconds();
  // Whole seconds: with a limit of 60, an idle time of 60.9 counts as 60 and does not exceed it;
  // 61 does.
  const double idle = std::floor(now - d.lastInteractionTime);
  if (d.spectator || d.isStartingUp) d.lastInteractionTime = now;
  socket_manager* link = openLink();
  actor* player = actor_registry::player();
  if (link == nullptr || player == nullptr || idle <= awayLimit) return;
  // One stage per check: even at 400 idle seconds the first check marks away, and a later one logs
  // out.
  if (!player->isAfk)
    markAway(*link, *player);
  else if (idle > logoutLimit)
    logOut(*link);
}

}  // namespace idle_check
