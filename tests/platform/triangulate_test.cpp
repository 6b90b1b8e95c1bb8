/*
 * Checks that triangulate() cuts an outline into triangles, returned as index triples into its
 * points, by comparing areas.
 */
#include "platform/triangulate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace platform;

namespace {

// Absolute values make the winding of a triangle irrelevant, and overlapping triangles count
// twice, so an overlap raises the sum.
double areaOf(const std::vector<Point>& p, const std::vector<int>& triangles) {
  double area = 0;
  for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
    const Point a = p[triangles[i]], b = p[triangles[i + 1]], c = p[triangles[i + 2]];
    area += std::abs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) / 2;
  }
  return area;
}

}  // namespace

TEST(Triangulate, CoversConvexAndConcaveOutlinesOfEitherWindingExactly) {
  const std::vector<Point> square{{0, 0}, {4, 0}, {4, 4}, {0, 4}};
  const std::vector<Point> ell{{0, 0}, {4, 0}, {4, 1}, {1, 1}, {1, 4}, {0, 4}};  // area 7
  std::vector<Point> reversed(ell.rbegin(), ell.rend());
  EXPECT_EQ(areaOf(square, triangulate(square)), 16);
  // Six corners give 6 - 2 = 4 triangles of three indices.
  EXPECT_EQ(triangulate(ell).size(), 12u);
  EXPECT_EQ(areaOf(ell, triangulate(ell)), 7) << "no triangle may cover the notch";
  EXPECT_EQ(areaOf(reversed, triangulate(reversed)), 7);
  // Points on one line enclose nothing.
  EXPECT_TRUE(triangulate({{0, 0}, {1, 1}, {2, 2}}).empty());
  EXPECT_TRUE(triangulate({{0, 0}, {1, 1}}).empty());
}
