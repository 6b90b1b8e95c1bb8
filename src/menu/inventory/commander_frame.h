#pragma once
// The frame the bag's and the wardrobe's commander panels share: a blue box
// with the checkout standing at its foot inside the inset, and the preview
// filling the room above it.
#include <memory>

#include "module/gui/class_box.h"
#include "platform/display.h"

namespace commander_frame {

inline constexpr double inset = 3;
inline constexpr double previewGap = 6;

// The blue box, `width` x `height`, that keeps touches from what lies behind it.
std::unique_ptr<class_box> newBox(double width, double height, platform::Group& own);

// The width inside the inset, the checkout's and the preview's.
inline double innerWidth(double width) {
  return width - 2 * inset;
}

// Where the checkout and the preview go in a frame that tall, with a checkout that tall.
struct Layout {
  double checkoutTop = 0;
  double previewHeight = 0;
};
Layout layout(double height, double checkoutHeight);

}  // namespace commander_frame
