/*
 * Implements the leaf objects of the display tree: geometry stored relative to an origin, sprite
 * playback and text measurement. Polygon and Mesh share one centring step, while Line measures
 * from its first point. A Sprite derives its position from the milliseconds elapsed, so setFrame()
 * and advance() must keep the two in step. Sprite and Text call the global runtime, Text already
 * in its constructor.
 */
#include "platform/shapes.h"

#include <algorithm>
#include <cmath>

#include "platform/console.h"
#include "platform/runtime.h"

namespace platform {

// Gives a pointer to the live member, so a caller can read and write it by name while the object
// exists. Names unknown here pass on to the base class.
double* Shape::numberProperty(std::string_view name) {
  if (name == "width") return &width;
  if (name == "height") return &height;
  if (name == "effectIntensity") return &effectIntensity;
  if (name == "fillR") return &fill.r;
  if (name == "fillG") return &fill.g;
  if (name == "fillB") return &fill.b;
  if (name == "fillA") return &fill.a;
  return DisplayObject::numberProperty(name);
}

double* RoundedRect::numberProperty(std::string_view name) {
  if (name == "cornerRadius") return &cornerRadius;
  return Shape::numberProperty(name);
}

namespace {
Bounds boundsOf(const std::vector<Point>& points) {
  Bounds bounds;
  for (const Point& p : points) bounds.add(p);
  return bounds;
}

// The points relative to the centre of their bounds, whose size it gives.
std::vector<Point> centred(const std::vector<Point>& vertices, Size& size) {
  // The centre is that of the bounding box, not of the mass: (0,0), (10,0), (0,6) has centre (5,3)
  // and becomes (-5,-3), (5,-3), (-5,3), with size 10 by 6.
  const Bounds bounds = boundsOf(vertices);
  size = {bounds.width(), bounds.height()};
  const Point centre{(bounds.xMin + bounds.xMax) / 2, (bounds.yMin + bounds.yMax) / 2};
  std::vector<Point> points;
  points.reserve(vertices.size());
  for (const Point& p : vertices) points.push_back({p.x - centre.x, p.y - centre.y});
  return points;
}
}  // namespace

Polygon::Polygon(const std::vector<Point>& vertices) : Shape(DisplayKind::Polygon, 0, 0) {
  Size size;
  points = centred(vertices, size);
  width = size.width;
  height = size.height;
}

Mesh::Mesh(std::string path, const std::vector<Point>& vertices, std::vector<Point> uv,
           std::vector<int> indices)
    : Shape(DisplayKind::Mesh, 0, 0), path(std::move(path)), coordinates(std::move(uv)) {
  // Every vertex has texture coordinates and every triangle names vertices that exist.
  coordinates.resize(vertices.size());
  const int count = static_cast<int>(vertices.size());
  const auto exists = [count](int i) { return i >= 0 && i < count; };
  // One or two indices left over at the end are ignored. A triangle is dropped whole if any of its
  // indices is negative or too large.
  for (size_t t = 0; t + 3 <= indices.size(); t += 3) {
    if (exists(indices[t]) && exists(indices[t + 1]) && exists(indices[t + 2]))
      triangles.insert(triangles.end(), {indices[t], indices[t + 1], indices[t + 2]});
  }
  Size size;
  points = centred(vertices, size);
  width = size.width;
  height = size.height;
}

Line::Line(const std::vector<Point>& points) : Shape(DisplayKind::Line, 0, 0) {
  strokeWidth = 1;
  if (points.empty()) return;
  // The origin must be set before the loop, since append() subtracts it; the first vertex becomes
  // (0,0).
  x = points.front().x;
  y = points.front().y;
  for (const Point& p : points) append(p);
}

void Line::append(Point next) {
  // `next` is in the same frame as x and y. After the line has moved, a new point is taken
  // relative to where the line is now.
  vertices.push_back({next.x - x, next.y - y});
  const Bounds bounds = boundsOf(vertices);
  width = bounds.width();
  height = bounds.height();
}

Bounds Line::hitBox() const {
  Bounds bounds = boundsOf(vertices);
  // Width and height leave the stroke out, but the hit box includes it: points spanning 0 to 10
  // with a stroke of 4 give -2 to 12.
  const double half = strokeWidth / 2;
  if (!bounds.empty())
    bounds = {bounds.xMin - half, bounds.yMin - half, bounds.xMax + half, bounds.yMax + half};
  return bounds;
}

const ImageSheet::Frame* ImageSheet::frame(int n) const {
  if (n < 1 || n > static_cast<int>(frames.size())) return nullptr;
  return &frames[static_cast<size_t>(n - 1)];
}

std::shared_ptr<const ImageSheet> ImageSheet::grid(std::string path, double frameWidth, double frameHeight,
                                                   int count, double sheetWidth) {
  auto sheet = std::make_shared<ImageSheet>();
  sheet->path = std::move(path);
  // Only whole frames count: a sheet 100 wide with frames 30 wide has 3 per row. At least 1 keeps
  // the divisions below valid.
  const int perRow = std::max(1, static_cast<int>(sheetWidth / frameWidth));
  const auto rowOf = [perRow](int i) { return static_cast<double>(i / perRow); };  // whole rows
  for (int i = 0; i < count; ++i)
    sheet->frames.push_back({(i % perRow) * frameWidth, rowOf(i) * frameHeight, frameWidth, frameHeight});
  sheet->sheetContentWidth = sheetWidth;
  // Rounds up to full rows: 7 frames at 3 per row give (7 + 3 - 1) / 3 = 3 rows.
  sheet->sheetContentHeight = rowOf(count + perRow - 1) * frameHeight;
  return sheet;
}

Sprite::Sprite(std::shared_ptr<const ImageSheet> sheet, std::vector<SpriteSequence> sequenceList)
    : Shape(DisplayKind::Sprite, 0, 0), sheet(std::move(sheet)), sequences(std::move(sequenceList)) {
  // The parameter `sheet` has been moved from and hides the member, hence `this->sheet`.
  const int frameCount = this->sheet ? static_cast<int>(this->sheet->frames.size()) : 0;
  if (sequences.empty()) {
    SpriteSequence all;
    all.name = "default";
    // At least one frame, so that setFrame() has a valid range even without a sheet.
    all.count = std::max(1, frameCount);
    sequences.push_back(std::move(all));
  }
  if (const ImageSheet::Frame* first = this->sheet ? this->sheet->frame(sheetFrame()) : nullptr) {
    width = first->width;
    height = first->height;
  }
}

void Sprite::setSequence(std::string_view name) {
  const auto found =
      std::find_if(sequences.begin(), sequences.end(), [&](const auto& s) { return s.name == name; });
  if (found == sequences.end()) {
    console::print("sprite: no sequence named " + std::string(name));
    return;
  }
  sequenceIndex = static_cast<size_t>(found - sequences.begin());
  playing = false;
  // Comes after the index change, because setFrame() clamps and times by the current sequence.
  setFrame(1);
}

void Sprite::play() {
  if (playing) return;
  // Set before the calls below, so a handler that calls play() again returns at once. Playing
  // continues from the current position; it does not rewind.
  playing = true;
  runtime().animate(*this);
  if (onSprite) onSprite(SpritePhase::Began);
}

void Sprite::pause() {
  playing = false;
}

void Sprite::setFrame(int newPosition) {
  position = std::clamp(newPosition, 1, numFrames());
  // Keeps the clock in step with the position: with 4 frames in 400 ms, position 3 sets 200 ms,
  // and advance() goes on from there.
  elapsed = (position - 1) * frameTime();
}

double Sprite::frameTime() const {
  const SpriteSequence& s = current();
  return s.time > 0 ? s.time / s.length() : 1000.0 / 60.0;
}

void Sprite::advance(double ms) {
  if (!playing) return;
  const SpriteSequence& s = current();
  const int length = s.length();
  // A bounce pass goes up and back down without repeating its end frames.
  const int passLength =
      s.loopDirection == SpriteSequence::Direction::Bounce && length > 1 ? 2 * length - 2 : length;
  // The small addition keeps a quotient that rounding left just below a whole number from losing a
  // step.
  const long long before = static_cast<long long>(elapsed / frameTime() + 1e-9) / passLength;
  elapsed += ms;
  const long long step = static_cast<long long>(elapsed / frameTime() + 1e-9);
  const long long pass = step / passLength;
  if (s.loopCount > 0 && pass >= s.loopCount) {
    playing = false;
    // A finished bounce rests on its first frame, a forward run on its last.
    position = s.loopDirection == SpriteSequence::Direction::Bounce && length > 1 ? 1 : length;
    elapsed = (position - 1) * frameTime();
    // Position, clock and flag are settled before the handler runs, so it can start another
    // sequence without being overwritten.
    if (onSprite) onSprite(SpritePhase::Ended);
    return;
  }
  const int inPass = static_cast<int>(step % passLength);
  // On the way down in a bounce over 4, step 4 gives 6 - 4 + 1 = 3 and step 5 gives 2.
  position = inPass < length ? inPass + 1 : passLength - inPass + 1;
  // A long frame that crosses several passes reports Loop once.
  if (pass != before && onSprite) onSprite(SpritePhase::Loop);
}

Text::Text(std::string text, std::string font, double fontSize, double wrapWidth, TextAlign align)
    : Shape(DisplayKind::Text, 0, 0),
      font(std::move(font)),
      fontSize(fontSize),
      wrapWidth(wrapWidth),
      align(align),
      content(std::move(text)) {
  measure();
}

void Text::setText(std::string text) {
  content = std::move(text);
  measure();
}

void Text::measure() {
  // Replaces width and height, so a size set by hand is lost at the next setText().
  const Size size = runtime().renderer().measureText(content, font, fontSize, wrapWidth);
  width = size.width;
  height = size.height;
}

}  // namespace platform
