// The generated images of the world HUD, the touch pad and the two-zone stick.
#include <gtest/gtest.h>

#include "assets/resource_images.h"

using resource_images::expectSize;

TEST(HudResources, TheSheetsHoldTheirFramesAtTheirSizes) {
  expectSize("assets/images/tablet/vezuzera_sheet.png", 60, 27);
  expectSize("module/hud/images/chat_icon.png", 25, 25);
  expectSize("module/hud/images/actionrun_sheet.png", 54, 58);
  expectSize("module/hud/images/control_sheet.png", 270, 108);
  expectSize("module/hud/images/action.png", 36, 36);
}
