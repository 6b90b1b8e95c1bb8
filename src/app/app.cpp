#include "app/app.h"

#include "app/settings.h"
#include "platform/console.h"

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

}  // namespace

int runClient(const Options& options) {
  applyOptionsToSettings(options);
  platform::console::print("vexmora: no frame loop yet");
  return 0;
}
