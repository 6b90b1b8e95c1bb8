#pragma once
#include <cstddef>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "platform/display_object.h"
#include "platform/geometry.h"
#include "platform/sdl/object_users.h"
#include "platform/shapes.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace platform::sdl {

// The decoded images of the renderer, keyed by path and look. An image is
// held while a living display object that drew it exists: each draw names
// its object, and sweep() frees what only destroyed objects used, so a
// removed screen frees its images. A file that cannot be loaded gives a
// visible placeholder and one console line.
class TextureCache {
 public:
  // How a picture is changed from its file.
  struct Look {
    FillEffect effect = FillEffect::None;
    int level = 0;  // brightness in percent
    const Multiswap* swap = nullptr;
    bool asMask = false;
  };

  explicit TextureCache(SDL_Renderer* renderer);
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  // The image at `path` in the look of the fill effect of `user`, held for it.
  const Picture& picture(const std::string& path, const Shape& user);
  // The image as a mask: pixels of format ARGB8888 whose alpha is the
  // image's luminance times its alpha. Nothing when the file cannot be loaded.
  const SDL_Surface* maskPixels(const std::string& path, const DisplayObject& user);
  // The natural size, or nothing for a file that cannot be loaded.
  std::optional<Size> size(const std::string& path);
  // Takes a picture drawn at run time (ARGB8888, straight alpha) as the image
  // at `key`, held while `holder` lives; its looks are made from these pixels.
  void adopt(const std::string& key, SDL_Surface* pixels, const DisplayObject& holder);

  // Frees the images that no living object has drawn since the sweep before.
  void sweep();
  std::size_t bytes() const;

 private:
  struct Entry {
    Picture picture;
    SDL_Surface* pixels = nullptr;  // kept for masks and for adopted pictures
    bool broken = false;
    ObjectUsers users;
  };

  Entry& entry(const std::string& path, const Look& look);
  Entry load(const std::string& path, const Look& look);
  void release(Entry& entry);
  const Picture& placeholder();

  SDL_Renderer* renderer;
  std::map<std::string, Entry> entries;
  std::set<std::string> reported;  // broken files, said once each
  Picture missing;
};

}  // namespace platform::sdl
