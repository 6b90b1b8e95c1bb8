#pragma once
#include <optional>

#include "boot/config.h"
#include "boot/main.h"

namespace boot {

// The start of the client: the configuration, then the main step. Nothing
// when the program cannot run (a resource it needs is missing).
std::optional<config::ContentSettings> start(const config::Machine& machine, const main::Hooks& hooks);

}  // namespace boot
