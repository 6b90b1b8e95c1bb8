// The generated images of the tablet, its dialogs' icons and the world map's rescue icon.
#include <gtest/gtest.h>

#include <string>

#include "assets/resource_images.h"

using resource_images::expectSize;

// Nine apps in three looks make 27 icons, named like pedia_basic.png, and all share one size. The
// underscore at the end of rescue_.png belongs to the file name, although no look follows it.
TEST(TabletResources, TheDeviceTheAppsAndTheIconsHaveTheirSizes) {
  expectSize("assets/images/tablet/vezuzera-big.png", 96, 132);
  expectSize("assets/images/tablet/connection.png", 6, 6);
  for (const char* app : {"pedia", "party", "jobs", "rank", "map", "customization", "cont", "bag", "id"})
    for (const char* look : {"basic", "hold", "select"})
      expectSize(std::string("assets/images/tablet/apps/") + app + "_" + look + ".png", 21, 21);
  expectSize("assets/images/gui/icon/button/settings_14x14.png", 14, 14);
  expectSize("assets/images/gui/icon/button/turn_off.png", 7, 7);
  expectSize("assets/images/tablet/apps/rescue_.png", 13, 11);
}
