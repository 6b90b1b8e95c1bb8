/*
 * Makes an image of a display object and recolours only that image, through its fill effect for
 * the white silhouette or through its fill for a tint. Both public functions rely on capture,
 * which moves the object out of its group for a moment and then puts it back.
 */
#include "module/shapeMaker.h"

#include <optional>
#include <string>

#include "platform/console.h"
#include "platform/display.h"

namespace shapeMaker {

namespace {

using platform::Color;

std::optional<Color> tint(std::string_view name) {
  if (name == "yellow") return Color{1, 1, 0, 1};
  if (name == "purple") return Color{0.23, 0, 0.39, 1};
  if (name == "red") return Color{1, 0, 0, 1};
  return std::nullopt;
}

platform::Image* capture(platform::DisplayObject* object) {
  if (object == nullptr) return nullptr;
  platform::Group* parent = object->parent();
  if (parent == nullptr) {
    platform::console::print("shapeMaker: the object is in no group");
    return nullptr;
  }
  const double alpha = object->alpha;
  object->alpha = 1;
  platform::Group* alone = platform::newGroup(nullptr);
  alone->insert(*object);
  platform::Image* shape = platform::newCapture(nullptr, *alone);
  // The object goes back to its parent before the temporary group is removed, or it would be
  // removed along with it.
  parent->insert(*object, 0);
  alone->removeSelf();
  object->alpha = alpha;
  return shape;
}

}  // namespace

platform::Image* create(platform::DisplayObject* object) {
  platform::Image* shape = capture(object);
  if (shape != nullptr) shape->effect = platform::FillEffect::White;
  return shape;
}

platform::Image* createColorShape(platform::DisplayObject* object, std::string_view colorName) {
  const std::optional<Color> color = tint(colorName);
  if (!color && object != nullptr)
    platform::console::print("shapeMaker: unknown colour " + std::string(colorName));
  platform::Image* shape = capture(object);
  if (shape != nullptr && color) shape->fill = *color;
  return shape;
}

}  // namespace shapeMaker
