#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/display_object.h"
#include "platform/shapes.h"

// Factories of the display tree. Each makes its object inside `parent`
// (nullptr: the runtime's stage), in front of the siblings there, and returns
// it. The parent owns it: keep the pointer only as long as you own the parent,
// and a Handle for anything longer.
//
// A widget typically owns one group and everything in it:
//   group = platform::newGroup(parent);
//   platform::Rect* back = platform::newRect(group, 0, 0, width, height);
//   back->setFillColor(0, 0, 0, 0.5);
//   group->addTouchListener([this](const platform::TouchEvent& e) { return onTouch(e); });
//   holdTimer = platform::timer::performWithDelay(1000, [this](const platform::TimerEvent&) { onHold(); });
//   platform::transition::to(group, {.time = 300, .alpha = 1});
// and its remove() (or destructor) calls group->removeSelf(): the listeners
// and the transition go with the group, the ScopedTimer field with the widget.
// Listeners that capture `this` must not outlive the widget: remove its group first.
namespace platform {

Group* newGroup(Group* parent);
// A clipping container of width x height (see Container for its origin).
Container* newContainer(Group* parent, double width, double height);
Rect* newRect(Group* parent, double x, double y, double width, double height);
RoundedRect* newRoundedRect(Group* parent, double x, double y, double width, double height,
                            double cornerRadius);
// Vertices in any frame; (x, y) places the centre of their bounds.
Polygon* newPolygon(Group* parent, double x, double y, const std::vector<Point>& vertices);
// Textured triangles (see Mesh); (x, y) places their bounds by the anchors.
Mesh* newMesh(Group* parent, double x, double y, const std::string& path, const std::vector<Point>& vertices,
              std::vector<Point> uv, std::vector<int> indices);
// A polyline through the points (content of the parent's space).
Line* newLine(Group* parent, const std::vector<Point>& points);
// Image paths name files as imageFile() resolves them (relative: in the resource folder).
// An image at its natural size, centred on (x, y); a file the renderer cannot
// read gives an empty image and a console line.
Image* newImage(Group* parent, const std::string& path, double x = 0, double y = 0);
// An image, or one sheet frame, stretched to width x height.
Image* newImageRect(Group* parent, const std::string& path, double width, double height);
SheetFrame* newImageRect(Group* parent, std::shared_ptr<const ImageSheet> sheet, int frame, double width,
                         double height);
Sprite* newSprite(Group* parent, std::shared_ptr<const ImageSheet> sheet,
                  std::vector<SpriteSequence> sequences);
// An image of what `object` draws (ScreenCapture::captureObject), laid over
// the place where it draws; nullptr, with a console line, when it draws nothing.
Image* newCapture(Group* parent, const DisplayObject& object);

struct TextOptions {
  std::string text{};
  double x = 0;
  double y = 0;
  double width = 0;  // wrap width; 0: one line
  std::string font = "DejaVuSans";
  double fontSize = 12;
  TextAlign align = TextAlign::Left;
};
Text* newText(Group* parent, const TextOptions& options);

}  // namespace platform
