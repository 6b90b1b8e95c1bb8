#include "boot/scale.h"

#include <algorithm>
#include <cmath>

#include "data/data.h"
#include "module/tools.h"
#include "platform/console.h"

namespace boot::scale {

double scaleFor(double width, double height) {
  const double a = width / 240;
  const double b = height / 240;
  const double value = std::min(a, 0.8 * b) + 0.2 * a;
  return std::floor(2 * value + 0.5) / 2;
}

void load(double width, double height) {
  Data& d = data();
  d.contentWidth = width;
  d.contentHeight = height;
  d.scaleX = height / 960;
  d.scaleY = width / 640;
  // A content size too small for one layout unit still gets a usable scale.
  d.scaleN = std::max(scaleFor(width, height), 0.5);
  platform::console::print("data.scaleN\t" + tools::numberText(d.scaleN));
  d.distWidth = width / (280 * d.scaleN);
  d.distHeight = height / (200 * d.scaleN);
  d.resetDisplayInfo();
}

}  // namespace boot::scale
