/*
 * Draws the display tree with SDL's renderer into a content texture, then shows that texture
 * letterboxed in the window or, headless, leaves it there. render() walks the tree through
 * drawObject(), drawContent() and drawLeaf(), handing transform, alpha and clip down; the leaves
 * end in drawPicture(), drawMesh(), fill() or stroke(). useTarget() and clipTo() keep current,
 * area and visible in step with SDL's own target and clip, and the culling relies on them. Masked
 * objects make a detour through a layer texture per nesting depth. Object screenshots and captures
 * take the same path into a texture of their own.
 */
#include "platform/sdl/sdl_renderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>

#include "platform/console.h"
#include "platform/sdl/picture_spans.h"
#include "platform/triangulate.h"
#include "platform/window.h"

namespace platform::sdl {

namespace {

constexpr long long sweepEveryFrames = 120;
constexpr int cornerSegments = 6;

// Out-of-range values are clamped before the cast, which would wrap them; 0.5 gives 127.5, rounded
// to 128.
Uint8 channel(double value) {
  return static_cast<Uint8>(std::lround(std::clamp(value, 0.0, 1.0) * 255));
}

SDL_Color toSdl(Color c) {
  return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)};
}

// The fill colour with the object's effect and alpha.
Color shade(const Shape& shape, Color c, double alpha) {
  // The weighted sum is worked out from the old channels before any is overwritten: pure red
  // becomes 0.299 in all three.
  if (shape.effect == FillEffect::Grayscale) c.r = c.g = c.b = 0.299 * c.r + 0.587 * c.g + 0.114 * c.b;
  // Pictures turn white in the texture cache and keep their fill as a tint.
  const bool picture = shape.kind() == DisplayKind::Image || shape.kind() == DisplayKind::SheetFrame ||
                       shape.kind() == DisplayKind::Sprite;
  if (shape.effect == FillEffect::White && !picture) c.r = c.g = c.b = 1;
  if (shape.effect == FillEffect::Brightness) {
    for (double* part : {&c.r, &c.g, &c.b}) *part = std::min(1.0, *part + shape.effectIntensity);
  }
  c.a *= alpha;
  return c;
}

// Goes round from the smallest corner, so points 0 and 2 are opposite; fill() depends on that
// order for its plain rectangle.
std::vector<Point> corners(const Bounds& box) {
  return {{box.xMin, box.yMin}, {box.xMax, box.yMin}, {box.xMax, box.yMax}, {box.xMin, box.yMax}};
}

std::vector<Point> roundedOutline(const Bounds& box, double radius) {
  // At most half the shorter side, or neighbouring arcs would overlap: a 100 by 40 box with radius
  // 30 gets 20.
  const double r = std::clamp(radius, 0.0, std::min(box.width(), box.height()) / 2);
  if (r <= 0) return corners(box);
  const Point centres[] = {{box.xMax - r, box.yMin + r},
                           {box.xMax - r, box.yMax - r},
                           {box.xMin + r, box.yMax - r},
                           {box.xMin + r, box.yMin + r}};
  std::vector<Point> outline;
  for (int corner = 0; corner < 4; ++corner) {
    for (int step = 0; step <= cornerSegments; ++step) {
      // Corner 0 turns from -90 to 0 degrees, from the top edge to the right one as y grows
      // downwards; each further corner starts 90 degrees on. Every arc has 7 points, 28 in all,
      // and the gaps between arcs are the straight sides.
      const double angle = (corner - 1 + static_cast<double>(step) / cornerSegments) * M_PI / 2;
      outline.push_back({centres[corner].x + r * std::cos(angle), centres[corner].y + r * std::sin(angle)});
    }
  }
  return outline;
}

SDL_Vertex vertex(Point p, SDL_Color color, SDL_FPoint uv = {0, 0}) {
  return {{static_cast<float>(p.x), static_cast<float>(p.y)}, color, uv};
}

Bounds boundsOf(const std::vector<SDL_Vertex>& vertices) {
  Bounds out;
  for (const SDL_Vertex& v : vertices) out.add(Point{v.position.x, v.position.y});
  return out;
}

// Scaling and mirroring pass; anything that mixes x and y does not. The comparison is exact, so
// the slightest turn takes the geometry path.
bool isAxisAligned(const Affine& t) {
  return t.b == 0 && t.c == 0;
}

// The box an integer pixel rectangle covers, grown to whole pixels.
SDL_Rect pixelRect(const Bounds& box) {
  // Low edges go down and high edges up: 1.2 to 3.5 becomes x 1 and width 3, so no pixel touched
  // is lost.
  const int x0 = static_cast<int>(std::floor(box.xMin));
  const int y0 = static_cast<int>(std::floor(box.yMin));
  return {x0, y0, static_cast<int>(std::ceil(box.xMax)) - x0, static_cast<int>(std::ceil(box.yMax)) - y0};
}

std::string sheetPath(const std::shared_ptr<const ImageSheet>& sheet) {
  return sheet ? sheet->path : std::string();
}

}  // namespace

Letterbox letterbox(double contentWidth, double contentHeight, int outputWidth, int outputHeight) {
  if (contentWidth <= 0 || contentHeight <= 0) return {};
  // The smaller ratio fits both sides: 800 by 600 in 1280 by 720 takes min(1.6, 1.2) = 1.2, giving
  // 960 by 720 with a bar of 160 on the left and right.
  const double scale = std::min(outputWidth / contentWidth, outputHeight / contentHeight);
  const int width = static_cast<int>(std::lround(contentWidth * scale));
  const int height = static_cast<int>(std::lround(contentHeight * scale));
  return {(outputWidth - width) / 2, (outputHeight - height) / 2, width, height, scale};
}

