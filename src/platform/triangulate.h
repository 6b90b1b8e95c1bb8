#pragma once
#include <vector>

#include "platform/geometry.h"

namespace platform {

// Cuts a simple polygon (convex or not, either winding) into triangles by
// ear clipping: index triples into `polygon`. Fewer than three points, or
// points all on one line, give none.
std::vector<int> triangulate(const std::vector<Point>& polygon);

}  // namespace platform
