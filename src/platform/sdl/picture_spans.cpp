// Cutting a scaled picture at whole source pixels.
#include "platform/sdl/picture_spans.h"

#include <algorithm>
#include <cmath>

namespace platform::sdl {

namespace {

// Source slots, counted in output order, laid on whole output pixels. Three pixels over a length
// of 10 from 0 have a step of 3.33 and edges at 0, 3, 7 and 10.
class Axis {
 public:
  Axis(double start, double length, int pixels) : start(start), step(length / pixels), pixels(pixels) {}
  // The output edge before source slot k (k = pixels: after the last).
  double edge(int k) const { return std::floor(start + k * step + 0.5); }
  // The slot holding output pixel `at` (edge(0) <= at < edge(pixels)).
  int slotAt(double at) const {
    // Only a first guess, as edges are rounded: with that step output pixel 3 gives slot 0, but
    // edge(1) is 3, so the loop below moves on to slot 1.
    int k = std::clamp(static_cast<int>(std::floor((at - start) / step)), 0, pixels - 1);
    while (k > 0 && edge(k) > at) --k;
    while (k < pixels - 1 && edge(k + 1) <= at) ++k;
    return k;
  }

 private:
  double start;
  double step;
  int pixels;
};

}  // namespace

Spans visibleSpans(double start, double length, int firstSource, int pixels, bool flipped, int visibleFrom,
                   int visibleTo) {
  Spans out;
  // Written as a negation so that a NaN length is refused too.
  if (pixels <= 0 || !(length > 0) || !std::isfinite(start) || !std::isfinite(length)) return out;
  const Axis axis(start, length, pixels);
  const double lo = std::max(axis.edge(0), static_cast<double>(visibleFrom));
  const double hi = std::min(axis.edge(pixels), static_cast<double>(visibleTo));
  if (lo >= hi) return out;
  const int first = axis.slotAt(lo);
  const int last = axis.slotAt(hi - 1);
  const auto add = [&](int fromSlot, int toSlot, double from, double to) {
    if (toSlot < fromSlot || from >= to) return;
    // Mirrored, slots 0 to 1 of 5 pixels read from source 5 - 1 - 1 = 3, two pixels.
    const int source = flipped ? pixels - 1 - toSlot : fromSlot;
    out.spans[out.size++] = {firstSource + source, toSlot - fromSlot + 1, static_cast<int>(from),
                             static_cast<int>(to)};
  };
  // A single slot cut on both sides would otherwise be added twice.
  if (first == last) {
    add(first, first, lo, hi);
    return out;
  }
  const bool cutFirst = axis.edge(first) < lo;
  const bool cutLast = axis.edge(last + 1) > hi;
  if (cutFirst) add(first, first, lo, axis.edge(first + 1));
  const int wholeFirst = first + (cutFirst ? 1 : 0);
  const int wholeLast = last - (cutLast ? 1 : 0);
  // Empty when two cut slots are neighbours; add() then drops it.
  add(wholeFirst, wholeLast, axis.edge(wholeFirst), axis.edge(wholeLast + 1));
  if (cutLast) add(last, last, axis.edge(last), hi);
  return out;
}

}  // namespace platform::sdl
