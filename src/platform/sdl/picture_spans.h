// How a scaled picture is cut at whole source pixels so that each copy stays inside the visible area.
#pragma once
#include <array>
#include <cstddef>

namespace platform::sdl {

// Source pixels [source, source + count) fill the output pixels [from, to) of one axis.
struct Span {
  int source = 0;
  int count = 0;
  int from = 0;
  int to = 0;
  bool operator==(const Span&) const = default;
};

// At most three spans: a partly visible first pixel, the wholly visible ones, a partly visible last one.
struct Spans {
  std::array<Span, 3> spans{};
  std::size_t size = 0;
  const Span* begin() const { return spans.data(); }
  const Span* end() const { return spans.data() + size; }
};

// One axis of a picture of `pixels` source pixels (the first at `firstSource`)
// drawn over the output from `start` for `length` (> 0), mirrored when
// `flipped`, seen through the output pixels [visibleFrom, visibleTo). Source
// pixel edges land on the nearest output pixel edge, so under nearest
// sampling the spans give exactly the pixels of one uncut copy.
Spans visibleSpans(double start, double length, int firstSource, int pixels, bool flipped, int visibleFrom,
                   int visibleTo);

}  // namespace platform::sdl
