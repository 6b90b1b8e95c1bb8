#pragma once
#include <functional>
#include <memory>
#include <span>
#include <string_view>

#include "platform/json.h"

class socket_manager;

// The session with the chosen game server: the game link with its lasting
// push handlers, the reconnect policy when it is lost, and the sweep of open
// screens and timers.
namespace client {

// The current game link; nullptr before the first connect. A lost link stays
// here, closed, until the next connect replaces it, so what is sent on it
// meanwhile is dropped.
const std::shared_ptr<socket_manager>& socket();
// Sends on the game link; nothing before the first connect.
void send(Json message);

// Silent reconnects since the game server last greeted: 0 or 1.
int reconnectCount();
void setReconnectCount(int count);

// Opens a new game link to the record's host and port (the previous link is
// closed quietly, so replacing it starts no reconnect), installs the lasting
// push handlers, then calls onReady. Nothing at all without a record; a
// record without a usable host and port counts as a link that cannot connect.
void connect(const Json& serverRecord, const std::function<void()>& onReady);

// The reconnect policy, run by the loss of a game link. Its silent reconnect
// waits 1 s, doubling up to 30 s, after a link that failed straight back.
void onDisconnect();

// The reconnect step: through the gateway after a forced logout, otherwise
// straight to the last chosen server.
void reconnect();

// Cancels the listed timers, removes every open menu (the last first), hides
// the HUD's typing preview and takes down the surf game.
void resetStuff();

// The pushes whose handlers are specified with the session.
void onRateLimitExceeded(Json& message);
void onDisconnectPlayer(Json& message);

// One lasting push handler; an entry without a function belongs to a module
// not built yet, so its push shows up as an unknown action.
struct Push {
  std::string_view action;
  void (*handler)(Json& message) = nullptr;
};
// The lasting handlers installed on every new game link, one per action.
std::span<const Push> pushes();

// Back to the state before the first connect (tests).
void reset();

}  // namespace client
