#pragma once
#include <functional>
#include <string>

#include "boot/config.h"

// The main step of a start, after the configuration: device facts, display
// metrics, the download folders, the asset version record and the keyboard
// default; then the status box and the gateway link.
namespace boot::main {

// What later modules bring to the start.
struct Hooks {
  // Shows the status box with this text and keeps it as the record's status box.
  std::function<void(const std::string& text)> showStatusBox;
  // Opens the gateway link (nothing yet when empty).
  std::function<void()> connectGateway;
};

void run(const config::ContentSettings& content, const Hooks& hooks);

}  // namespace boot::main
