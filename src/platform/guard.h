#pragma once
#include <exception>
#include <string>
#include <string_view>

#include "platform/console.h"

namespace platform {

// Runs a callback of a handler, timer, transition or frame listener so that no
// exception escapes into the frame loop: a throw becomes a console line.
// Returns false when the callback threw.
template <class F>
bool guarded(std::string_view where, F&& callback) noexcept {
  try {
    callback();
    return true;
  } catch (const std::exception& e) {
    console::print("Runtime error in " + std::string(where) + ": " + e.what());
  } catch (...) {
    console::print("Runtime error in " + std::string(where) + ": unknown exception");
  }
  return false;
}

}  // namespace platform
