// The back-key exit handler.
#include "module/backButtonHandler.h"

#include "platform/console.h"
#include "platform/runtime.h"
#include "platform/services.h"
#include "platform/system.h"

namespace backButtonHandler {
namespace {

// `doCallback` is the arming flag for a stored function; an AskToExit callback works without
// regard to it.
struct State {
  platform::Subscription listener;
  std::optional<AlertData> alert;
  std::optional<Callback> callback;
  bool doCallback = false;
};

State& state() {
  static State s;
  return s;
}

// Without a configured name the default alert reads "Exit the application".
std::string appName() {
  const std::string& name = platform::os::facts().appName;
  return name.empty() ? "the application" : name;
}

void askToExit() {
  const AlertData shown = alertData();
  platform::window().showAlert({.title = shown.title,
                                .message = shown.caption,
                                .buttons = shown.buttons,
                                .onComplete = [](int button) {
                                  // Buttons count from 1, so with the default alert 1 is "Yes";
                                  // another value leaves the application running.
                                  if (button == 1) platform::window().requestExit();
                                }});
}

void runArmed() {
  State& s = state();
  if (!s.callback || !s.doCallback) return;
  // Disarmed before the call, so a further back press does nothing until setCallback arms it
  // again. An empty function uses up the arming too.
  s.doCallback = false;
  const auto* function = std::get_if<std::function<void()>>(&*s.callback);
  if (function != nullptr && *function) (*function)();
}

}  // namespace

void start() {
  if (isActive()) return;
  state().listener = platform::runtime().addKeyListener(key);
}

// Takes off just the listener: the callback, its arming and the alert remain for the next start.
void pause() {
  state().listener.reset();
}

bool isActive() {
  return state().listener.get().isActive();
}

void setCallback(Callback callback) {
  State& s = state();
  s.callback = std::move(callback);
  s.doCallback = true;
}

// A refusal leaves the alert in force unchanged, so returning to the built-in one takes reset().
bool setDefaultAlert(std::optional<AlertData> alertData) {
  if (!alertData) {
    platform::console::print("backButtonHandler.setDefaultAlert - You have to specify an alert data [table]");
    return false;
  }
  state().alert = std::move(alertData);
  return true;
}

AlertData alertData() {
  if (const auto& set = state().alert) return *set;
  const std::string name = appName();
  return {.title = "Exit " + name, .caption = "Do you want do exit " + name + "?", .buttons = {"Yes", "No"}};
}

bool key(const platform::KeyEvent& event) {
  if (event.keyName != "back") return false;
  // The press is claimed without acting, so one push of the key triggers one action, on its
  // release. The key is claimed even when no callback is set.
  if (event.phase != platform::KeyPhase::Up) return true;
  const State& s = state();
  if (s.callback && std::holds_alternative<AskToExit>(*s.callback))
    askToExit();
  else
    runArmed();
  return true;
}

// Assigning a fresh State replaces the listener, the alert, the callback and the arming in one
// step.
void reset() {
  state() = State{};
}

}  // namespace backButtonHandler
