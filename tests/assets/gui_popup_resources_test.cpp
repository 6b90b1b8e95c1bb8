// The generated images of the modal layers, the status box, the badges and
// the fill bar, at the sizes their widgets draw them.
#include <gtest/gtest.h>

#include <string>

#include "platform/image_info.h"

namespace {

// The resource folder macro is used without a trailing slash, so one is added here and the table
// below can keep paths relative to that folder.
const std::string resources = std::string(VEXMORA_RESOURCE_DIR) + "/";

struct Expected {
  const char* path;
  int width, height;
};

}  // namespace

// Each row is looked up on its own and the size comes from pngSize. The frame of the fill bar is
// 52 x 5 around a bar of 50 x 3, which leaves one pixel on each side, so a change to one of these
// sizes needs the other changed with it.
TEST(GuiPopupResources, EveryNamedImageExistsAtItsSize) {
  const Expected images[] = {
      {"assets/images/gui/background/black.png", 4, 4},
      {"assets/images/gui/background/empty.png", 4, 4},
      {"module/infobox/box_connecting_s.png", 128, 35},
      {"module/infobox/box_reconnect_s.png", 128, 35},
      {"module/infobox/box_reconnect_small.png", 128, 67},
      {"module/infobox/counter.png", 4, 9},
      {"module/infobox/button_reconnect_basic.png", 64, 13},
      {"module/infobox/button_reconnect_hold.png", 64, 13},
      {"module/infobox/button_select_server_basic.png", 64, 13},
      {"module/infobox/button_select_server_hold.png", 64, 13},
      {"module/infobox/button_discord_basic.png", 64, 13},
      {"module/infobox/button_discord_hold.png", 64, 13},
      {"module/gui/class_notification_display/display_empty.png", 9, 9},
      {"module/gui/class_notification_display/display_exclamation.png", 9, 9},
      {"module/gui/class_fillbar/vivo_hp_bar_background.png", 50, 3},
      {"module/gui/class_fillbar/vivo_hp_bar.png", 50, 3},
      {"module/gui/class_fillbar/vivo_hp_bar_frame.png", 52, 5},
  };
  for (const Expected& image : images) {
    const auto size = platform::image_info::pngSize(resources + image.path);
    // This has to be an ASSERT, because size is dereferenced below. A missing image therefore ends
    // the loop, while a wrong size is reported and the loop goes on.
    ASSERT_TRUE(size) << image.path;
    EXPECT_EQ(size->width, image.width) << image.path;
    EXPECT_EQ(size->height, image.height) << image.path;
  }
}
