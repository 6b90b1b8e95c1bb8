#pragma once
// The phone's back key: either a native alert that asks whether to leave the
// application and ends it on "Yes", or a callback that runs once per arming.
// Nothing in the client starts it; the tablet's exit dialog ends the program.
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/events.h"

namespace backButtonHandler {

struct AlertData {
  std::string title{};
  std::string caption{};
  std::vector<std::string> buttons{};  // the first ends the application
};

// The callback that asks whether to leave, on every back press.
struct AskToExit {};
// A function runs once; a function that needs an argument binds it.
using Callback = std::variant<std::function<void()>, AskToExit>;

// Installs the key listener, once.
void start();
// Takes it off again; nothing when it is not installed.
void pause();
bool isActive();
// Stores the callback and arms it.
void setCallback(Callback callback);
// Replaces the default alert; without data it refuses with a console line.
bool setDefaultAlert(std::optional<AlertData> alertData);
// The alert in force: the one set, or "Exit " and the application's name.
AlertData alertData();
// Claims both phases of "back", acting on its release; other keys go on.
bool key(const platform::KeyEvent& event);

// Back to the state before the first start (tests).
void reset();

}  // namespace backButtonHandler
