/*
 * Creates display objects that are already attached to a parent, so none exists without an owner.
 * Construction goes through make, which picks the owning group, and factories that take a position
 * then pass the object through placed. An unreadable image in newImage or an absent sheet frame is
 * reported on the console and still yields an object. newCapture is the one that can return
 * nullptr, and it takes its image out of the tree again if the capture fails.
 */
#include "platform/display.h"

#include "platform/console.h"
#include "platform/renderer.h"
#include "platform/runtime.h"
#include "platform/services.h"

namespace platform {

namespace {
template <class T, class... Args>
T* make(Group* parent, Args&&... args) {
  Group& owner = parent != nullptr ? *parent : runtime().stage();
  return owner.add<T>(std::forward<Args>(args)...);
}

// Returns the pointer with its own type, so a factory can wrap make and placed in one expression.
template <class T>
T* placed(T* object, double x, double y) {
  object->x = x;
  object->y = y;
  return object;
}

// The callback cannot stop the walk, so the flag is simply set again for each further item.
bool drawsSomething(const DisplayObject& object) {
  bool drawn = false;
  forEachDrawable(object, [&drawn](const DrawItem&) { drawn = true; });
  return drawn;
}
}  // namespace

Group* newGroup(Group* parent) {
  return make<Group>(parent);
}

Container* newContainer(Group* parent, double width, double height) {
  return make<Container>(parent, width, height);
}

Rect* newRect(Group* parent, double x, double y, double width, double height) {
  return placed(make<Rect>(parent, width, height), x, y);
}

RoundedRect* newRoundedRect(Group* parent, double x, double y, double width, double height,
                            double cornerRadius) {
  return placed(make<RoundedRect>(parent, width, height, cornerRadius), x, y);
}

Polygon* newPolygon(Group* parent, double x, double y, const std::vector<Point>& vertices) {
  return placed(make<Polygon>(parent, vertices), x, y);
}

Mesh* newMesh(Group* parent, double x, double y, const std::string& path, const std::vector<Point>& vertices,
              std::vector<Point> uv, std::vector<int> indices) {
  // uv and indices arrive by value and are moved on, which spares a second copy of large meshes.
  return placed(make<Mesh>(parent, path, vertices, std::move(uv), std::move(indices)), x, y);
}

Line* newLine(Group* parent, const std::vector<Point>& points) {
  return make<Line>(parent, points);
}

Image* newImage(Group* parent, const std::string& path, double x, double y) {
  const auto size = runtime().renderer().imageSize(path);
  if (!size) console::print("newImage: cannot read the image " + path);
  const Size natural = size.value_or(Size{});
  return placed(make<Image>(parent, path, natural.width, natural.height), x, y);
}

// The size is given, so the renderer is not asked for it, and an unreadable file is not reported
// here as it is in newImage.
Image* newImageRect(Group* parent, const std::string& path, double width, double height) {
  return make<Image>(parent, path, width, height);
}

SheetFrame* newImageRect(Group* parent, std::shared_ptr<const ImageSheet> sheet, int frame, double width,
                         double height) {
  // The null test must come first, and the whole check must precede the move of sheet below. A
  // null sheet gives the same console line as a missing frame.
  if (!sheet || sheet->frame(frame) == nullptr)
    console::print("newImageRect: the sheet has no frame " + std::to_string(frame));
  return make<SheetFrame>(parent, std::move(sheet), frame, width, height);
}

Sprite* newSprite(Group* parent, std::shared_ptr<const ImageSheet> sheet,
                  std::vector<SpriteSequence> sequences) {
  return make<Sprite>(parent, std::move(sheet), std::move(sequences));
}

Image* newCapture(Group* parent, const DisplayObject& object) {
  // Counts across all calls, so keys run "capture:1", "capture:2" and do not repeat; a failed
  // capture uses up its number too.
  static long long captures = 0;
  if (!drawsSomething(object)) {
    console::print("newCapture: the object draws nothing");
    return nullptr;
  }
  // A key no image file has: captured pictures are found by it before any file is read.
  Image* image = make<Image>(parent, "capture:" + std::to_string(++captures), 0, 0);
  // The image is still 0 by 0 at this point; its size comes from the returned box.
  const std::optional<Bounds> box = screenCapture().captureObject(object, image->path, *image);
  if (!box) {
    // The parent already owns the image, so removing it is what destroys it.
    image->removeSelf();
    console::print("newCapture: the picture could not be made");
    return nullptr;
  }
  image->width = box->width();
  image->height = box->height();
  // The box is in content space but x and y are in the parent's. A box from 100 to 300 has its
  // centre at 200, which is 150 inside an unscaled parent at x 50. The image's own parent is asked
  // because the argument may be nullptr.
  const Point centre =
      image->parent()->contentToLocal((box->xMin + box->xMax) / 2, (box->yMin + box->yMax) / 2);
  return placed(image, centre.x, centre.y);
}

Text* newText(Group* parent, const TextOptions& options) {
  return placed(
      make<Text>(parent, options.text, options.font, options.fontSize, options.width, options.align),
      options.x, options.y);
}

}  // namespace platform
