#pragma once
// The touch panel that the rows of a scrolling list share, and the parts
// the item-like rows (bag, wardrobe, recipes, jobs) build alike.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "module/gui/class_box.h"
#include "module/gui/scrollView.h"
#include "module/pixelFont/text_box.h"
#include "platform/display.h"

namespace list_row {

// A box of that size and sheet in `parent` that swallows its touches: a
// vertical drag of more than 10 units hands the touch on to the list (which
// scrolls instead), a touch that ends on the box plays "tap" and calls onTouch.
std::unique_ptr<class_box> makePanel(double width, double height, const std::string& sheet,
                                     ::scrollView& list, std::function<void()> onTouch,
                                     platform::Group* parent);

// A row's own group at `y` in `layer`, its "mon_box_sheet" panel (as
// makePanel) and over that the selection frame.
struct Selectable {
  platform::Group* group = nullptr;
  std::unique_ptr<class_box> back;
  std::unique_ptr<class_box> frame;
};
Selectable makeSelectable(double width, double height, double y, ::scrollView& list,
                          std::function<void()> onTouch, platform::Group& layer);

// A name on one outlined line `room` wide, cut off with "...", drawn from x
// with that vertical anchor at y.
std::unique_ptr<pixel_font_box::TextBox> nameLine(const std::string& name, double room, double x, double y,
                                                  double anchorY, platform::Group& parent);

// A black text from x (anchorX 0) or up to x (anchorX 1), centred on y.
std::unique_ptr<pixel_font_box::TextBox> blackText(const std::string& text, double x, double y,
                                                   double anchorX, platform::Group& parent);

// A white cell `side` square at (inset, inset).
std::unique_ptr<class_box> whiteCell(double side, double inset, platform::Group& parent);
// That cell with an icon `iconSide` square in its middle; without a file it stays empty.
std::unique_ptr<class_box> iconCell(const std::optional<std::string>& file, double side, double iconSide,
                                    double inset, platform::Group& parent);

}  // namespace list_row