namespace {

SDL_Renderer* makeRenderer(SDL_Window* window, const SdlRenderer::Settings& settings) {
  constexpr Uint32 software = SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE;
  if (settings.software) return SDL_CreateRenderer(window, -1, software);
  const Uint32 vsync = settings.headless ? 0 : SDL_RENDERER_PRESENTVSYNC;
  SDL_Renderer* made =
      SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE | vsync);
  // A headless failure is returned as null, with no software fallback here, and create() returns
  // null in turn.
  if (made != nullptr || settings.headless) return made;
  console::print(std::string("Video: no accelerated renderer (") + SDL_GetError() + "); drawing in software");
  return SDL_CreateRenderer(window, -1, software);
}

// The window's own format where the renderer draws into it, so the final copy does not convert.
Uint32 contentFormat(SDL_Window* window, const SDL_RendererInfo& info, bool headless) {
  const Uint32 own = SDL_GetWindowPixelFormat(window);
  const auto formats = std::span(info.texture_formats, info.num_texture_formats);
  const bool drawable = std::find(formats.begin(), formats.end(), own) != formats.end();
  // Falls back to ARGB8888 when headless, when the renderer does not list the window's format, or
  // when it is a FOURCC format, the kind used for YUV video.
  return !headless && drawable && !SDL_ISPIXELFORMAT_FOURCC(own) ? own : Uint32{SDL_PIXELFORMAT_ARGB8888};
}

}  // namespace

// Null means no renderer could be made, and the reason is already on the console; the window stays
// the caller's in either case.
std::unique_ptr<SdlRenderer> SdlRenderer::create(SDL_Window* window, const Settings& settings) {
  SDL_Renderer* renderer = makeRenderer(window, settings);
  if (renderer == nullptr) {
    console::print(std::string("Video: cannot make a") + (settings.software ? "" : "n accelerated") +
                   " renderer: " + SDL_GetError());
    return nullptr;
  }
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(renderer, &info);
  console::print(std::string("Video: drawing with the ") + info.name + " renderer");
  auto made = std::unique_ptr<SdlRenderer>(new SdlRenderer(renderer, window, settings, info.flags,
                                                           contentFormat(window, info, settings.headless)));
  int width = 0;
  int height = 0;
  SDL_GetWindowSize(window, &width, &height);
  made->setContentSize(width, height);
  return made;
}

// Takes over the SDL renderer, which the destructor destroys, but not the window. The flags are
// those SDL reports for the finished renderer, so vsynced and accelerated tell what was obtained,
// not what was asked for.
SdlRenderer::SdlRenderer(SDL_Renderer* renderer, SDL_Window* window, const Settings& settings,
                         std::uint32_t flags, std::uint32_t targetFormat)
    : renderer(renderer),
      window(window),
      vsynced((flags & SDL_RENDERER_PRESENTVSYNC) != 0),
      accelerated((flags & SDL_RENDERER_ACCELERATED) != 0),
      headless(settings.headless),
      targetFormat(targetFormat),
      images(std::make_unique<TextureCache>(renderer)),
      texts(std::make_unique<TextCache>(renderer)) {}

SdlRenderer::~SdlRenderer() {
  // The caches were built on this renderer, and SDL frees a renderer's textures along with it, so
  // they must go first; as members they would otherwise be destroyed only after this body.
  images.reset();
  texts.reset();
  for (const Layer& l : layers) SDL_DestroyTexture(l.texture);
  if (target != nullptr) SDL_DestroyTexture(target);
  SDL_DestroyRenderer(renderer);
}

// Makes the new texture before giving up the old one: on failure the old target and its size stay
// in use and false is returned.
bool SdlRenderer::makeTarget(int width, int height) {
  SDL_Texture* made = SDL_CreateTexture(renderer, targetFormat, SDL_TEXTUREACCESS_TARGET, width, height);
  if (made == nullptr) {
    console::print(std::string("Video: cannot make the content texture: ") + SDL_GetError());
    return false;
  }
  SDL_SetTextureScaleMode(made, SDL_ScaleModeNearest);
  // The content covers its letterbox: nothing under it to blend with.
  SDL_SetTextureBlendMode(made, SDL_BLENDMODE_NONE);
  if (target != nullptr) SDL_DestroyTexture(target);
  target = made;
  contentWidth = width;
  contentHeight = height;
  return true;
}

void SdlRenderer::setContentSize(double width, double height) {
  const int w = windowPixels(width);
  const int h = windowPixels(height);
  if (target == nullptr || w != contentWidth || h != contentHeight) makeTarget(w, h);
}

Size SdlRenderer::contentSize() const {
  return {static_cast<double>(contentWidth), static_cast<double>(contentHeight)};
}

// The window's pixels, not the renderer's output size, which is the size of whatever is being drawn into.
Letterbox SdlRenderer::currentLetterbox() const {
  int width = 0;
  int height = 0;
  SDL_GetWindowSizeInPixels(window, &width, &height);
  return letterbox(contentWidth, contentHeight, width, height);
}

