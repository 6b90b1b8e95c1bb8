#include "module/net/client.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

#include "app/settings.h"
#include "data/data.h"
#include "data/pending_reply.h"
#include "module/hooks.h"
#include "module/net/gateway_manager.h"
#include "module/net/socket_manager.h"
#include "platform/console.h"
#include "platform/runtime.h"
#include "platform/system.h"
#include "platform/tcp.h"
#include "platform/timer.h"

namespace client {
namespace {

namespace console = platform::console;

// One connection attempt to the probe host, polled once a frame.
struct Probe {
  std::optional<platform::TcpClient> tcp;
  platform::Subscription poll;
  std::string scratch;
};

struct State {
  std::shared_ptr<socket_manager> socket;
  int reconnectCount = 0;
  Probe probe;
  platform::Millis linkOpenedAt = 0;
  double backoffMs = 0;  // the pause before the next silent reconnect
  platform::ScopedTimer backoff;
};

constexpr double firstBackoffMs = 1000;
constexpr double maxBackoffMs = 30000;

State& state() {
  static State instance;
  return instance;
}

constexpr std::array<std::pair<std::string_view, std::string_view>, 12> loggedOutTexts{{
    {"EN-US", "You have been logged out."},
    {"DE", "Du wurdest abgemeldet."},
    {"ES", "Has sido desconectado."},
    {"FR", "Vous avez été déconnecté."},
    {"IT", "Sei stato disconnesso."},
    {"NL", "Je bent uitgelogd."},
    {"PT-PT", "Foste desconectado."},
    {"PT-BR", "Você foi desconectado."},
    {"RU", "Вы были отключены."},
    {"SV", "Du har loggats ut."},
    {"PL", "Zostałeś wylogowany."},
    {"TR", "Oturumunuz sonlandırıldı."},
}};

std::string loggedOutText() {
  const Json* preferences = json::find(data().playerData, "preferences");
  const std::string language = preferences ? json::getString(*preferences, "user_language") : "";
  for (const auto& [code, text] : loggedOutTexts)
    if (code == language) return std::string(text);
  return std::string(loggedOutTexts.front().second);
}

platform::Millis nowMs() {
  return static_cast<platform::Millis>(platform::runtime().clock().now());
}

// ---- the boxes of a loss ----

void showRateLimitBox() {
  hooks::showStatusBox({.modus = "reconnect",
                        .text = "RATE LIMIT REACHED!",
                        .textLower3 = "Please try again later.",
                        .buttonCallback = reconnect});
}

void showLoggedOutBox() {
  hooks::showStatusBox({.modus = "reconnect", .text = loggedOutText(), .buttonCallback = [] {
                          hooks::removeStatusBox();
                          reconnect();
                        }});
}

void showServerErrorBox() {
  hooks::showStatusBox({
      .modus = "discord",
      .text = "SERVER CONNECTION ERROR",
      .textLower = "Try to reconnect or select another server. /nCheck our Discord for updates & support.",
      .buttonCallback1 = reconnect,
      .buttonCallback2 =
          [] {
            hooks::removeStatusBox();
            hooks::openServerList({.mode = "connect", .preventClose = true});
          },
      .buttonCallback3 = [] { platform::os::openUrl(settings().communityLink); },
  });
}

void showNoInternetBox() {
  hooks::showStatusBox({.modus = "reconnect",
                        .text = "NO INTERNET CONNECTION",
                        .textLower = "Please check your internet connection and try again.",
                        .buttonCallback = reconnect});
}

// ---- the internet probe ----

void finishProbe(bool reached) {
  Probe& probe = state().probe;
  probe.tcp.reset();
  probe.poll.reset();
  if (reached)
    showServerErrorBox();
  else
    showNoInternetBox();
}

void pollProbe() {
  Probe& probe = state().probe;
  if (!probe.tcp) return;
  const platform::TcpState result = probe.tcp->poll(nowMs(), probe.scratch);
  probe.scratch.clear();
  if (result == platform::TcpState::Connecting) return;
  // A host that accepted and closed at once was reached all the same.
  finishProbe(result != platform::TcpState::ConnectFailed && result != platform::TcpState::TimedOut);
}

// Tells a dead internet from a dead server without holding the frame: the
// attempt is polled once a frame, under "CONNECTING", until it connects,
// fails or runs out of time.
void startProbe() {
  hooks::showStatusBox({.text = "CONNECTING"});
  Probe& probe = state().probe;
  probe.tcp = platform::TcpClient::connect(settings().probeHost, settings().probePort, nowMs(),
                                           settings().probeTimeoutMs);
  probe.poll = platform::runtime().addFrameListener([](const platform::FrameEvent&) { pollProbe(); });
}

bool probing() {
  return state().probe.tcp.has_value();
}

// The silent reconnect: at once after a link that held, else after a pause
// of 1 s that doubles, up to 30 s, with every failure that comes straight back
// (lost within the steady-link time, 30 s), so a server that greets and drops
// (or a record that cannot be used) does not make a storm of links.
void silentReconnect() {
  State& s = state();
  const bool straightBack = nowMs() - s.linkOpenedAt < settings().steadyLinkMs;
  s.backoffMs = straightBack ? std::clamp(s.backoffMs * 2, firstBackoffMs, maxBackoffMs) : 0;
  if (s.backoffMs <= 0) return reconnect();
  hooks::showStatusBox({.text = "CONNECTING"});
  console::print("Reconnect in " + std::to_string(static_cast<int>(s.backoffMs / 1000)) + " s");
  s.backoff =
      platform::timer::performWithDelay(s.backoffMs, [](const platform::TimerEvent&) { reconnect(); });
}

void installPushes(FunctionList& handlers) {
  for (const Push& push : pushes())
    if (push.handler != nullptr) handlers.set(std::string(push.action), push.handler);
}

}  // namespace

const std::shared_ptr<socket_manager>& socket() {
  return state().socket;
}

void send(Json message) {
  if (const auto& link = socket()) link->send(std::move(message));
}

int reconnectCount() {
  return state().reconnectCount;
}

void setReconnectCount(int count) {
  state().reconnectCount = count;
}

void connect(const Json& serverRecord, const std::function<void()>& onReady) {
  if (!serverRecord.is_object()) return;
  State& s = state();
  s.backoff.reset();
  s.linkOpenedAt = nowMs();
  const std::string host = json::getString(serverRecord, "host");
  const long long port = json::getInt(serverRecord, "port");
  if (host.empty() || port < 1 || port > 65535) {
    // Lost like a link that cannot connect, so the policy ends in its box.
    console::print("Game server record without a usable host and port");
    if (s.socket) s.socket->closeWithoutNotice();
    s.socket.reset();
    return onDisconnect();
  }
  if (s.socket) s.socket->closeWithoutNotice();
  s.socket = socket_manager::createSocket(
      {.host = host, .port = static_cast<int>(port), .onDisconnect = onDisconnect});
  installPushes(s.socket->functionList());
  if (onReady) onReady();
}

void onDisconnect() {
  if (probing()) {
    console::print("Reconnect: the connection check is still running");
    return;
  }
  Data& d = data();
  const hooks::World& world = hooks::slots().world;
  if (d.battleNow) hooks::call(world.finishBattle);
  resetStuff();
  hooks::call(world.removeHud);
  hooks::call(world.hideDialogBox);
  hooks::call(world.closeZoom);
  hooks::removeStatusBox();
  State& s = state();
  if (std::exchange(d.rateLimitExceeded, false)) {
    showRateLimitBox();
  } else if (d.forcedDisconnect) {
    showLoggedOutBox();
  } else if (s.reconnectCount > 0) {
    s.reconnectCount = 0;
    startProbe();
  } else {
    s.reconnectCount = 1;
    silentReconnect();
  }
}

void reconnect() {
  hooks::call(hooks::slots().world.removeServerRestart);
  // Read now, not when the box was made; a logout is reported once.
  if (std::exchange(data().forcedDisconnect, false))
    gateway_manager::connect();
  else
    gateway_manager::connectToServer();
}

void resetStuff() {
  Data& d = data();
  d.clearTimers();
  // A cut-scene removed below never calls back, so nothing else would free Escape.
  d.inEvolution = false;
  d.afterEvolution.reset();
  // Replies of the lost link never come.
  pending_replies::xpUsedSent().finish();
  pending_replies::craftRequestSent().finish();
  for (size_t i = d.menus.size(); i-- > 0;) {
    if (i >= d.menus.size()) continue;  // a removal took more than itself off the list
    if (const std::shared_ptr<Menu> menu = std::exchange(d.menus[i], nullptr)) menu->resetRemove();
  }
  std::erase(d.menus, nullptr);
  const hooks::World& world = hooks::slots().world;
  hooks::call(world.hideTypingPreview);
  hooks::call(world.removeSurfClock);
  hooks::call(world.removeSurfButtons);
}

void onRateLimitExceeded(Json&) {
  data().rateLimitExceeded = true;
}

void onDisconnectPlayer(Json&) {
  data().forcedDisconnect = true;
}

void reset() {
  State& s = state();
  if (s.socket) s.socket->closeWithoutNotice();
  s = State{};
}

}  // namespace client
