#pragma once
// The touch panel that the rows of a scrolling list share.
#include <functional>
#include <memory>
#include <string>

#include "module/gui/class_box.h"
#include "module/gui/scrollView.h"
#include "platform/display.h"

namespace list_row {

// A box of that size and sheet in `parent` that swallows its touches: a
// vertical drag of more than 10 units hands the touch on to the list (which
// scrolls instead), a touch that ends on the box plays "tap" and calls onTouch.
std::unique_ptr<class_box> makePanel(double width, double height, const std::string& sheet,
                                     ::scrollView& list, std::function<void()> onTouch,
                                     platform::Group* parent);

}  // namespace list_row