Point SdlRenderer::toContent(double windowX, double windowY) const {
  int windowWidth = 0;
  int outputWidth = 0;
  SDL_GetWindowSize(window, &windowWidth, nullptr);
  SDL_GetWindowSizeInPixels(window, &outputWidth, nullptr);
  // High-density displays have more pixels than window coordinates.
  const double density = windowWidth > 0 ? static_cast<double>(outputWidth) / windowWidth : 1;
  const Letterbox box = currentLetterbox();
  return {(windowX * density - box.x) / box.scale, (windowY * density - box.y) / box.scale};
}

void SdlRenderer::render(const Group& stage) {
  if (target == nullptr) return;
  useTarget(target, contentWidth, contentHeight);
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  SDL_RenderClear(renderer);
  drawObject(stage, Affine{}, 1, std::nullopt);
  if (headless) {
    finishHeadless();
  } else {
    showInWindow();
  }
  if (++frames % sweepEveryFrames == 0) {
    images->sweep();
    texts->sweep();
  }
}

// Every change of target here goes through this method, since current, area and visible must
// change with it: drawMasked() reads current and area to find its way back. A null texture means
// the window. The clip is lifted too, and visible opens to the whole target.
void SdlRenderer::useTarget(SDL_Texture* texture, int width, int height) {
  SDL_SetRenderTarget(renderer, texture);
  SDL_RenderSetClipRect(renderer, nullptr);
  current = texture;
  area = {0, 0, width, height};
  visible = area;
}

void SdlRenderer::showInWindow() {
  int width = 0;
  int height = 0;
  SDL_GetWindowSizeInPixels(window, &width, &height);
  // Presenting needs the window as target; the black clear paints the bars, which the copy leaves
  // uncovered.
  useTarget(nullptr, width, height);
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  SDL_RenderClear(renderer);
  const Letterbox box = currentLetterbox();
  const SDL_Rect into{box.x, box.y, box.width, box.height};
  SDL_RenderCopy(renderer, target, nullptr, &into);
  SDL_RenderPresent(renderer);
}

