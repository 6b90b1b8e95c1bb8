/*
 * Runs the main step only if the configuration succeeds, and returns its result.
 */
#include "boot/boot.h"

namespace boot {

std::optional<config::ContentSettings> start(const config::Machine& machine, const main::Hooks& hooks) {
  auto content = config::run(machine);
  if (content) main::run(*content, hooks);
  return content;
}

}  // namespace boot
