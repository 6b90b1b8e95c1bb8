/*
 * Collects textured rectangles in one shared state and turns them into a single mesh. The order of
 * calls is beginMesh, then addQuad for each rectangle, then createMesh; create9Patch runs the
 * whole sequence itself and so discards a mesh that was still being built. Corner numbers are
 * 1-based while collecting and become 0-based only when the mesh is made. Image sizes stay cached
 * across meshes.
 */
#include "module/utility/meshtool.h"

#include <cmath>

#include "platform/console.h"
#include "platform/display.h"
#include "platform/renderer.h"

namespace meshtool {

namespace {

// Keeps texture coordinates of the far edge just below 1.
constexpr double edgeInset = 0.0000001;

State& current() {
  static State instance;
  return instance;
}

}  // namespace

const State& state() {
  return current();
}

std::optional<platform::ImageSize> getTextureSize(const std::string& imageName) {
  State& s = current();
  if (const auto known = s.cachedImageSizes.find(imageName); known != s.cachedImageSizes.end())
    return known->second;
  const auto size = platform::image_info::pngSize(platform::imageFile(imageName));
  // Only successes are remembered; an unreadable image is tried again on the next call.
  if (size) s.cachedImageSizes.emplace(imageName, *size);
  return size;
}

// On failure the previous mesh's name, lists and counters stay untouched, because the size is
// checked before anything is reset.
bool beginMesh(const MeshOptions& options) {
  const auto size = getTextureSize(options.imageName);
  if (!size) {
    platform::console::print("meshtool: cannot read the image " + options.imageName);
    return false;
  }
  State& s = current();
  s.textureName = options.imageName;
  // Factor from pixels to texture coordinates. For a width of 100 it is 0.01 - 0.0000001, so the
  // right edge lands at 0.99999.
  s.invWidth = 1.0 / size->width - edgeInset;
  s.invHeight = 1.0 / size->height - edgeInset;
  s.vertices.clear();
  s.uv.clear();
  s.indices.clear();
  s.numVertices = s.numUV = s.numIndices = 1;
  return true;
}

void addQuad(double x, double y, double width, double height, double sourceX, double sourceY,
             double sourceWidth, double sourceHeight) {
  State& s = current();
  // Eight numbers per rectangle, so its first corner is always a whole corner number.
  const int b = 1 + (s.numVertices - 1) / 2;
  s.vertices.insert(s.vertices.end(), {x, y, x + width, y, x, y + height, x + width, y + height});
  // Two triangles sharing the diagonal from b + 1 to b + 2. For the second rectangle numVertices
  // is 9, so b is 5 and the corners are 5, 6, 7 and 7, 6, 8.
  s.indices.insert(s.indices.end(), {b, b + 1, b + 2, b + 2, b + 1, b + 3});
  const double u0 = sourceX * s.invWidth;
  const double v0 = sourceY * s.invHeight;
  const double u1 = (sourceX + sourceWidth) * s.invWidth;
  const double v1 = (sourceY + sourceHeight) * s.invHeight;
  // Same corner order as the vertices above; the two lists are matched by position.
  s.uv.insert(s.uv.end(), {u0, v0, u1, v0, u0, v1, u1, v1});
  s.numVertices += 8;
  s.numUV += 8;
  s.numIndices += 6;
}

// Reads the collected lists without clearing them, so a second call yields another mesh of the
// same rectangles.
platform::Mesh* createMesh(platform::Group* parent, double x, double y, double anchorX, double anchorY) {
  const State& s = current();
  std::vector<platform::Point> vertices;
  std::vector<platform::Point> uv;
  for (size_t i = 0; i + 1 < s.vertices.size(); i += 2)
    vertices.push_back({s.vertices[i], s.vertices[i + 1]});
  for (size_t i = 0; i + 1 < s.uv.size(); i += 2) uv.push_back({s.uv[i], s.uv[i + 1]});
  std::vector<int> indices;
  for (const int corner : s.indices) indices.push_back(corner - 1);
  platform::Mesh* mesh =
      platform::newMesh(parent, 0, 0, s.textureName, vertices, std::move(uv), std::move(indices));
  mesh->anchorX = anchorX;
  mesh->anchorY = anchorY;
  mesh->x = x;
  mesh->y = y;
  return mesh;
}

platform::Mesh* create9Patch(double x, double y, double width, double height, const PatchOptions& options) {
  if (!beginMesh({options.imageName})) return nullptr;
  // Answered from the cache that beginMesh has just filled, so the optional holds a value here.
  const platform::ImageSize size = *getTextureSize(options.imageName);
  const double sx = options.sourceX;
  const double sy = options.sourceY;
  const double sw = options.sourceWidth.value_or(size.width);
  const double sh = options.sourceHeight.value_or(size.height);
  const double bw = options.borderWidth.value_or(std::floor(sw / 3));
  const double bh = options.borderHeight.value_or(std::floor(sh / 3));
  // Example: a source 100 wide gives bw = 33 and mw = 34; drawn 200 wide, tw is 134, and 33 + 134
  // + 33 fills the width. tw is not negative as long as width is at least 2 * bw.
  const double mw = sw - 2 * bw;
  const double mh = sh - 2 * bh;
  const double tw = width - 2 * bw;
  const double th = height - 2 * bh;
  addQuad(0, 0, bw, bh, sx, sy, bw, bh);
  addQuad(bw, 0, tw, bh, sx + bw, sy, mw, bh);
  addQuad(bw + tw, 0, bw, bh, sx + bw + mw, sy, bw, bh);
  addQuad(0, bh, bw, th, sx, sy + bh, bw, mh);
  // Without fillCenter the mesh has eight rectangles and an open middle.
  if (options.fillCenter) addQuad(bw, bh, tw, th, sx + bw, sy + bh, mw, mh);
  addQuad(bw + tw, bh, bw, th, sx + bw + mw, sy + bh, bw, mh);
  addQuad(0, bh + th, bw, bh, sx, sy + bh + mh, bw, bh);
  addQuad(bw, bh + th, tw, bh, sx + bw, sy + bh + mh, mw, bh);
  addQuad(bw + tw, bh + th, bw, bh, sx + bw + mw, sy + bh + mh, bw, bh);
  return createMesh(options.group, x, y, options.anchorX, options.anchorY);
}

}  // namespace meshtool
