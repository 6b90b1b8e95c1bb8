#pragma once
#include <memory>
#include <string>
#include <vector>

#include "module/gui/class_box.h"
#include "module/gui/class_button.h"
#include "platform/display_object.h"

namespace support {

// The sheets every box of the program draws from.
extern const std::vector<std::string> boxSheetNames;

// A test screen of the interface toolkit on a 280 x 200 stage: a box of every
// sheet, buttons in every look (basic, pressed, selected, grey, fading, with
// icon and title), a tab strip, and a scrollable list scrolled a little down.
// Needs the game's fonts (call_fonts::load). Everything goes with the struct.
struct GuiShowcase {
  std::vector<std::unique_ptr<class_box>> boxes;
  std::vector<std::unique_ptr<class_button>> buttons;
  std::unique_ptr<class_box> list;
  std::vector<std::unique_ptr<class_box>> rows;
  static constexpr double listOffset = -30;

  explicit GuiShowcase(platform::Group* parent = nullptr);
  // Runs the frames in which the list measures its rows, then scrolls it by listOffset.
  void settle();
};

}  // namespace support
