// The commander panels' frame.
#include "menu/inventory/commander_frame.h"

namespace commander_frame {

std::unique_ptr<class_box> newBox(double width, double height, platform::Group& own) {
  return class_box::create({.width = width,
                            .height = height,
                            .sheetImageName = "blueBoxSheet",
                            .contentBoundaries = {inset, inset, inset, inset},
                            .touchBlocker = true},
                           &own);
}

// Works upwards from the foot. Height 140 with a checkout of 40 leaves 134 inside the inset: the
// checkout starts at 97 and the preview gets 88, ending at 91, with previewGap between them.
Layout layout(double height, double checkoutHeight) {
  const double innerHeight = height - 2 * inset;
  return {.checkoutTop = inset + innerHeight - checkoutHeight,
          .previewHeight = innerHeight - checkoutHeight - previewGap};
}

}  // namespace commander_frame
