/*
 * Flattens a display tree into draw records, one for each drawable leaf visited. The renderer
 * keeps the list of its latest render call, while drawList itself keeps no state and can serve
 * other callers. Image sizes take a separate route through the reader, with a cache for relative
 * paths.
 */
#include "platform/null/null_renderer.h"

#include "platform/image_info.h"

namespace platform {

namespace {

int sheetFrameOf(const DisplayObject& object) {
  if (object.kind() == DisplayKind::SheetFrame) return static_cast<const SheetFrame&>(object).frame;
  if (object.kind() == DisplayKind::Sprite) return static_cast<const Sprite&>(object).sheetFrame();
  return 0;
}

std::string pathOf(const std::shared_ptr<const ImageSheet>& sheet) {
  return sheet ? sheet->path : std::string();
}

// The kind decides the cast, so it has to agree with the object's real type. Shapes without a
// source give an empty string.
std::string sourceOf(const DisplayObject& object) {
  switch (object.kind()) {
    case DisplayKind::Image:
      return static_cast<const Image&>(object).path;
    case DisplayKind::Mesh:
      return static_cast<const Mesh&>(object).path;
    case DisplayKind::SheetFrame:
      return pathOf(static_cast<const SheetFrame&>(object).sheet);
    case DisplayKind::Sprite:
      return pathOf(static_cast<const Sprite&>(object).sheet);
    case DisplayKind::Text:
      return static_cast<const Text&>(object).text();
    default:
      return {};
  }
}

// Where the mesh's vertices land and what they take of the picture.
void recordMesh(const Mesh& mesh, const Affine& transform, DrawRecord& record) {
  // Moves the vertices so that the anchor lands on the origin: for a mesh 100 wide, anchorX 0
  // shifts them by 50 and anchorX 0.5 by nothing.
  const Point shift{(0.5 - mesh.anchorX) * mesh.width, (0.5 - mesh.anchorY) * mesh.height};
  for (const Point& p : mesh.vertices())
    record.vertices.push_back(transform.apply(Point{p.x + shift.x, p.y + shift.y}));
  record.uv = mesh.uv();
  record.indices = mesh.indices();
}

}  // namespace

std::vector<DrawRecord> drawList(const DisplayObject& root, long long frame, const Affine& base) {
  std::vector<DrawRecord> records;
  forEachDrawable(
      root,
      [&](const DrawItem& item) {
        // Every leaf is a Shape; groups are never visited.
        const auto& shape = static_cast<const Shape&>(item.object);
        // The values follow the field order of DrawRecord; the mesh fields at its end stay empty
        // unless recordMesh fills them.
        records.push_back({shape.kind(), frame, sheetFrameOf(shape), item.transform.apply(Point{}),
                           shape.boundsUnder(item.transform), shape.fill, item.alpha, shape.effect, item.clip,
                           sourceOf(shape), shape.multiswap});
        if (shape.kind() == DisplayKind::Mesh)
          recordMesh(static_cast<const Mesh&>(shape), item.transform, records.back());
      },
      base);
  return records;
}

void NullRenderer::render(const Group& stage) {
  // Counted up before the walk, so the first render makes records of frame 1.
  records = drawList(stage, ++frames);
}

std::optional<Size> NullRenderer::pngHeaderSize(const std::string& path) {
  const auto size = image_info::pngSize(imageFile(path));
  if (!size) return std::nullopt;
  return Size{static_cast<double>(size->width), static_cast<double>(size->height)};
}

std::optional<Size> NullRenderer::imageSize(const std::string& path) {
  if (!reader) return std::nullopt;
  // Relative paths name resources; documents (absolute) may be downloaded anew.
  if (std::filesystem::path(path).is_absolute()) return reader(path);
  // Keyed by the resolved file, so different spellings that resolve alike share one entry.
  const std::string key = imageFile(path).string();
  if (const auto known = resourceSizes.find(key); known != resourceSizes.end()) return known->second;
  const auto size = reader(path);
  // A failed read is not kept, so the next call asks the reader again.
  if (size) resourceSizes.emplace(key, *size);
  return size;
}

}  // namespace platform
