#pragma once
// A long list's rows built as they come near its view, so the list opens at
// once. A hidden extent spans every row from the start: the list measures
// its full height once, and rows built later do not move the view. Rows far
// from the view stay built but are not drawn, so a scrolled list stays cheap.
#include <functional>
#include <memory>
#include <vector>

#include "module/gui/scrollView.h"
#include "platform/display.h"
#include "platform/handle.h"
#include "platform/listeners.h"

// Where the rows stand in the list's content: evenly spaced, `step` apart.
struct RowLayout {
  double x = 0;
  double top = 0;
  double width = 0;
  double rowHeight = 0;
  double step = 0;
};

// Where one row of a list of rows of their own heights stands in its content.
struct RowSpan {
  double top = 0;
  double height = 0;
  double bottom() const { return top + height; }
};

// The layer of rows in a scroll view and which of them stand near the view.
class row_window {
 public:
  row_window() = default;
  row_window(const row_window&) = delete;
  row_window& operator=(const row_window&) = delete;
  // Replaces the layer in `list` by one spanning `count` rows; `near` is then
  // called with the index of each row near the view, now and at every frame.
  void show(::scrollView& list, size_t count, RowLayout layout, std::function<void(size_t)> near);
  // The same for rows at the given spans, top to bottom, `x` to `x` + `width` wide.
  void show(::scrollView& list, std::vector<RowSpan> spans, double x, double width,
            std::function<void(size_t)> near);
  void callNear();
  platform::Group* layer() const { return rowsLayer; }
  // The group that row is made in, inside the layer: drawn while the row is near the view.
  platform::Group& groupFor(size_t index);
  // Stops following the view and leaves the layer to go with the list.
  void clear();

 private:
  bool bandIsNear(size_t band) const;

  platform::Handle<::scrollView> list;
  platform::Group* rowsLayer = nullptr;
  std::vector<RowSpan> spans;
  size_t nearFirst = 0;  // the rows near the view at the last look: [nearFirst, nearEnd)
  size_t nearEnd = 0;
  std::vector<platform::Group*> bands;  // a group for every few rows, made at the first need
  std::function<void(size_t)> near;
  platform::Subscription following;
};

// The rows themselves, one entry a row in list order; rows not built yet are empty.
template <class Row>
class lazy_rows {
 public:
  using MakeRow = std::function<std::unique_ptr<Row>(size_t index, platform::Group& layer)>;

  void show(::scrollView& list, size_t count, RowLayout layout, MakeRow makeRow) {
    reset(count, std::move(makeRow));
    window.show(list, count, layout, [this](size_t i) { at(i); });
  }
  void show(::scrollView& list, std::vector<RowSpan> spans, double x, double width, MakeRow makeRow) {
    reset(spans.size(), std::move(makeRow));
    window.show(list, std::move(spans), x, width, [this](size_t i) { at(i); });
  }
  // The row at that index, built now if it was not yet.
  Row& at(size_t i) {
    if (!rows[i]) rows[i] = make(i, window.groupFor(i));
    return *rows[i];
  }
  void clear() {
    rows.clear();
    window.clear();
    make = nullptr;
  }

  const std::unique_ptr<Row>& operator[](size_t i) const { return rows[i]; }
  const std::unique_ptr<Row>& back() const { return rows.back(); }
  size_t size() const { return rows.size(); }
  bool empty() const { return rows.empty(); }
  auto begin() const { return rows.begin(); }
  auto end() const { return rows.end(); }

 private:
  void reset(size_t count, MakeRow makeRow) {
    rows.clear();
    rows.resize(count);
    make = std::move(makeRow);
  }

  std::vector<std::unique_ptr<Row>> rows;
  MakeRow make;
  row_window window;
};
