#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/renderer.h"
#include "platform/shapes.h"

namespace platform {

// One drawn leaf as the null renderer saw it.
struct DrawRecord {
  DisplayKind kind = DisplayKind::Rect;
  long long frame = 0;  // which render call drew it, from 1
  int sheetFrame = 0;   // the sheet frame shown by a sheet frame or a sprite, else 0
  Point position;       // content position of the object's origin
  Bounds bounds;        // content box
  Color color;          // fill (an image's tint, a text's colour)
  double alpha = 1;     // the object's alpha times its groups'
  FillEffect effect = FillEffect::None;
  std::optional<Bounds> clip;
  std::string source;                            // image, mesh or sheet path, or the text
  std::shared_ptr<const Multiswap> multiswap{};  // the colours of FillEffect::Multiswap
  // A mesh's triangles: content positions of its vertices, texture coordinates and indices.
  std::vector<Point> vertices{};
  std::vector<Point> uv{};
  std::vector<int> indices{};
};

// What drawing `root` would paint, back to front, as records of frame `frame`;
// `base` maps the root's parent space to content space.
std::vector<DrawRecord> drawList(const DisplayObject& root, long long frame, const Affine& base = Affine{});

// A renderer without output: records what each frame would draw, for tests
// and headless runs.
class NullRenderer final : public Renderer {
 public:
  using ImageSizeReader = std::function<std::optional<Size>(const std::string& path)>;
  // `reader` gives images their natural size; by default it reads the PNG header of imageFile(path).
  explicit NullRenderer(ImageSizeReader reader = pngHeaderSize) : reader(std::move(reader)) {}
  static std::optional<Size> pngHeaderSize(const std::string& path);

  void render(const Group& stage) override;
  std::optional<Size> imageSize(const std::string& path) override;

  // The draw list of the last frame, back to front.
  const std::vector<DrawRecord>& lastFrame() const { return records; }
  long long framesRendered() const { return frames; }

 private:
  ImageSizeReader reader;
  std::map<std::string, Size, std::less<>> resourceSizes;  // resources do not change during a run
  std::vector<DrawRecord> records;
  long long frames = 0;
};

}  // namespace platform
