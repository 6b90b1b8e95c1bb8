#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/display_object.h"
#include "platform/image_info.h"
#include "platform/shapes.h"

// Nine-slice meshes: a textured mesh that stretches the middle of a source
// image and keeps its borders. A developer utility; nothing in the game loads it.
namespace meshtool {

// The mesh being built, as flat lists of numbers, with the 1-based counters
// of the next free place in each list.
struct State {
  std::map<std::string, platform::ImageSize> cachedImageSizes;
  std::string textureName;
  double invWidth = 0;
  double invHeight = 0;
  std::vector<double> vertices;  // x, y of each corner
  std::vector<double> uv;        // u, v of each corner
  std::vector<int> indices;      // 1-based corner numbers, three per triangle
  int numVertices = 1;
  int numUV = 1;
  int numIndices = 1;
};
const State& state();

// The image's pixel size, read from its file once; nothing for a file that is no PNG.
std::optional<platform::ImageSize> getTextureSize(const std::string& imageName);

struct MeshOptions {
  std::string imageName{};
};
// Starts a mesh over the image; false (and a console line) when its size cannot be read.
bool beginMesh(const MeshOptions& options);
// Appends the rectangle at (x, y) of width x height showing the source rectangle.
void addQuad(double x, double y, double width, double height, double sourceX, double sourceY,
             double sourceWidth, double sourceHeight);
// The mesh of everything added, placed at (x, y) by its anchor fractions.
platform::Mesh* createMesh(platform::Group* parent, double x = 0, double y = 0, double anchorX = 0,
                           double anchorY = 0);

struct PatchOptions {
  std::string imageName{};
  double sourceX = 0;
  double sourceY = 0;
  std::optional<double> sourceWidth{};  // the whole image by default
  std::optional<double> sourceHeight{};
  std::optional<double> borderWidth{};  // a third of the source, rounded down, by default
  std::optional<double> borderHeight{};
  bool fillCenter = false;
  double anchorX = 0;
  double anchorY = 0;
  platform::Group* group = nullptr;  // the stage when none is given
};
// A nine-slice of the source at (x, y) sized width x height; nullptr when the image cannot be read.
platform::Mesh* create9Patch(double x, double y, double width, double height, const PatchOptions& options);

}  // namespace meshtool
