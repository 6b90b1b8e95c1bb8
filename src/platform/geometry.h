#pragma once
#include <algorithm>
#include <cmath>
#include <limits>

// Plain value types of the display tree: points, sizes, boxes, colours and the
// affine transform that maps an object's local space into its parent's.
namespace platform {

struct Point {
  double x = 0;
  double y = 0;
  bool operator==(const Point&) const = default;
};

struct Size {
  double width = 0;
  double height = 0;
  bool operator==(const Size&) const = default;
};

// An axis-aligned box given by its edges; an empty box has xMin > xMax.
struct Bounds {
  double xMin = std::numeric_limits<double>::infinity();
  double yMin = std::numeric_limits<double>::infinity();
  double xMax = -std::numeric_limits<double>::infinity();
  double yMax = -std::numeric_limits<double>::infinity();

  static Bounds box(double left, double top, double width, double height) {
    return {left, top, left + width, top + height};
  }
  bool empty() const { return xMin > xMax || yMin > yMax; }
  double width() const { return empty() ? 0 : xMax - xMin; }
  double height() const { return empty() ? 0 : yMax - yMin; }
  bool contains(Point p) const { return p.x >= xMin && p.x <= xMax && p.y >= yMin && p.y <= yMax; }
  void add(Point p) {
    xMin = std::min(xMin, p.x);
    yMin = std::min(yMin, p.y);
    xMax = std::max(xMax, p.x);
    yMax = std::max(yMax, p.y);
  }
  void add(const Bounds& other) {
    if (other.empty()) return;
    add(Point{other.xMin, other.yMin});
    add(Point{other.xMax, other.yMax});
  }
  Bounds intersect(const Bounds& other) const {
    return {std::max(xMin, other.xMin), std::max(yMin, other.yMin), std::min(xMax, other.xMax),
            std::min(yMax, other.yMax)};
  }
  bool operator==(const Bounds&) const = default;
};

// Colour components from 0 to 1.
struct Color {
  double r = 1;
  double g = 1;
  double b = 1;
  double a = 1;
  bool operator==(const Color&) const = default;
};

// x' = a*x + c*y + tx, y' = b*x + d*y + ty (y grows downwards, rotation in
// degrees is clockwise on the screen).
struct Affine {
  double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  static Affine of(double x, double y, double rotation, double xScale, double yScale) {
    const double radians = rotation * 3.14159265358979323846 / 180.0;
    const double cs = rotation == 0 ? 1 : std::cos(radians);
    const double sn = rotation == 0 ? 0 : std::sin(radians);
    return {cs * xScale, sn * xScale, -sn * yScale, cs * yScale, x, y};
  }
  Point apply(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  // this after inner: first inner, then this.
  Affine operator*(const Affine& inner) const {
    return {a * inner.a + c * inner.b, b * inner.a + d * inner.b,        a * inner.c + c * inner.d,
            b * inner.c + d * inner.d, a * inner.tx + c * inner.ty + tx, b * inner.tx + d * inner.ty + ty};
  }
  // A transform with a zero scale has no inverse; it maps every point to the origin's image.
  Affine inverse() const {
    const double det = a * d - b * c;
    if (det == 0) return {0, 0, 0, 0, 0, 0};
    return {d / det, -b / det, -c / det, a / det, (c * ty - d * tx) / det, (b * tx - a * ty) / det};
  }
  Bounds apply(const Bounds& box) const {
    Bounds out;
    if (box.empty()) return out;
    out.add(apply(Point{box.xMin, box.yMin}));
    out.add(apply(Point{box.xMax, box.yMin}));
    out.add(apply(Point{box.xMin, box.yMax}));
    out.add(apply(Point{box.xMax, box.yMax}));
    return out;
  }
};

}  // namespace platform
