#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/display_object.h"
#include "platform/multiswap.h"

// The leaf objects of the display tree.
namespace platform {

// A filter on an object's fill: Brightness lightens by `effectIntensity`
// (0 to 1), Grayscale drops the colour, White draws every visible pixel white
// with its alpha kept (a silhouette; an image's fill still tints it),
// Multiswap replaces the key colours of a picture by others (`multiswap`).
enum class FillEffect { None, Brightness, Grayscale, White, Multiswap };

// A leaf with a size, a fill (the colour of a shape, the tint of an image or
// a text's colour), an optional stroke and a fill effect.
class Shape : public DisplayObject {
 public:
  double width = 0;
  double height = 0;
  Color fill;
  Color stroke{0, 0, 0, 1};
  double strokeWidth = 0;
  FillEffect effect = FillEffect::None;
  double effectIntensity = 0;
  std::shared_ptr<const Multiswap> multiswap;  // the colours of FillEffect::Multiswap

  void setFillColor(double r, double g, double b, double a = 1) { fill = {r, g, b, a}; }
  void setStrokeColor(double r, double g, double b, double a = 1) { stroke = {r, g, b, a}; }
  // The object's box in local space, placed around its origin by the anchors.
  Bounds hitBox() const override { return Bounds::box(-anchorX * width, -anchorY * height, width, height); }
  // Adds "width", "height", "effectIntensity" and the fill's "fillR", "fillG", "fillB", "fillA".
  double* numberProperty(std::string_view name) override;

 protected:
  Shape(DisplayKind kind, double width, double height) : DisplayObject(kind), width(width), height(height) {}
};

class Rect : public Shape {
 public:
  Rect(double width, double height) : Shape(DisplayKind::Rect, width, height) {}
};

class RoundedRect : public Shape {
 public:
  RoundedRect(double width, double height, double cornerRadius)
      : Shape(DisplayKind::RoundedRect, width, height), cornerRadius(cornerRadius) {}
  double cornerRadius;
  double* numberProperty(std::string_view name) override;
};

// A closed polygon. Its vertices are kept relative to the centre of their
// bounds, so (x, y) places that centre (with the default anchors).
class Polygon : public Shape {
 public:
  explicit Polygon(const std::vector<Point>& vertices);
  const std::vector<Point>& vertices() const { return points; }

 private:
  std::vector<Point> points;
};

// An open polyline drawn with `stroke` and `strokeWidth` (1 by default). (x, y)
// is its first point; the points are kept relative to it and anchors do not apply.
class Line : public Shape {
 public:
  explicit Line(const std::vector<Point>& points);
  const std::vector<Point>& points() const { return vertices; }
  void append(Point next);
  Bounds hitBox() const override;

 private:
  std::vector<Point> vertices;
};

// Triangles of an image file: `vertices` in any frame with their texture
// coordinates `uv` (fractions of the image) and `indices` (0-based, three per
// triangle; triangles naming missing vertices are dropped). The vertices are kept relative to the centre of
// their bounds, so the anchors place that box as they place a rectangle.
class Mesh : public Shape {
 public:
  Mesh(std::string path, const std::vector<Point>& vertices, std::vector<Point> uv, std::vector<int> indices);
  const std::string path;
  const std::vector<Point>& vertices() const { return points; }
  const std::vector<Point>& uv() const { return coordinates; }
  const std::vector<int>& indices() const { return triangles; }

 private:
  std::vector<Point> points;
  std::vector<Point> coordinates;
  std::vector<int> triangles;
};

// An image file drawn at width x height.
class Image : public Shape {
 public:
  Image(std::string path, double width, double height)
      : Shape(DisplayKind::Image, width, height), path(std::move(path)) {}
  const std::string path;
};

// A sheet image cut into frames, numbered from 1 in the order given.
struct ImageSheet {
  struct Frame {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
  };
  std::string path;
  std::vector<Frame> frames;
  double sheetContentWidth = 0;
  double sheetContentHeight = 0;

  // The frame numbered n (1-based), or nullptr.
  const Frame* frame(int n) const;
  // Equal frames of width x height filling the sheet row by row, `count` of them.
  static std::shared_ptr<const ImageSheet> grid(std::string path, double frameWidth, double frameHeight,
                                                int count, double sheetWidth);
};

// One frame of a sheet, stretched to width x height.
class SheetFrame : public Shape {
 public:
  SheetFrame(std::shared_ptr<const ImageSheet> sheet, int frame, double width, double height)
      : Shape(DisplayKind::SheetFrame, width, height), sheet(std::move(sheet)), frame(frame) {}
  const std::shared_ptr<const ImageSheet> sheet;
  int frame;  // 1-based
};

// A named run of sheet frames that a sprite plays.
struct SpriteSequence {
  enum class Direction { Forward, Bounce };
  std::string name{};
  int start = 1;  // consecutive frames start .. start + count - 1,
  int count = 1;
  std::vector<int> frames{};  // unless an explicit list of frame numbers is given
  double time = 0;            // ms for one pass; 0: one display frame (1000/60 ms) per frame
  int loopCount = 0;          // passes before it stops; 0: forever
  Direction loopDirection = Direction::Forward;

  int length() const { return frames.empty() ? count : static_cast<int>(frames.size()); }
  // The sheet frame at a 1-based position of the sequence.
  int sheetFrameAt(int position) const {
    return frames.empty() ? start + position - 1 : frames.at(position - 1);
  }
};

enum class SpritePhase { Began, Loop, Ended };

// A sprite: plays named frame sequences of a sheet against the clock.
// Playing sprites advance once per frame, with transitions.
class Sprite : public Shape {
 public:
  // Without sequences the sprite has one sequence "default" over every frame of the sheet.
  Sprite(std::shared_ptr<const ImageSheet> sheet, std::vector<SpriteSequence> sequences);

  const std::shared_ptr<const ImageSheet> sheet;
  // Told when a sequence begins to play, starts a new pass and stops at its end.
  std::function<void(SpritePhase)> onSprite;

  // Switches to the named sequence at its first frame and stops playing; an
  // unknown name keeps the current one and says so on the console.
  void setSequence(std::string_view name);
  void play();
  void pause();
  // Shows a 1-based position of the current sequence (clamped; 0 shows the first).
  void setFrame(int position);
  const std::string& sequence() const { return current().name; }
  int frame() const { return position; }  // 1-based position in the sequence
  int sheetFrame() const { return current().sheetFrameAt(position); }
  int numFrames() const { return current().length(); }
  bool isPlaying() const { return playing; }
  // Moves the animation on by `ms` (the frame loop calls it).
  void advance(double ms);

 private:
  const SpriteSequence& current() const { return sequences.at(sequenceIndex); }
  double frameTime() const;

  std::vector<SpriteSequence> sequences;
  size_t sequenceIndex = 0;
  int position = 1;
  double elapsed = 0;  // ms into the current sequence
  bool playing = false;
};

enum class TextAlign { Left, Center, Right };

// Text in a system font. Its size is measured by the renderer when the text
// changes; a wrap width of 0 keeps it on one line.
class Text : public Shape {
 public:
  Text(std::string text, std::string font, double fontSize, double wrapWidth, TextAlign align);

  const std::string& text() const { return content; }
  void setText(std::string text);
  const std::string font;
  const double fontSize;
  const double wrapWidth;
  const TextAlign align;

 private:
  void measure();
  std::string content;
};

}  // namespace platform
