#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/display_object.h"
#include "platform/geometry.h"

// What the frame loop draws through. Backends implement it (the SDL window or
// off-screen surface, the null renderer of tests); the core never sees how.
namespace platform {

// Which renderer a backend draws with: accelerated where one can be made, else software.
enum class RendererChoice { Auto, Software, OpenGL };

class Renderer {
 public:
  virtual ~Renderer() = default;

  // Draws one frame of the tree under `stage`.
  virtual void render(const Group& stage) = 0;
  // The natural size of an image file, or nothing when it cannot be read.
  virtual std::optional<Size> imageSize(const std::string& path) = 0;
  // The size of a system-font text; a wrap width of 0 keeps it on one line.
  // The default is an estimate for backends without fonts.
  virtual Size measureText(std::string_view text, std::string_view font, double fontSize, double wrapWidth);
};

// The file an image path names: a relative path lies in the resource folder,
// an absolute one (a downloaded image in the documents folder) is taken as it is.
std::filesystem::path imageFile(const std::string& path);

// One leaf to draw: its transform from local to content space, its alpha
// multiplied down the tree, and the clipping box of its containers (content space).
struct DrawItem {
  const DisplayObject& object;
  const Affine& transform;
  double alpha;
  const std::optional<Bounds>& clip;
};

// The clip that holds for the children of a group: a container narrows its
// parent's clip to its own box.
inline std::optional<Bounds> childClip(const DisplayObject& group, const Affine& transform,
                                       const std::optional<Bounds>& parentClip) {
  if (group.kind() != DisplayKind::Container) return parentClip;
  const Bounds box = transform.apply(static_cast<const Container&>(group).clipBox());
  return parentClip ? parentClip->intersect(box) : box;
}

namespace detail {
template <class Visit>
void walk(const DisplayObject& object, const Affine& parentTransform, double parentAlpha,
          const std::optional<Bounds>& parentClip, Visit& visit) {
  if (!object.isVisible || object.alpha <= 0) return;
  const Affine transform = parentTransform * object.localTransform();
  const double alpha = parentAlpha * object.alpha;
  if (object.kind() != DisplayKind::Group && object.kind() != DisplayKind::Container) {
    visit(DrawItem{object, transform, alpha, parentClip});
    return;
  }
  const std::optional<Bounds> clip = childClip(object, transform, parentClip);
  const auto& group = static_cast<const Group&>(object);
  for (size_t i = 0; i < group.numChildren(); ++i) walk(group.child(i), transform, alpha, clip, visit);
}
}  // namespace detail

// Visits every visible leaf under `root` back to front, the order of painting;
// `base` maps the root's parent space to content space.
template <class Visit>
void forEachDrawable(const DisplayObject& root, Visit&& visit, const Affine& base = Affine{}) {
  detail::walk(root, base, 1.0, std::nullopt, visit);
}

}  // namespace platform
