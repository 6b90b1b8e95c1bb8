/*
 * Renders each distinct text layout once through SDL_ttf into a white texture and keeps it in a
 * map beside the opened fonts. Drawing and measuring both go through entry(), so a text measured
 * first is already rendered when it is drawn. Drawing also records the object as a user, and
 * sweep() frees the entries whose users are gone, while fonts stay open until the destructor. The
 * cache has to be destroyed before its renderer, because the textures belong to that renderer.
 */
#include "platform/sdl/text_cache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <filesystem>

#include "platform/console.h"

namespace platform::sdl {

namespace {

// Where Debian's fonts-dejavu-core puts the fonts.
constexpr const char* fontFolder = "/usr/share/fonts/truetype/dejavu";

// A font name as the display tree gives it ("DejaVuSans", "DejaVuSans-Bold",
// "systemFontBold") to one of the DejaVu files; unknown names get the plain face.
std::filesystem::path fontFile(const std::string& name) {
  const std::filesystem::path folder(fontFolder);
  std::error_code error;
  // The error_code overload turns a file system error into "not found" instead of an exception.
  // "systemFontBold" has no file of its own, so it falls through to the search for "Bold", which
  // is case-sensitive.
  if (const auto named = folder / (name + ".ttf"); std::filesystem::is_regular_file(named, error))
    return named;
  return folder / (name.find("Bold") != std::string::npos ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf");
}

int ttfAlign(TextAlign align) {
  switch (align) {
    case TextAlign::Center:
      return TTF_WRAPPED_ALIGN_CENTER;
    case TextAlign::Right:
      return TTF_WRAPPED_ALIGN_RIGHT;
    case TextAlign::Left:
      break;
  }
  return TTF_WRAPPED_ALIGN_LEFT;
}

}  // namespace

TextCache::TextCache(SDL_Renderer* renderer) : renderer(renderer) {
  started = TTF_WasInit() > 0 || TTF_Init() == 0;
  // A failed start is not fatal: font() then gives null, and texts have no texture and no height.
  if (!started) console::print(std::string("Text: cannot start the font library: ") + TTF_GetError());
}

TextCache::~TextCache() {
  for (auto& [layout, e] : entries) {
    if (e.picture.texture != nullptr) SDL_DestroyTexture(e.picture.texture);
  }
  // Fonts must be closed while the library still runs, so before TTF_Quit. Failed opens are stored
  // as null and skipped.
  for (auto& [key, f] : fonts) {
    if (f != nullptr) TTF_CloseFont(f);
  }
  if (started) TTF_Quit();
}

TTF_Font* TextCache::font(const std::string& name, int size) {
  const auto key = std::make_pair(name, size);
  const auto found = fonts.find(key);
  if (found != fonts.end()) return found->second;
  TTF_Font* opened = started ? TTF_OpenFont(fontFile(name).c_str(), size) : nullptr;
  if (opened == nullptr && started)
    console::print("Text: cannot open the font " + name + ": " + TTF_GetError());
  // A failed open is stored too, so each name and size is tried and reported only once.
  fonts.emplace(key, opened);
  return opened;
}

// The reference stays valid while other layouts are added, as map nodes do not move, but ends when
// sweep() erases the entry.
TextCache::Entry& TextCache::entry(const Layout& layout) {
  auto found = entries.find(layout);
  if (found != entries.end()) {
    found->second.users.touch();
    return found->second;
  }
  Entry made;
  TTF_Font* face = layout.text.empty() ? nullptr : font(layout.font, std::max(layout.size, 1));
  if (face != nullptr) {
    // Alignment is state of the font handle, which layouts share, so it is set before every
    // rendering.
    TTF_SetFontWrappedAlign(face, ttfAlign(layout.align));
    // A negative wrap becomes 0 here; cast directly to Uint32 it would be a huge width.
    SDL_Surface* surface =
        TTF_RenderUTF8_Blended_Wrapped(face, layout.text.c_str(), SDL_Color{255, 255, 255, 255},
                                       static_cast<Uint32>(std::max(layout.wrap, 0)));
    if (surface != nullptr) {
      made.picture = {SDL_CreateTextureFromSurface(renderer, surface), surface->w, surface->h};
      if (made.picture.texture != nullptr) SDL_SetTextureBlendMode(made.picture.texture, SDL_BLENDMODE_BLEND);
      SDL_FreeSurface(surface);
    }
  }
  return entries.emplace(layout, std::move(made)).first->second;
}

const Picture& TextCache::picture(const Layout& layout, const DisplayObject& user) {
  Entry& e = entry(layout);
  e.users.add(user);
  return e.picture;
}

Size TextCache::measure(const Layout& layout) {
  // A wrapped text is as wide as its wrap width, so alignment has a box to work in.
  const Picture& measured = entry(layout).picture;
  const double wrap = static_cast<double>(layout.wrap);
  // A text 120 wide measures 200 with a wrap of 200, and 120 with a wrap of 0.
  if (measured.texture != nullptr) {
    return {layout.wrap > 0 ? wrap : static_cast<double>(measured.width),
            static_cast<double>(measured.height)};
  }
  // An empty text is one empty line high, as wide as the wrap width asks.
  TTF_Font* face = font(layout.font, std::max(layout.size, 1));
  // Text that could not be rendered also ends here; without a font its height is 0.
  return {wrap, face != nullptr ? static_cast<double>(TTF_FontLineSkip(face)) : 0.0};
}

void TextCache::sweep() {
  for (auto it = entries.begin(); it != entries.end();) {
    if (it->second.users.unused()) {
      if (it->second.picture.texture != nullptr) SDL_DestroyTexture(it->second.picture.texture);
      it = entries.erase(it);
    } else {
      ++it;
    }
  }
}

std::size_t TextCache::bytes() const {
  std::size_t total = 0;
  for (const auto& [layout, e] : entries) {
    total += e.picture.bytes();
  }
  return total;
}

}  // namespace platform::sdl
