#pragma once
#include <cstddef>
#include <map>
#include <string>
#include <tuple>

#include "platform/display_object.h"
#include "platform/geometry.h"
#include "platform/sdl/object_users.h"
#include "platform/shapes.h"

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace platform::sdl {

// System-font text through SDL2_ttf in the DejaVu fonts: white text
// pictures (tinted when drawn), cached per string, font, size, wrap width and
// alignment, and held like images by the objects that draw them.
class TextCache {
 public:
  struct Layout {
    std::string text;
    std::string font;
    int size = 0;  // pixels
    int wrap = 0;  // pixels; 0: break at line breaks only
    TextAlign align = TextAlign::Left;
    auto tie() const { return std::tie(text, font, size, wrap, align); }
    bool operator<(const Layout& other) const { return tie() < other.tie(); }
  };

  explicit TextCache(SDL_Renderer* renderer);
  ~TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  // Nothing (a null texture) for an empty text or a font that cannot be opened.
  const Picture& picture(const Layout& layout, const DisplayObject& user);
  Size measure(const Layout& layout);

  void sweep();
  std::size_t bytes() const;

 private:
  struct Entry {
    Picture picture;
    ObjectUsers users;
  };

  Entry& entry(const Layout& layout);
  TTF_Font* font(const std::string& name, int size);

  SDL_Renderer* renderer;
  bool started = false;
  std::map<std::pair<std::string, int>, TTF_Font*> fonts;
  std::map<Layout, Entry> entries;
};

}  // namespace platform::sdl
