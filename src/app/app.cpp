#include "app/app.h"

#include "app/settings.h"
#include "platform/console.h"
#include "platform/files.h"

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

}  // namespace

int runClient(const Options& options) {
  applyOptionsToSettings(options);
  applyOptionsToFolders(options);
  platform::console::print("vexmora: no frame loop yet");
  return 0;
}