// Nobody sees a headless window: the frame stays in the content texture.
void SdlRenderer::finishHeadless() {
  SDL_RenderFlush(renderer);
  // The software renderer has drawn everything by the time the flush returns, so there is nothing
  // to wait for.
  if (!accelerated) return;
  // Waits for the frame, so a fast loop cannot queue frames without end.
  const SDL_Rect one{0, 0, 1, 1};
  std::uint32_t pixel = 0;
  SDL_RenderReadPixels(renderer, &one, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
}

// Tells whether a box in target pixels overlaps what is visible; one that merely touches an edge
// does not count. visible must be up to date, so clipTo() comes first.
bool SdlRenderer::shows(const Bounds& box) const {
  return !box.empty() && box.xMax > visible.left && box.xMin < visible.right && box.yMax > visible.top &&
         box.yMin < visible.bottom;
}

void SdlRenderer::drawObject(const DisplayObject& object, const Affine& parent, double parentAlpha,
                             const std::optional<Bounds>& clip) {
  if (!object.isVisible || object.alpha <= 0) return;
  // The object's own transform applies first, then its parent's; alphas multiply, so a child at
  // 0.5 in a group at 0.5 is drawn at 0.25.
  const Affine transform = parent * object.localTransform();
  const double alpha = parentAlpha * object.alpha;
  if (object.mask) {
    drawMasked(object, transform, alpha, clip);
  } else {
    drawContent(object, transform, alpha, clip);
  }
}

void SdlRenderer::drawContent(const DisplayObject& object, const Affine& transform, double alpha,
                              const std::optional<Bounds>& parentClip) {
  // The clip is set for each leaf just before it is drawn, as the previous leaf may have had
  // another. Groups set none; they hand theirs down through childClip().
  if (object.kind() != DisplayKind::Group && object.kind() != DisplayKind::Container) {
    // Every leaf is a shape; an empty clip shows nothing.
    if (clipTo(parentClip)) drawLeaf(static_cast<const Shape&>(object), transform, alpha);
    return;
  }
  const std::optional<Bounds> clip = childClip(object, transform, parentClip);
  const auto& group = static_cast<const Group&>(object);
  for (size_t i = 0; i < group.numChildren(); ++i) drawObject(group.child(i), transform, alpha, clip);
}

// Sets SDL's clip and visible, which shows() and copyVisible() cut against. On false nothing would
// show and SDL's clip may still be the previous one, so the caller must not draw.
bool SdlRenderer::clipTo(const std::optional<Bounds>& clip) {
  visible = area;
  if (!clip) {
    SDL_RenderSetClipRect(renderer, nullptr);
    return true;
  }
  if (clip->empty() || clip->width() <= 0 || clip->height() <= 0) return false;
  // Each edge is rounded by itself, so two clips that meet at 10.5 both use 11 and neither overlap
  // nor leave a gap; the result stays within the target.
  visible = {std::max(area.left, static_cast<int>(std::lround(clip->xMin))),
             std::max(area.top, static_cast<int>(std::lround(clip->yMin))),
             std::min(area.right, static_cast<int>(std::lround(clip->xMax))),
             std::min(area.bottom, static_cast<int>(std::lround(clip->yMax)))};
  if (visible.right <= visible.left || visible.bottom <= visible.top) return false;
  const SDL_Rect rect{visible.left, visible.top, visible.right - visible.left, visible.bottom - visible.top};
  SDL_RenderSetClipRect(renderer, &rect);
  return true;
}

// Shapes are built in the object's own coordinates and the transform takes them to the target.
// Cases that break get their outline from the code at the end; those that return have drawn theirs
// or have none.
void SdlRenderer::drawLeaf(const Shape& shape, const Affine& transform, double alpha) {
  const Bounds box = shape.hitBox();
  switch (shape.kind()) {
    case DisplayKind::Rect:
      fill(corners(box), transform, shade(shape, shape.fill, alpha));
      break;
    case DisplayKind::RoundedRect:
      fill(roundedOutline(box, static_cast<const RoundedRect&>(shape).cornerRadius), transform,
           shade(shape, shape.fill, alpha));
      break;
    case DisplayKind::Polygon: {
      // Vertices stand around the centre of their bounds; anchors move that centre.
      const Point shift{(0.5 - shape.anchorX) * shape.width, (0.5 - shape.anchorY) * shape.height};
      std::vector<Point> outline = static_cast<const Polygon&>(shape).vertices();
      for (Point& p : outline) p = {p.x + shift.x, p.y + shift.y};
      fill(outline, transform, shade(shape, shape.fill, alpha));
      if (shape.strokeWidth > 0)
        stroke(outline, true, shape.strokeWidth, transform, shade(shape, shape.stroke, alpha));
      return;
    }
    case DisplayKind::Line: {
      const double width = shape.strokeWidth > 0 ? shape.strokeWidth : 1;
      stroke(static_cast<const Line&>(shape).points(), false, width, transform,
             shade(shape, shape.stroke, alpha));
      return;
    }
    case DisplayKind::Image: {
      const auto& image = static_cast<const Image&>(shape);
      const auto& picture = images->picture(image.path, shape);
      drawPicture(picture, Bounds::box(0, 0, picture.width, picture.height), box, transform,
                  shade(shape, shape.fill, alpha));
      break;
    }
    case DisplayKind::SheetFrame:
    case DisplayKind::Sprite: {
      const bool isSprite = shape.kind() == DisplayKind::Sprite;
      const auto& sheet =
          isSprite ? static_cast<const Sprite&>(shape).sheet : static_cast<const SheetFrame&>(shape).sheet;
      const int number = isSprite ? static_cast<const Sprite&>(shape).sheetFrame()
                                  : static_cast<const SheetFrame&>(shape).frame;
      const auto& picture = images->picture(sheetPath(sheet), shape);
      const ImageSheet::Frame* frame = sheet ? sheet->frame(number) : nullptr;
      // Frames count in the sheet's content units, which may differ from its pixels.
      const double unitX =
          sheet && sheet->sheetContentWidth > 0 ? picture.width / sheet->sheetContentWidth : 1;
      const double unitY =
          sheet && sheet->sheetContentHeight > 0 ? picture.height / sheet->sheetContentHeight : 1;
      // A 512 unit wide sheet with 1024 pixels has unit 2, so a frame at x 64 is read from pixel
      // 128. With no such frame the whole picture is used.
      const Bounds source =
          frame != nullptr && picture.texture != nullptr
              ? Bounds::box(frame->x * unitX, frame->y * unitY, frame->width * unitX, frame->height * unitY)
              : Bounds::box(0, 0, picture.width, picture.height);
      drawPicture(picture, source, box, transform, shade(shape, shape.fill, alpha));
      break;
    }
    case DisplayKind::Text: {
      const auto& text = static_cast<const Text&>(shape);
      // Rendered at the pixel size it shows at, so scaled-up text stays sharp.
      const double scale = std::sqrt(std::abs(transform.a * transform.d - transform.b * transform.c));
      // The scale is the root of the transform's area factor, so a turn does not change it:
      // doubled both ways, the factor is 4, the scale 2, and size 20 text is rendered at 40.
      const TextCache::Layout layout{text.text(), text.font,
                                     static_cast<int>(std::lround(text.fontSize * scale)),
                                     static_cast<int>(std::lround(text.wrapWidth * scale)), text.align};
      const auto& picture = texts->picture(layout, shape);
      if (picture.texture == nullptr || scale <= 0) return;
      // The transform will enlarge the picture again, so its size is divided by the same scale
      // first; the two cancel out.
      const double w = picture.width / scale;
      const double left = text.align == TextAlign::Left    ? box.xMin
                          : text.align == TextAlign::Right ? box.xMax - w
                                                           : (box.xMin + box.xMax - w) / 2;
      drawPicture(picture, Bounds::box(0, 0, picture.width, picture.height),
                  Bounds::box(left, box.yMin, w, picture.height / scale), transform,
                  shade(shape, shape.fill, alpha));
      return;
    }
    case DisplayKind::Mesh:
      drawMesh(static_cast<const Mesh&>(shape), transform, shade(shape, shape.fill, alpha));
      return;
    case DisplayKind::Group:
    case DisplayKind::Container:
      return;
  }
  if (shape.strokeWidth > 0) {
    const auto outline = shape.kind() == DisplayKind::RoundedRect
                             ? roundedOutline(box, static_cast<const RoundedRect&>(shape).cornerRadius)
                             : corners(box);
    stroke(outline, true, shape.strokeWidth, transform, shade(shape, shape.stroke, alpha));
  }
}

void SdlRenderer::drawPicture(const Picture& picture, const Bounds& source, const Bounds& box,
                              const Affine& transform, Color tint) {
  if (picture.texture == nullptr || tint.a <= 0) return;
  const SDL_Color color = toSdl(tint);
  // Opaque pictures at full alpha cover what is under them: no blending.
  const bool covers = picture.opaque && color.a == 255;
  // Objects with different tint and alpha may share a cached texture, so its state is set anew for
  // each draw.
  SDL_SetTextureBlendMode(picture.texture, covers ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  if (isAxisAligned(transform)) {
    SDL_SetTextureColorMod(picture.texture, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(picture.texture, color.a);
    copyVisible(picture, source, transform.apply(Point{box.xMin, box.yMin}),
                transform.apply(Point{box.xMax, box.yMax}));
  } else {
    drawTurned(picture, source, box, transform, color);
  }
}

// Straight copies where nothing turns, exact on every renderer. Only what the
// target and the clip show reaches SDL: a scaled copy leaving the target
// costs SDL's software renderer a stretched copy of the whole destination.
void SdlRenderer::copyVisible(const Picture& picture, const Bounds& source, Point a, Point b) {
  const SDL_Rect from = pixelRect(source);
  const bool flipX = b.x < a.x;
  const bool flipY = b.y < a.y;
  // In go the place the picture lands on, its source pixels, the flip and the visible range; out
  // come pieces, each with a source start and count and the target pixels it covers.
  const Spans columns = visibleSpans(std::min(a.x, b.x), std::abs(b.x - a.x), from.x, from.w, flipX,
                                     visible.left, visible.right);
  if (columns.size == 0) return;
  const Spans rows = visibleSpans(std::min(a.y, b.y), std::abs(b.y - a.y), from.y, from.h, flipY, visible.top,
                                  visible.bottom);
  const auto flip =
      static_cast<SDL_RendererFlip>((flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0));
  for (const Span& row : rows) {
    for (const Span& column : columns) {
      const SDL_Rect part{column.source, row.source, column.count, row.count};
      const SDL_Rect into{column.from, row.from, column.to - column.from, row.to - row.from};
      SDL_RenderCopyEx(renderer, picture.texture, &part, &into, 0, nullptr, flip);
    }
  }
}

void SdlRenderer::drawTurned(const Picture& picture, const Bounds& source, const Bounds& box,
                             const Affine& transform, SDL_Color color) {
  if (!shows(transform.apply(box))) return;
  const auto uv = [&](double x, double y) {
    return SDL_FPoint{static_cast<float>(x / picture.width), static_cast<float>(y / picture.height)};
  };
  // A straight copy may have left its tint on the texture; here the vertices carry the colour, so
  // the modulation goes back to neutral.
  SDL_SetTextureColorMod(picture.texture, 255, 255, 255);
  SDL_SetTextureAlphaMod(picture.texture, 255);
  const SDL_Vertex quad[] = {
      vertex(transform.apply(Point{box.xMin, box.yMin}), color, uv(source.xMin, source.yMin)),
      vertex(transform.apply(Point{box.xMax, box.yMin}), color, uv(source.xMax, source.yMin)),
      vertex(transform.apply(Point{box.xMax, box.yMax}), color, uv(source.xMax, source.yMax)),
      vertex(transform.apply(Point{box.xMin, box.yMax}), color, uv(source.xMin, source.yMax))};
  const int indices[] = {0, 1, 2, 0, 2, 3};
  SDL_RenderGeometry(renderer, picture.texture, quad, 4, indices, 6);
}

void SdlRenderer::drawMesh(const Mesh& mesh, const Affine& transform, Color tint) {
  const auto& picture = images->picture(mesh.path, mesh);
  if (picture.texture == nullptr || tint.a <= 0 || mesh.indices().empty()) return;
  // Vertices stand around the centre of their bounds; anchors move that centre.
  const Point shift{(0.5 - mesh.anchorX) * mesh.width, (0.5 - mesh.anchorY) * mesh.height};
  const SDL_Color color = toSdl(tint);
  std::vector<SDL_Vertex> vertices;
  vertices.reserve(mesh.vertices().size());
  // SDL's software renderer cuts texture coordinates down to whole texels: one that
  // lies a hair before a texel's edge is put on the edge.
  const auto onTexel = [](double fraction, int size) {
    // A fraction of 0.12499 in a picture 256 wide is texel 31.997; that is within 0.01 of 32 and
    // becomes 32 / 256 = 0.125. Anything further from an edge stays as given.
    const double texel = fraction * size;
    const double edge = std::round(texel);
    return static_cast<float>(std::abs(texel - edge) < 0.01 ? edge / size : fraction);
  };
  for (size_t i = 0; i < mesh.vertices().size(); ++i) {
    const Point p = mesh.vertices()[i];
    const Point uv = mesh.uv()[i];
    vertices.push_back(vertex(transform.apply(Point{p.x + shift.x, p.y + shift.y}), color,
                              {onTexel(uv.x, picture.width), onTexel(uv.y, picture.height)}));
  }
  if (!shows(boundsOf(vertices))) return;
  SDL_SetTextureColorMod(picture.texture, 255, 255, 255);
  SDL_SetTextureAlphaMod(picture.texture, 255);
  // Set here because a straight copy of the same picture may have left blending off.
  SDL_SetTextureBlendMode(picture.texture, SDL_BLENDMODE_BLEND);
  SDL_RenderGeometry(renderer, picture.texture, vertices.data(), static_cast<int>(vertices.size()),
                     mesh.indices().data(), static_cast<int>(mesh.indices().size()));
}

void SdlRenderer::fill(const std::vector<Point>& outline, const Affine& transform, Color color) {
  if (color.a <= 0 || outline.size() < 3) return;
  const SDL_Color c = toSdl(color);
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
  // An unturned box needs no triangles: the transformed opposite corners give the rectangle, with
  // min and abs to cover mirroring.
  if (outline.size() == 4 && isAxisAligned(transform) && outline[0].y == outline[1].y &&
      outline[1].x == outline[2].x) {
    const Point a = transform.apply(outline[0]);
    const Point b = transform.apply(outline[2]);
    const SDL_FRect rect{static_cast<float>(std::min(a.x, b.x)), static_cast<float>(std::min(a.y, b.y)),
                         static_cast<float>(std::abs(b.x - a.x)), static_cast<float>(std::abs(b.y - a.y))};
    if (!shows(Bounds::box(rect.x, rect.y, rect.w, rect.h))) return;
    SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
    SDL_RenderFillRectF(renderer, &rect);
    return;
  }
  std::vector<SDL_Vertex> vertices;
  for (const Point& p : outline) vertices.push_back(vertex(transform.apply(p), c));
  if (!shows(boundsOf(vertices))) return;
  // Triangulated in the object's own coordinates; an affine transform keeps the triangles valid,
  // and the indices fit because vertices has the outline's order.
  const std::vector<int> indices = triangulate(outline);
  SDL_RenderGeometry(renderer, nullptr, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                     static_cast<int>(indices.size()));
}

// Draws each segment as its own quad. The quads are built before the transform, so the stroke's
// width scales with the object.
void SdlRenderer::stroke(const std::vector<Point>& path, bool closed, double width, const Affine& transform,
                         Color color) {
  if (color.a <= 0 || width <= 0 || path.size() < 2) return;
  const SDL_Color c = toSdl(color);
  const double half = width / 2;
  std::vector<SDL_Vertex> vertices;
  std::vector<int> indices;
  // A closed path gets one more segment, from its last point back to the first: three points make
  // three segments, or two when open.
  const size_t segments = closed ? path.size() : path.size() - 1;
  for (size_t i = 0; i < segments; ++i) {
    const Point a = path[i];
    const Point b = path[(i + 1) % path.size()];
    const double length = std::hypot(b.x - a.x, b.y - a.y);
    // Repeated points give no direction, and the division below would be by zero.
    if (length == 0) continue;
    const Point d{(b.x - a.x) / length * half, (b.y - a.y) / length * half};
    // d runs along the segment and n across it, each half the width long: from (0, 0) to (10, 0)
    // at width 4, d is (2, 0) and n is (0, 2). The quad spans y -2 to 2 and x 0 to 10, or x -2 to
    // 12 when closed.
    const Point n{-d.y, d.x};
    // Closed outlines run each side on by half the width, so the corners are filled.
    const Point e = closed ? d : Point{};
    // Taken from the vertices so far, not from i, since skipped segments add none.
    const int first = static_cast<int>(vertices.size());
    for (const Point& p :
         {Point{a.x - e.x + n.x, a.y - e.y + n.y}, Point{b.x + e.x + n.x, b.y + e.y + n.y},
          Point{b.x + e.x - n.x, b.y + e.y - n.y}, Point{a.x - e.x - n.x, a.y - e.y - n.y}}) {
      vertices.push_back(vertex(transform.apply(p), c));
    }
    indices.insert(indices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
  }
  if (!shows(boundsOf(vertices))) return;
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
  SDL_RenderGeometry(renderer, nullptr, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                     static_cast<int>(indices.size()));
}

// One texture per mask nesting depth, kept between frames and only ever enlarged: 100 by 50
// followed by 50 by 80 gives 100 by 80. It may thus be larger than asked for, so callers work on
// their own part. After a failed creation the texture is null and the next call tries again.
SdlRenderer::Layer& SdlRenderer::layer(size_t depth, int width, int height) {
  if (layers.size() <= depth) layers.resize(depth + 1);
  Layer& l = layers[depth];
  if (l.texture == nullptr || l.width < width || l.height < height) {
    if (l.texture != nullptr) SDL_DestroyTexture(l.texture);
    l.width = std::max(l.width, width);
    l.height = std::max(l.height, height);
    l.texture =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, l.width, l.height);
    if (l.texture != nullptr) SDL_SetTextureBlendMode(l.texture, SDL_BLENDMODE_BLEND);
  }
  return l;
}

// A masked object is drawn alone into a layer, which is read back, given the
// mask's luminance as alpha and copied into the target. Done on the CPU:
// SDL's software renderer has no blend mode that scales what is drawn.
void SdlRenderer::drawMasked(const DisplayObject& object, const Affine& transform, double alpha,
                             const std::optional<Bounds>& clip) {
  const Mask& mask = *object.mask;
  const SDL_Surface* pixels = images->maskPixels(mask.path, object);
  if (pixels == nullptr) {
    // A mask that cannot be loaded (said on the console) leaves the object whole.
    drawContent(object, transform, alpha, clip);
    return;
  }
  SDL_Texture* previous = current;
  const PixelArea previousArea = area;
  // Takes mask pixels to target pixels, read from the right: centre the image on its origin, then
  // apply the mask's scale and position, then the object's transform. The middle (32, 16) of a 64
  // by 32 mask lands on mask.x, mask.y in the object.
  const Affine placement = transform * Affine::of(mask.x, mask.y, 0, mask.xScale, mask.yScale) *
                           Affine{1, 0, 0, 1, -pixels->w / 2.0, -pixels->h / 2.0};
  // Outside the mask image nothing shows.
  Bounds shown =
      object.boundsUnder(transform).intersect(placement.apply(Bounds::box(0, 0, pixels->w, pixels->h)));
  shown = shown.intersect(Bounds::box(0, 0, previousArea.right, previousArea.bottom));
  if (clip) shown = shown.intersect(*clip);
  if (shown.empty() || shown.width() <= 0 || shown.height() <= 0) return;
  const SDL_Rect part = pixelRect(shown);
  Layer& l = layer(maskDepth, part.w, part.h);
  if (l.texture == nullptr) return;

  // Moves the visible part's corner to the layer's origin; the clip has to move along.
  const Affine shift{1, 0, 0, 1, static_cast<double>(-part.x), static_cast<double>(-part.y)};
  std::optional<Bounds> shiftedClip;
  if (clip) shiftedClip = shift.apply(*clip);
  useTarget(l.texture, part.w, part.h);
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
  SDL_RenderClear(renderer);
  // A masked child inside takes the next layer while this one is in use. drawContent() is called,
  // not drawObject(), which would find the mask again and never end, and would apply the object's
  // alpha twice.
  ++maskDepth;
  drawContent(object, shift * transform, alpha, shiftedClip);
  --maskDepth;

  const SDL_Rect inLayer{0, 0, part.w, part.h};
  std::vector<std::uint32_t> layerPixels(static_cast<size_t>(part.w) * static_cast<size_t>(part.h));
  SDL_RenderSetClipRect(renderer, nullptr);
  // Reads the current target, which is this layer again, because a nested drawMasked() puts back
  // the target it found.
  SDL_RenderReadPixels(renderer, &inLayer, SDL_PIXELFORMAT_ARGB8888, layerPixels.data(), part.w * 4);
  const Affine toMask = (shift * placement).inverse();
  for (int y = 0; y < part.h; ++y) {
    for (int x = 0; x < part.w; ++x) {
      std::uint32_t& p = layerPixels[static_cast<size_t>(y) * part.w + x];
      const std::uint32_t a = p >> 24;
      // Nothing to hide here, and straight() would divide by zero.
      if (a == 0) continue;
      const Point at = toMask.apply(Point{x + 0.5, y + 0.5});
      const int u = static_cast<int>(std::floor(at.x));
      const int v = static_cast<int>(std::floor(at.y));
      // Stays 0 outside the mask image, which hides the pixel. The pitch counts bytes, so a
      // quarter of it steps one row of 32-bit pixels.
      std::uint32_t coverage = 0;
      if (u >= 0 && v >= 0 && u < pixels->w && v < pixels->h) {
        coverage = static_cast<const std::uint32_t*>(pixels->pixels)[v * (pixels->pitch / 4) + u] >> 24;
      }
      // Drawing into the clear layer multiplied the colours by alpha; undo that for the copy.
      const auto straight = [a](std::uint32_t c) { return std::min<std::uint32_t>(255, c * 255 / a); };
      // With alpha 128 and coverage 128 the new alpha is 16384 / 255 = 64. White stored as 128
      // comes back as 128 * 255 / 128 = 255; the cap at 255 catches rounding.
      p = (a * coverage / 255) << 24 | straight(p >> 16 & 0xff) << 16 | straight(p >> 8 & 0xff) << 8 |
          straight(p & 0xff);
    }
  }
  SDL_UpdateTexture(l.texture, &inLayer, layerPixels.data(), part.w * 4);
  // The old area's right and bottom serve as its size, since every area starts at 0, 0.
  useTarget(previous, previousArea.right, previousArea.bottom);
  SDL_SetTextureColorMod(l.texture, 255, 255, 255);
  SDL_SetTextureAlphaMod(l.texture, 255);
  SDL_RenderCopy(renderer, l.texture, &inLayer, &part);
}

// The surface belongs to the caller, who frees it; null means failure. The texture is left as the
// render target, since SDL reads pixels only from the current one.
SDL_Surface* SdlRenderer::readPixels(SDL_Texture* texture, int width, int height) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (surface == nullptr) return nullptr;
  useTarget(texture, width, height);
  const bool read =
      SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, surface->pixels, surface->pitch) == 0;
  if (read) return surface;
  SDL_FreeSurface(surface);
  return nullptr;
}

bool SdlRenderer::savePixels(SDL_Texture* texture, int width, int height, const std::filesystem::path& file) {
  SDL_Surface* surface = readPixels(texture, width, height);
  const bool saved = surface != nullptr && IMG_SavePNG(surface, file.c_str()) == 0;
  if (!saved) console::print("Screenshot: cannot save " + file.string() + ": " + SDL_GetError());
  SDL_FreeSurface(surface);
  return saved;
}

// Saves the picture as the window shows it, without the bars: directly when the content is shown
// pixel for pixel, else scaled through a texture of the letterbox's size.
bool SdlRenderer::saveFrame(const std::filesystem::path& file) {
  const Letterbox box = currentLetterbox();
  // The content texture still holds the last frame.
  if (target != nullptr && box.width == contentWidth && box.height == contentHeight)
    return savePixels(target, contentWidth, contentHeight, file);
  SDL_Texture* shot =
      SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, box.width, box.height);
  if (shot == nullptr || target == nullptr) {
    console::print("Screenshot: cannot save " + file.string() + ": " + SDL_GetError());
    if (shot != nullptr) SDL_DestroyTexture(shot);
    return false;
  }
  useTarget(shot, box.width, box.height);
  SDL_RenderCopy(renderer, target, nullptr, nullptr);
  const bool saved = savePixels(shot, box.width, box.height, file);
  SDL_DestroyTexture(shot);
  return saved;
}

