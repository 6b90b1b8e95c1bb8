/*
 * Runs the whole client once, headless for three frames in a temporary documents folder, and then
 * checks the folders, saved tables and console lines it left behind. The client keeps its state in
 * globals, so data is reset before the run, and folders, runtime, settings and data are reset
 * after it.
 */
#include <gtest/gtest.h>

#include "app/app.h"
#include "app/settings.h"
#include "data/data.h"
#include "module/assets/loadsave.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/runtime.h"
#include "platform/system.h"
#include "platform/temp_folder.h"

namespace files = platform::files;

TEST(Boot, AHeadlessRunOnAnEmptyDocumentsFolderReachesConnecting) {
  TempFolder documents;
  resetData();
  platform::console::Capture console;
  Options options;
  options.headless = true;
  options.renderer = platform::RendererChoice::Software;
  options.documents = documents.path().string();
  options.frames = 3;
  // The client must return 0 although its gateway connection fails. The console check for that
  // failure needs port 3006 on this machine to have no listener.
  EXPECT_EQ(runClient(options), 0);
  for (const char* folder : {"world", "world/actor", "world/quest_icon", "world/item", "world/map",
                             "world/map_live", "world/customization", "world/audio"})
    EXPECT_TRUE(files::isFolder(documents.path() / folder)) << folder;
  const Json settings = loadsave::loadTable("device_settings.json").value_or(nullptr);
  EXPECT_EQ(settings["keyboardType"], "device");
  EXPECT_EQ(settings["monitorName"], "Default");
  EXPECT_EQ(loadsave::loadTable("assetVersions.json").value_or(nullptr)["gameData"]["catalogEvo"], 1);
  EXPECT_TRUE(console.contains("data.scaleN\t5"));
  // Past the status box (whose drawing the toolkit's tests check), the gateway link was tried.
  EXPECT_TRUE(console.contains("Socket 127.0.0.1:3006 connect failed"));
  // The folder setting is global, so it is put back while the temporary folder still exists.
  files::resetFolders();
  platform::resetRuntime();
  resetSettings();
  resetData();
}
