/*
 * Lays out one fixed screen of boxes, buttons, tabs and a scroll list, with positions worked out
 * by hand for a 280 x 200 stage. The constructor places everything and keeps the owning pointers
 * in the struct's members, while a later settle() runs frames and scrolls the list. settle() needs
 * a working runtime and has to come before the screen is looked at, since the list is not scrolled
 * until then.
 */
#include "support/gui_showcase.h"

#include "platform/display.h"
#include "platform/runtime.h"

namespace support {

// The order matters: a sheet's index decides its place in the grid, and its title is the index
// plus one. The header's extern declaration gives this const vector external linkage, which it
// would otherwise lack.
const std::vector<std::string> boxSheetNames = {"standardBoxSheet",       "whiteBoxSheet",
                                                "blueBoxSheet",           "mon_box_sheet",
                                                "mon_box_selected_sheet", "mon_box_selected_sheet_2",
                                                "mon_box_sheet_orange",   "mon_box_selected_sheet_orange",
                                                "emptyBoxSheet",          "whiteGreenBoxSheet",
                                                "transparentBoxSheet"};

namespace {

// Six boxes fit the stage width: the last starts at 4 + 5 * 46 = 234 and ends at 278. The eleven
// sheets fill two rows, ending at y = 28 + 22 = 50; a third row would run into the buttons at 56.
constexpr double boxWidth = 44;
constexpr double boxHeight = 22;
constexpr int boxesPerRow = 6;

// The size is part of the file name, as in "green_60x16", so a new size needs an image of that
// size.
std::string button(int width, int height) {
  return "assets/images/gui/button/green_" + std::to_string(width) + "x" + std::to_string(height);
}

}  // namespace

GuiShowcase::GuiShowcase(platform::Group* parent) {
  platform::Rect* backdrop = platform::newRect(parent, 0, 0, 280, 200);
  backdrop->anchorX = backdrop->anchorY = 0;
  backdrop->fill = {0.45, 0.5, 0.55, 1};

  for (size_t i = 0; i < boxSheetNames.size(); ++i) {
    // The remainder gives the column and the whole-number quotient the row: index 7 lands at x = 4
    // + 1 * 46 = 50 and y = 4 + 1 * 24 = 28.
    const double x = 4 + static_cast<double>(i % boxesPerRow) * (boxWidth + 2);
    const double y = 4 + static_cast<double>(i / boxesPerRow) * (boxHeight + 2);
    boxes.push_back(class_box::create({.width = boxWidth,
                                       .height = boxHeight,
                                       .xPosition = x,
                                       .yPosition = y,
                                       .sheetImageName = boxSheetNames[i],
                                       .titleText = std::to_string(i + 1),
                                       .titleFont = "font_4normal_outlined"},
                                      parent));
  }

  const double row = 56;
  // Size, position and background set here override whatever the caller put in `options`. The
  // returned pointer does not own the button; it stays valid when `buttons` grows, because only
  // the unique_ptr moves.
  const auto look = [&](double x, double y, ButtonOptions options) {
    options.width = 60;
    options.height = 16;
    options.xPosition = x;
    options.yPosition = y;
    options.imageBackPath = button(60, 16);
    buttons.push_back(class_button::create(std::move(options), parent));
    return buttons.back().get();
  };
  look(4, row, {.pushable = true, .titleText = "BASIC"});
  look(68, row, {.pushable = true, .titleText = "HOLD"})->changeButtonState(class_button::State::Hold);
  look(132, row, {.isSelectable = true, .chain = "showcase", .titleText = "SELECT"});
  // Selects through buttons.back(), so this has to directly follow the creation of the SELECT
  // button.
  class_button::setSelection("showcase", buttons.back()->id);
  look(196, row, {.titleText = "GREY", .grayScale = true});
  look(4, row + 20, {.pushable = true, .fade = true, .titleText = "FADE"})
      ->changeButtonState(class_button::State::Hold);
  buttons.push_back(class_button::create(
      {.xPosition = 68, .yPosition = row + 18, .imageIconPath = "assets/images/button/icons/close"}, parent));
  buttons.push_back(class_button::create({.width = 92,
                                          .xPosition = 94,
                                          .yPosition = row + 18,
                                          .imageBackPath = button(92, 22),
                                          .imageIconPath = "assets/images/button/icons/world",
                                          .titleText = "SERVER"},
                                         parent));
  // Tabs are 22 wide but 21 apart, so neighbours overlap by one: they start at 192, 213 and 234.
  // The selection after the loop falls on the third, the last one added.
  for (int tab = 0; tab < 3; ++tab) {
    buttons.push_back(class_button::create({.width = 22,
                                            .height = 20,
                                            .xPosition = 192 + tab * 21.0,
                                            .yPosition = row + 20,
                                            .imageBackPath = "assets/images/gui/tap/empty",
                                            .isSelectable = true,
                                            .chain = "showcaseTabs"},
                                           parent));
  }
  class_button::setSelection("showcaseTabs", buttons.back()->id);

  list = class_box::create({.width = 120,
                            .height = 80,
                            .xPosition = 4,
                            .yPosition = 112,
                            .sheetImageName = "whiteBoxSheet",
                            .contentBoundaries = {.up = 3, .right = 3, .down = 3, .left = 3},
                            .scrollAble = true},
                           parent);
  // Ten rows at a pitch of 15 reach down to 9 * 15 + 14 = 149, well over the list's height of 80,
  // so there is something to scroll. The rows are created without a parent and then inserted into
  // the scroll view, while `rows` keeps owning them.
  for (int i = 0; i < 10; ++i) {
    rows.push_back(
        class_box::create({.width = 110,
                           .height = 14,
                           .yPosition = i * 15.0,
                           .sheetImageName = i == 2 ? "mon_box_selected_sheet_2" : "mon_box_sheet",
                           .titleText = "<span color={0,0,0}>Row " + std::to_string(i + 1) + "</span>"}));
    list->scrollView->insert(*rows.back()->group);
  }
}

void GuiShowcase::settle() {
  platform::Runtime& rt = platform::runtime();
  for (int i = 0; i < 3; ++i) rt.step();  // the list measures its rows
  // An offset of -30 is two row pitches, which brings the highlighted third row to the top. A time
  // of 0 asks for the move without an animation, and the step after it gives the new position a
  // frame.
  list->scrollView->scrollToPosition({.y = listOffset, .time = 0});
  rt.step();
}

}  // namespace support