// Draws one object at window scale into a texture just its size, which the caller destroys. A null
// texture means empty bounds or a failed creation. The parents' placement counts, but their alpha,
// clips and masks do not.
SdlRenderer::Alone SdlRenderer::drawAlone(const DisplayObject& object) {
  const double scale = currentLetterbox().scale > 0 ? currentLetterbox().scale : 1;
  const Affine parent = object.parent() != nullptr ? object.parent()->contentTransform() : Affine{};
  const Affine scaled = Affine{scale, 0, 0, scale, 0, 0} * parent;
  // boundsUnder() is given the object's own transform as well, while drawObject() below multiplies
  // it in itself and so gets only the parent's.
  const Bounds bounds = object.boundsUnder(scaled * object.localTransform());
  const SDL_Rect part = bounds.empty() ? SDL_Rect{} : pixelRect(bounds);
  Alone alone{nullptr, part.x, part.y, part.w, part.h, scale};
  if (part.w <= 0 || part.h <= 0) return alone;
  alone.texture =
      SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, part.w, part.h);
  if (alone.texture == nullptr) return alone;
  useTarget(alone.texture, part.w, part.h);
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
  SDL_RenderClear(renderer);
  // Bounds from 30.5 to 50.2 give a part at 30, 21 wide; shifting by -30 puts its left edge at the
  // texture's.
  drawObject(object, Affine{1, 0, 0, 1, static_cast<double>(-part.x), static_cast<double>(-part.y)} * scaled,
             1, std::nullopt);
  return alone;
}

