#include "app/app.h"

#include <chrono>
#include <memory>
#include <thread>

#include "app/settings.h"
#include "boot/boot.h"
#include "module/gateway_manager.h"
#include "module/hooks.h"
#include "platform/files.h"
#include "platform/null/null_renderer.h"
#include "platform/runtime.h"

namespace {

void applyOptionsToSettings(const Options& options) {
  Settings& s = settings();
  if (options.portBase) s.applyPortBase(*options.portBase);
  if (!options.gatewayHost.empty()) {
    s.gatewayHost = options.gatewayHost;
    s.gatewayPort = options.gatewayPort;
  }
  if (!options.caFile.empty()) s.caFile = options.caFile;
}

void applyOptionsToFolders(const Options& options) {
  using platform::Folder;
  if (!options.documents.empty()) platform::files::setFolder(Folder::documents, options.documents);
  if (!options.resources.empty()) platform::files::setFolder(Folder::resource, options.resources);
}

// ---- backend choice: the one place that picks what draws (and later plays and shows a window) ----
void installBackends(const Options&, platform::Runtime& runtime) {
  runtime.setRenderer(std::make_unique<platform::NullRenderer>());
}

// Steps the runtime at 60 frames a second until it quits or `frames` (when >= 0) are done.
void runFrameLoop(platform::Runtime& runtime, long long frames) {
  using namespace std::chrono;
  const auto frameLength =
      duration_cast<steady_clock::duration>(duration<double, std::milli>(platform::Clock::frameMs));
  auto next = steady_clock::now();
  for (long long done = 0; (frames < 0 || done < frames) && !runtime.quitRequested(); ++done) {
    runtime.step();
    next += frameLength;
    const auto now = steady_clock::now();
    if (next < now) next = now;  // behind: do not race to catch up
    std::this_thread::sleep_until(next);
  }
}

}  // namespace

// ---- the boot; the status box and the gateway link come in through its hooks ----
boot::main::Hooks bootHooks() {
  return {
      .showStatusBox = [](const std::string& text) { hooks::showStatusBox({.text = text}); },
      .connectGateway = [] { gateway_manager::connect(); },
  };
}

int runClient(const Options& options) {
  applyOptionsToSettings(options);
  applyOptionsToFolders(options);
  platform::Runtime& runtime = platform::resetRuntime(platform::Clock::Mode::Wall);
  installBackends(options, runtime);
  // No window yet: the monitors of a window backend come in here (none when headless).
  if (!boot::start(boot::config::systemMachine(nullptr), bootHooks())) return 1;
  runFrameLoop(runtime, options.frames);
  return 0;
}
