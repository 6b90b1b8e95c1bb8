/*
 * Draws a wearable for a square cell in two layers inside a clipping container, first the faint
 * mannequin and then the part at the same point. Since the mannequin comes first, a part that
 * can't be drawn still leaves a filled cell.
 */
#include "menu/customization_new/mannequin_figure.h"

#include <string>

#include "data/avatar_records.h"
#include "data/data.h"
#include "module/assets/preloadSheets.h"
#include "platform/console.h"

namespace mannequin_figure {

namespace {

constexpr double figureX = 9;
constexpr double mannequinAlpha = 0.09;

}  // namespace

void draw(platform::Group& cell, double side, const Json& partId, double y) {
  platform::Container* clip = platform::newContainer(&cell, side, side);
  clip->anchorX = clip->anchorY = 0;
  clip->x = clip->y = 0;
  // Any value but "female", a missing one included, gives the male mannequin.
  const std::string gender = json::getString(json::getObject(data().playerData, "customization"), "gender");
  platform::Image* mannequin =
      platform::newImage(clip, "menu/customization_new/mannequin_" +
                                   std::string(gender == "female" ? "female" : "male") + ".png");
  mannequin->alpha = mannequinAlpha;
  mannequin->x = figureX;
  mannequin->y = y;
  const auto image = avatar_records::iconImage(partId);
  if (!image) return platform::console::print("Unknown avatar part: " + json::dump(partId));
  if (const auto sheet = preloadSheets::avatarSheet(data(), *image)) {
    // Added after the mannequin, so it lies on top, and whatever reaches past the cell's side is
    // cut off.
    platform::SheetFrame* frame = platform::newImageRect(clip, sheet, 1, preloadSheets::avatarFrameSize,
                                                         preloadSheets::avatarFrameSize);
    frame->x = figureX;
    frame->y = y;
  }
}

}  // namespace mannequin_figure
