#include "module/gui/row_window.h"

#include <algorithm>
#include <cmath>

#include "platform/runtime.h"

namespace {

// Rows built beyond each edge of the view, so a slow drag never shows a gap.
constexpr double rowsAhead = 4;

}  // namespace

void row_window::show(::scrollView& view, size_t rows, RowLayout rowLayout,
                      std::function<void(size_t)> onNear) {
  if (::scrollView* old = list.get(); old && rowsLayer) old->remove(*rowsLayer);
  list = &view;
  count = rows;
  layout = rowLayout;
  near = std::move(onNear);
  rowsLayer = platform::newGroup(nullptr);
  if (count > 0) {
    const double height = layout.step * static_cast<double>(count - 1) + layout.rowHeight;
    platform::Rect* extent = platform::newRect(rowsLayer, layout.x, layout.top, layout.width, height);
    extent->anchorX = extent->anchorY = 0;
    extent->isVisible = false;
  }
  view.insert(*rowsLayer);
  following = platform::runtime().addFrameListener([this](const platform::FrameEvent&) { callNear(); });
  callNear();
}

void row_window::callNear() const {
  const ::scrollView* view = list.get();
  if (view == nullptr || count == 0 || !near || layout.step <= 0) return;
  const double top = -view->getContentPosition().y - layout.top;
  const double last = static_cast<double>(count - 1);
  const double first = std::clamp(std::floor(top / layout.step) - rowsAhead, 0.0, last);
  const double inView = std::ceil(view->window().height / layout.step) + 1;
  const auto end = static_cast<size_t>(std::min(last + 1, first + inView + 2 * rowsAhead));
  for (auto i = static_cast<size_t>(first); i < end; ++i) near(i);
}

void row_window::clear() {
  following.reset();
  near = nullptr;
  rowsLayer = nullptr;
  list = nullptr;
  count = 0;
}
