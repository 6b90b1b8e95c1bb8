#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/renderer.h"
#include "platform/sdl/text_cache.h"
#include "platform/sdl/texture_cache.h"
#include "platform/shapes.h"

struct SDL_Color;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Window;

namespace platform::sdl {

// Where the content lies in the window's pixels: scaled by the smaller of
// the two ratios, centred, with black bars on the other sides.
struct Letterbox {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  double scale = 1;
};
Letterbox letterbox(double contentWidth, double contentHeight, int outputWidth, int outputHeight);

// Draws the display tree with SDL: the content at its own size into a target
// texture, then, in a window, scaled with nearest-neighbour filtering and
// letterboxed into it. Headless, frames and captures come from the content
// texture and no window is drawn. Every copy is cut to what the target and
// the clip show before SDL sees it.
class SdlRenderer final : public Renderer {
 public:
  struct Settings {
    bool software = false;  // else accelerated where SDL can (in a window with vsync)
    bool headless = false;
  };
  // Nothing (with a console line) when SDL cannot make a renderer; an
  // accelerated one headless does not fall back to software (the backend
  // does that on another video driver).
  static std::unique_ptr<SdlRenderer> create(SDL_Window* window, const Settings& settings);
  ~SdlRenderer() override;
  SdlRenderer(const SdlRenderer&) = delete;
  SdlRenderer& operator=(const SdlRenderer&) = delete;

  void render(const Group& stage) override;
  std::optional<Size> imageSize(const std::string& path) override;
  Size measureText(std::string_view text, std::string_view font, double fontSize, double wrapWidth) override;

  // The size every screen lays out in (whole pixels; fractions are rounded).
  void setContentSize(double width, double height);
  Size contentSize() const;
  Letterbox currentLetterbox() const;
  // A point of the window (in window coordinates, as SDL's events give them) in content coordinates.
  Point toContent(double windowX, double windowY) const;

  // The last frame as the window shows it (the content scaled, without the bars), as a PNG file.
  bool saveFrame(const std::filesystem::path& file);
  // One display object drawn alone at the window's scale, also its parts off the screen.
  bool saveObject(const DisplayObject& object, const std::filesystem::path& file);
  // One display object drawn alone at the window's scale into a picture that
  // images show under `key` while `holder` lives; the content box it covers.
  std::optional<Bounds> captureObject(const DisplayObject& object, const std::string& key,
                                      const DisplayObject& holder);

  std::size_t textureBytes() const;
  bool isVsynced() const { return vsynced; }
  bool isAccelerated() const { return accelerated; }

 private:
  struct PixelArea {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
  };
  struct Layer {
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
  };

  SdlRenderer(SDL_Renderer* renderer, SDL_Window* window, const Settings& settings, std::uint32_t flags,
              std::uint32_t targetFormat);
  bool makeTarget(int width, int height);
  // Draws into `texture` (the window when null) of that size, unclipped.
  void useTarget(SDL_Texture* texture, int width, int height);
  void showInWindow();
  void finishHeadless();
  // Whether anything of a box in target pixels shows through the target and its clip.
  bool shows(const Bounds& box) const;

  void drawObject(const DisplayObject& object, const Affine& parent, double alpha,
                  const std::optional<Bounds>& clip);
  void drawContent(const DisplayObject& object, const Affine& transform, double alpha,
                   const std::optional<Bounds>& clip);
  void drawMasked(const DisplayObject& object, const Affine& transform, double alpha,
                  const std::optional<Bounds>& clip);
  void drawLeaf(const Shape& shape, const Affine& transform, double alpha);
  void drawPicture(const Picture& picture, const Bounds& source, const Bounds& box, const Affine& transform,
                   Color tint);
  void copyVisible(const Picture& picture, const Bounds& source, Point a, Point b);
  void drawTurned(const Picture& picture, const Bounds& source, const Bounds& box, const Affine& transform,
                  SDL_Color color);
  void drawMesh(const Mesh& mesh, const Affine& transform, Color tint);
  void fill(const std::vector<Point>& outline, const Affine& transform, Color color);
  void stroke(const std::vector<Point>& path, bool closed, double width, const Affine& transform,
              Color color);
  // Sets the clip of the current target; false when nothing can show through it.
  bool clipTo(const std::optional<Bounds>& clip);
  Layer& layer(size_t depth, int width, int height);
  bool savePixels(SDL_Texture* texture, int width, int height, const std::filesystem::path& file);
  // A texture of the object drawn alone at the window's scale and the box of
  // window pixels it covers; no texture when it draws nothing. The caller destroys it.
  struct Alone {
    SDL_Texture* texture = nullptr;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    double scale = 1;
  };
  Alone drawAlone(const DisplayObject& object);
  // The pixels of a target texture, ARGB8888; nullptr when they cannot be read.
  SDL_Surface* readPixels(SDL_Texture* texture, int width, int height);

  SDL_Renderer* renderer;
  SDL_Window* window;
  bool vsynced;
  bool accelerated;
  bool headless;
  std::uint32_t targetFormat;      // the window's, where the renderer can draw into it
  SDL_Texture* target = nullptr;   // the content, at its own size
  SDL_Texture* current = nullptr;  // what is being drawn into
  PixelArea area{};                // its size
  PixelArea visible{};             // its part inside the clip
  int contentWidth = 0;
  int contentHeight = 0;
  std::unique_ptr<TextureCache> images;  // released before the renderer
  std::unique_ptr<TextCache> texts;
  std::vector<Layer> layers;  // one per depth of nested masks
  size_t maskDepth = 0;
  long long frames = 0;
};

}  // namespace platform::sdl
