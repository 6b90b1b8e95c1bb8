// The generated images of the interface toolkit: every box sheet, button and
// tab image that the screens name, at its size.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "assets/resource_images.h"

using resource_images::expectSize;

// The ASSERT inside expectSize returns only from that helper, so a missing sheet is reported and
// the loop still checks the names after it.
TEST(GuiResources, EveryBoxSheetIsNineByNine) {
  for (const char* name :
       {"standardBoxSheet", "whiteBoxSheet", "blueBoxSheet", "mon_box_sheet", "mon_box_selected_sheet",
        "mon_box_selected_sheet_2", "mon_box_sheet_orange", "mon_box_selected_sheet_orange", "emptyBoxSheet",
        "whiteGreenBoxSheet", "transparentBoxSheet"})
    expectSize("assets/images/gui/box/" + std::string(name) + ".png", 9, 9);
}

// Fifteen sizes in four looks make 60 files. A new button size needs all four images before its
// pair can be added here.
TEST(GuiResources, GreenButtonsComeInEveryLookAtEveryNamedSize) {
  const std::vector<std::pair<int, int>> sizes = {{12, 12}, {16, 16}, {22, 22},  {44, 21},  {52, 16},
                                                  {60, 14}, {60, 16}, {66, 22},  {80, 22},  {86, 16},
                                                  {86, 21}, {92, 22}, {102, 16}, {114, 30}, {122, 22}};
  for (const auto& [w, h] : sizes) {
    // The size is part of the file name: the pair 12, 12 gives green_12x12.png for the empty look
    // and green_12x12_hold.png for the pressed one, so name and content are checked against the
    // same numbers.
    const std::string base = "assets/images/gui/button/green_" + std::to_string(w) + "x" + std::to_string(h);
    for (const char* look : {"", "_basic", "_hold", "_select"}) expectSize(base + look + ".png", w, h);
  }
}

// Tabs have no plain image, so the empty look used for the buttons is left out here.
TEST(GuiResources, TabsAndIcons) {
  for (const char* look : {"_basic", "_hold", "_select"})
    expectSize("assets/images/gui/tap/empty" + std::string(look) + ".png", 22, 20);
  expectSize("assets/images/gui/icon/button/direction_left.png", 6, 7);
  expectSize("assets/images/button/icons/close.png", 14, 14);
  expectSize("assets/images/button/icons/volumeOn.png", 14, 14);
  expectSize("assets/images/button/icons/volumeOff.png", 14, 14);
  expectSize("assets/images/button/icons/world.png", 11, 11);
}