bool SdlRenderer::saveObject(const DisplayObject& object, const std::filesystem::path& file) {
  const Alone alone = drawAlone(object);
  if (alone.texture == nullptr) {
    console::print("Screenshot: cannot save " + file.string() + ": nothing to draw or " + SDL_GetError());
    return false;
  }
  const bool saved = savePixels(alone.texture, alone.width, alone.height, file);
  SDL_DestroyTexture(alone.texture);
  return saved;
}

// Draws the object alone, reads it back and hands the pixels to the texture cache under key.
// Nothing is returned when there is nothing to draw or the read fails.
std::optional<Bounds> SdlRenderer::captureObject(const DisplayObject& object, const std::string& key,
                                                 const DisplayObject& holder) {
  const Alone alone = drawAlone(object);
  SDL_Surface* pixels =
      alone.texture != nullptr ? readPixels(alone.texture, alone.width, alone.height) : nullptr;
  if (alone.texture != nullptr) SDL_DestroyTexture(alone.texture);
  if (pixels == nullptr) return std::nullopt;
  // Drawn onto clear pixels, the colours came out multiplied by their alpha.
  auto* p = static_cast<std::uint32_t*>(pixels->pixels);
  // Runs over whole rows by pitch; fully clear pixels stay 0, as there is no alpha to divide by.
  for (int i = 0; i < pixels->h * (pixels->pitch / 4); ++i) {
    const std::uint32_t a = p[i] >> 24;
    const auto straight = [a](std::uint32_t c) {
      return a == 0 ? 0 : std::min<std::uint32_t>(255, c * 255 / a);
    };
    p[i] =
        a << 24 | straight(p[i] >> 16 & 0xff) << 16 | straight(p[i] >> 8 & 0xff) << 8 | straight(p[i] & 0xff);
  }
  images->adopt(key, pixels, holder);
  // Undoes the window scale to give content units: a part at 30 with scale 2 lies at 15.
  return Bounds::box(alone.x / alone.scale, alone.y / alone.scale, alone.width / alone.scale,
                     alone.height / alone.scale);
}

std::optional<Size> SdlRenderer::imageSize(const std::string& path) {
  return images->size(path);
}

Size SdlRenderer::measureText(std::string_view text, std::string_view font, double fontSize,
                              double wrapWidth) {
  // Measured at the plain font size: unlike drawLeaf() it applies no object scale, but it rounds
  // to whole numbers too.
  return texts->measure({std::string(text), std::string(font), static_cast<int>(std::lround(fontSize)),
                         static_cast<int>(std::lround(wrapWidth)), TextAlign::Left});
}

std::size_t SdlRenderer::textureBytes() const {
  // Counts 4 bytes a pixel: 1280 by 720 comes to 3,686,400. The casts come before the
  // multiplication so that it is not done in int; layers count at full size, used or not.
  std::size_t layerBytes =
      static_cast<std::size_t>(contentWidth) * static_cast<std::size_t>(contentHeight) * 4;
  for (const Layer& l : layers)
    layerBytes += static_cast<std::size_t>(l.width) * static_cast<std::size_t>(l.height) * 4;
  return images->bytes() + texts->bytes() + layerBytes;
}

}  // namespace platform::sdl
