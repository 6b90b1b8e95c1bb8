#include "platform/triangulate.h"

#include <cstddef>

namespace platform {

namespace {

double cross(Point o, Point a, Point b) {
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

double signedArea(const std::vector<Point>& polygon) {
  double area = 0;
  for (size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
    area += polygon[j].x * polygon[i].y - polygon[i].x * polygon[j].y;
  }
  return area / 2;
}

bool inside(Point p, Point a, Point b, Point c) {
  return cross(a, b, p) >= 0 && cross(b, c, p) >= 0 && cross(c, a, p) >= 0;
}

// Whether the corner at ring[i] is convex and holds no other point of the ring.
bool isEar(const std::vector<Point>& polygon, const std::vector<int>& ring, size_t i) {
  const size_t n = ring.size();
  const Point a = polygon[ring[(i + n - 1) % n]];
  const Point b = polygon[ring[i]];
  const Point c = polygon[ring[(i + 1) % n]];
  if (cross(a, b, c) <= 0) return false;
  for (size_t k = 0; k < n; ++k) {
    if (k == i || k == (i + 1) % n || k == (i + n - 1) % n) continue;
    if (inside(polygon[ring[k]], a, b, c)) return false;
  }
  return true;
}

}  // namespace

std::vector<int> triangulate(const std::vector<Point>& polygon) {
  std::vector<int> triangles;
  if (polygon.size() < 3) return triangles;
  const double area = signedArea(polygon);
  if (area == 0) return triangles;
  // Walk the ring counter-clockwise in the y-down frame (positive area).
  std::vector<int> ring;
  for (size_t i = 0; i < polygon.size(); ++i) {
    ring.push_back(static_cast<int>(area > 0 ? i : polygon.size() - 1 - i));
  }
  while (ring.size() > 3) {
    size_t ear = 0;
    while (ear < ring.size() && !isEar(polygon, ring, ear)) ++ear;
    // A self-touching outline has no ear left: cut the rest as a fan.
    if (ear == ring.size()) break;
    const size_t n = ring.size();
    triangles.insert(triangles.end(), {ring[(ear + n - 1) % n], ring[ear], ring[(ear + 1) % n]});
    ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(ear));
  }
  for (size_t i = 1; i + 1 < ring.size(); ++i)
    triangles.insert(triangles.end(), {ring[0], ring[i], ring[i + 1]});
  return triangles;
}

}  // namespace platform
