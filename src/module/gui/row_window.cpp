/*
 * Keeps a long list cheap by asking only for the rows near the scroll view's window. show lays a
 * layer with a hidden rectangle over the full extent and follows the view; at each frame callNear
 * turns the scroll position into an index range, shows or hides the row groups and calls `near`
 * for each index in range. The callback builds its row inside groupFor(index), which makes that
 * group at its first use.
 */
#include "module/gui/row_window.h"

#include <algorithm>

#include "platform/runtime.h"

namespace {

// Rows built beyond each edge of the view, so a slow drag never shows a gap.
constexpr size_t rowsAhead = 4;
// Rows that share one group, drawn or not together.
constexpr size_t bandRows = 8;

}  // namespace

void row_window::show(::scrollView& view, size_t rows, RowLayout layout, std::function<void(size_t)> onNear) {
  std::vector<RowSpan> even(rows);
  for (size_t i = 0; i < rows; ++i)
    even[i] = {layout.top + layout.step * static_cast<double>(i), layout.rowHeight};
  show(view, std::move(even), layout.x, layout.width, std::move(onNear));
}

void row_window::show(::scrollView& view, std::vector<RowSpan> rowSpans, double x, double width,
                      std::function<void(size_t)> onNear) {
  // The handle is empty once the old view is gone, and then its layer went with it and must not be
  // touched.
  if (::scrollView* old = list.get(); old && rowsLayer) old->remove(*rowsLayer);
  list = &view;
  spans = std::move(rowSpans);
  near = std::move(onNear);
  // Rounds up, so a last part-filled band gets its slot: 17 rows give (17 + 7) / 8 = 3 bands.
  bands.assign((spans.size() + bandRows - 1) / bandRows, nullptr);
  nearFirst = nearEnd = 0;
  rowsLayer = platform::newGroup(nullptr);
  if (!spans.empty()) {
    const double top = spans.front().top;
    platform::Rect* extent = platform::newRect(rowsLayer, x, top, width, spans.back().bottom() - top);
    extent->anchorX = extent->anchorY = 0;
    extent->isVisible = false;
  }
  view.insert(*rowsLayer);
  following = platform::runtime().addFrameListener([this](const platform::FrameEvent&) { callNear(); });
  callNear();
}

void row_window::callNear() {
  const ::scrollView* view = list.get();
  if (view == nullptr || spans.empty() || !near) return;
  // The content moves up as the list scrolls down, so a content y of -100 means the window starts
  // at 100. Both searches below need the spans sorted top to bottom.
  const double top = -view->getContentPosition().y;
  const double bottom = top + view->window().height;
  const auto above = std::partition_point(spans.begin(), spans.end(),
                                          [top](const RowSpan& span) { return span.bottom() <= top; });
  const auto inView = std::partition_point(spans.begin(), spans.end(),
                                           [bottom](const RowSpan& span) { return span.top < bottom; });
  const auto firstShown = static_cast<size_t>(above - spans.begin());
  // Compared before subtracting, because an unsigned 3 - 4 would wrap round to a huge index.
  nearFirst = firstShown > rowsAhead ? firstShown - rowsAhead : 0;
  nearEnd = std::min(spans.size(), static_cast<size_t>(inView - spans.begin()) + rowsAhead);
  for (size_t band = 0; band < bands.size(); ++band)
    if (bands[band] != nullptr) bands[band]->isVisible = bandIsNear(band);
  for (size_t i = nearFirst; i < nearEnd; ++i) near(i);
}

bool row_window::bandIsNear(size_t band) const {
  // Two half-open ranges overlap: with [6, 17) near, bands 0 to 2 are drawn, band 3 (rows 24 to
  // 31) is not.
  return band * bandRows < nearEnd && (band + 1) * bandRows > nearFirst;
}

platform::Group& row_window::groupFor(size_t index) {
  platform::Group*& band = bands.at(index / bandRows);
  if (band == nullptr) {
    band = platform::newGroup(rowsLayer);
    band->isVisible = bandIsNear(index / bandRows);
  }
  return *band;
}

void row_window::clear() {
  following.reset();
  near = nullptr;
  rowsLayer = nullptr;
  list = nullptr;
  spans.clear();
  bands.clear();
}
