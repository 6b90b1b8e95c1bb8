/*
 * Turns image files and pictures drawn at run time into SDL textures or mask pixels, with one map
 * entry for each path and look. A request builds its key, and on a miss load() decodes the file or
 * copies adopted pixels, converts them to ARGB8888, applies the look and uploads the result.
 * Failures are stored as broken entries, for which picture() gives a shared placeholder. Requests
 * that name an object record it as a user, which sweep() consults before freeing. The cache has to
 * be destroyed before its renderer, which owns the textures.
 */
#include "platform/sdl/texture_cache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>
#include <utility>

#include "platform/console.h"
#include "platform/multiswap.h"
#include "platform/renderer.h"

namespace platform::sdl {

namespace {

constexpr int placeholderSide = 8;

// The weights add up to 1, so white stays 255; pure red gives 76 and pure green 150.
std::uint8_t luminance(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  return static_cast<std::uint8_t>(std::lround(0.299 * r + 0.587 * g + 0.114 * b));
}

// Whole percents limit how many brightened copies of an image can be cached: 0.333 gives 33, and
// 1.4 is clamped to 100.
int levelOf(double intensity) {
  return static_cast<int>(std::lround(std::clamp(intensity, 0.0, 1.0) * 100));
}

// Rewrites every pixel of an ARGB8888 surface.
template <class Change>
void eachPixel(SDL_Surface* surface, Change change) {
  // Rows are found by `pitch`, which counts bytes and can exceed four times the width. Pixels are
  // visited row by row from the top left, an order placeholder() relies on.
  SDL_LockSurface(surface);
  for (int y = 0; y < surface->h; ++y) {
    auto* row =
        reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(surface->pixels) + y * surface->pitch);
    for (int x = 0; x < surface->w; ++x) {
      // Narrowing to eight bits drops the higher channels, so no masks are needed.
      std::uint8_t a = row[x] >> 24, r = row[x] >> 16, g = row[x] >> 8, b = row[x];
      change(a, r, g, b);
      row[x] = std::uint32_t{a} << 24 | std::uint32_t{r} << 16 | std::uint32_t{g} << 8 | b;
    }
  }
  SDL_UnlockSurface(surface);
}

using Look = TextureCache::Look;

// Changes the pixels in place. The conditions must agree with keyOf(): a look that leaves the
// pixels alone here shares the key of the plain image there.
void applyLook(SDL_Surface* surface, const Look& look) {
  // A mask ignores the fill effect. Grey 128 with alpha 128 gives 128 * 128 / 255 = 64 as the new
  // alpha.
  if (look.asMask) {
    eachPixel(surface, [](std::uint8_t& a, std::uint8_t& r, std::uint8_t& g, std::uint8_t& b) {
      a = static_cast<std::uint8_t>(luminance(r, g, b) * a / 255);
      r = g = b = 255;
    });
  } else if (look.effect == FillEffect::White) {
    eachPixel(surface,
              [](std::uint8_t&, std::uint8_t& r, std::uint8_t& g, std::uint8_t& b) { r = g = b = 255; });
  } else if (look.effect == FillEffect::Grayscale) {
    eachPixel(surface, [](std::uint8_t&, std::uint8_t& r, std::uint8_t& g, std::uint8_t& b) {
      r = g = b = luminance(r, g, b);
    });
  } else if (look.effect == FillEffect::Brightness && look.level > 0) {
    // Level 50 adds 127, so a channel of 100 becomes 227 and one of 200 stops at 255. Alpha is
    // kept, so transparent pixels stay transparent.
    const int add = look.level * 255 / 100;
    eachPixel(surface, [add](std::uint8_t&, std::uint8_t& r, std::uint8_t& g, std::uint8_t& b) {
      for (std::uint8_t* c : {&r, &g, &b}) *c = static_cast<std::uint8_t>(std::min(255, *c + add));
    });
  } else if (look.effect == FillEffect::Multiswap && look.swap != nullptr) {
    SDL_LockSurface(surface);
    for (int y = 0; y < surface->h; ++y) {
      auto* row =
          reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(surface->pixels) + y * surface->pitch);
      // The span covers only the visible width, leaving any padding at the end of the row alone.
      recolour(std::span(row, static_cast<size_t>(surface->w)), *look.swap);
    }
    SDL_UnlockSurface(surface);
  }
}

// The colours of a swap as text, so each set of colours is a picture of its own.
std::string swapText(const Multiswap& swap) {
  // The key is made from colour values and not from the address, so separate swaps with the same
  // colours share one picture. Values are compared to the six decimals that to_string writes.
  std::string text;
  for (const auto* list : {&swap.keys, &swap.colors}) {
    for (const Color& c : *list) {
      for (const double part : {c.r, c.g, c.b, c.a}) text += std::to_string(part) + " ";
    }
  }
  return text;
}

// The plain look has the bare path as its key, shared by brightness 0 and a multiswap without
// colours. load() depends on this to find adopted pixels under the path.
std::string keyOf(const std::string& path, const Look& look) {
  if (look.asMask) return path + "\n" + "mask";
  switch (look.effect) {
    case FillEffect::White:
      return path + "\n" + "white";
    case FillEffect::Grayscale:
      return path + "\n" + "gray";
    case FillEffect::Brightness:
      return look.level == 0 ? path : path + "\n" + "bright " + std::to_string(look.level);
    case FillEffect::Multiswap:
      return look.swap == nullptr ? path : path + "\n" + "swap " + swapText(*look.swap);
    case FillEffect::None:
      break;
  }
  return path;
}

// Stops at the first row that has a pixel with alpha below 255.
bool isOpaque(const SDL_Surface* surface) {
  for (int y = 0; y < surface->h; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(
        static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch);
    if (!std::all_of(row, row + surface->w, [](std::uint32_t p) { return p >> 24 == 0xff; })) return false;
  }
  return true;
}

// From an ARGB8888 surface.
Picture upload(SDL_Renderer* renderer, SDL_Surface* surface) {
  // The surface remains the caller's: load() frees it afterwards, adopt() keeps it. A failed
  // upload gives an empty picture, which both callers record as broken.
  SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
  if (texture == nullptr) return {};
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  // Per texture: the scale-quality hint only reaches textures made after it.
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
  return {texture, surface->w, surface->h, isOpaque(surface)};
}

}  // namespace

TextureCache::TextureCache(SDL_Renderer* renderer) : renderer(renderer) {}

TextureCache::~TextureCache() {
  for (auto& [key, entry] : entries) release(entry);
  if (missing.texture != nullptr) SDL_DestroyTexture(missing.texture);
}

TextureCache::Entry TextureCache::load(const std::string& path, const Look& look) {
  Entry loaded;
  // Only adopted pictures keep pixels under a bare path, so this finds them and ignores images
  // read from files.
  const auto adopted = entries.find(path);
  SDL_Surface* decoded = adopted != entries.end() && adopted->second.pixels != nullptr
                             ? SDL_DuplicateSurface(adopted->second.pixels)
                             : IMG_Load(imageFile(path).c_str());
  // The conversion makes a new surface, so the look never changes the adopted pixels. Decoding and
  // conversion can both fail, and either ends as null here.
  SDL_Surface* pixels =
      decoded != nullptr ? SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
  SDL_FreeSurface(decoded);
  if (pixels == nullptr) {
    loaded.broken = true;
    // Reported by path and not by key, so a bad file used in several looks prints one line.
    if (reported.insert(path).second) console::print("Image: cannot load " + path + ": " + IMG_GetError());
    return loaded;
  }
  applyLook(pixels, look);
  // Masks are read as pixels, so the surface is kept and no texture is made.
  if (look.asMask) {
    loaded.pixels = pixels;
    loaded.picture = {nullptr, pixels->w, pixels->h};
    return loaded;
  }
  loaded.picture = upload(renderer, pixels);
  loaded.broken = loaded.picture.texture == nullptr;
  SDL_FreeSurface(pixels);
  return loaded;
}

TextureCache::Entry& TextureCache::entry(const std::string& path, const Look& look) {
  const std::string key = keyOf(path, look);
  auto found = entries.find(key);
  // Broken results are stored as well, so a bad file is not read again at every draw.
  if (found == entries.end()) found = entries.emplace(key, load(path, look)).first;
  found->second.users.touch();
  return found->second;
}

const Picture& TextureCache::picture(const std::string& path, const Shape& user) {
  // The raw swap pointer is needed only during this call, as the entry keeps no look and its key
  // holds the colours as text.
  Entry& found = entry(path, {user.effect, levelOf(user.effectIntensity), user.multiswap.get()});
  if (found.broken) return placeholder();
  found.users.add(user);
  return found.picture;
}

const SDL_Surface* TextureCache::maskPixels(const std::string& path, const DisplayObject& user) {
  // The surface stays the cache's own and is valid until its entry is released, so callers must
  // not free it.
  Entry& found = entry(path, {.asMask = true});
  if (found.broken) return nullptr;
  found.users.add(user);
  return found.pixels;
}

std::optional<Size> TextureCache::size(const std::string& path) {
  // Asks for the plain look, so the first call decodes and uploads the image; a later draw without
  // an effect reuses it.
  const Entry& found = entry(path, {});
  if (found.broken) return std::nullopt;
  return Size{static_cast<double>(found.picture.width), static_cast<double>(found.picture.height)};
}

void TextureCache::adopt(const std::string& key, SDL_Surface* pixels, const DisplayObject& holder) {
  Entry& made = entries[key];
  // Adopting again under the same key frees the earlier texture and pixels first. The cache takes
  // ownership of `pixels`, which must therefore not be the surface this entry already holds.
  release(made);
  made.picture = upload(renderer, pixels);
  made.pixels = pixels;
  made.broken = made.picture.texture == nullptr;
  made.users.add(holder);
}

void TextureCache::sweep() {
  for (auto it = entries.begin(); it != entries.end();) {
    Entry& e = it->second;
    // Broken files stay known, so they are reported once per run.
    if (e.users.unused() && !e.broken) {
      // An Entry does not free its SDL objects itself, so erasing it without this would leak them.
      release(e);
      it = entries.erase(it);
    } else {
      ++it;
    }
  }
}

// Sums the pictures of the entries; kept pixel surfaces and the placeholder are not added.
std::size_t TextureCache::bytes() const {
  std::size_t total = 0;
  for (const auto& [key, e] : entries) {
    total += e.picture.bytes();
  }
  return total;
}

void TextureCache::release(Entry& entry) {
  if (entry.picture.texture != nullptr) SDL_DestroyTexture(entry.picture.texture);
  if (entry.pixels != nullptr) SDL_FreeSurface(entry.pixels);
  // Clearing both lets adopt() refill the entry and makes a second release harmless. The users and
  // the broken flag are left alone.
  entry.picture = {};
  entry.pixels = nullptr;
}

const Picture& TextureCache::placeholder() {
  if (missing.texture != nullptr) return missing;
  // Magenta and black squares: plainly not part of any picture.
  SDL_Surface* checker =
      SDL_CreateRGBSurfaceWithFormat(0, placeholderSide, placeholderSide, 32, SDL_PIXELFORMAT_ARGB8888);
  // On failure `missing` keeps its null texture, and the next call tries again.
  if (checker == nullptr) return missing;
  int i = 0;
  eachPixel(checker, [&i](std::uint8_t& a, std::uint8_t& r, std::uint8_t& g, std::uint8_t& b) {
    // Squares of 4 by 4 pixels: i = 5 is column 5 of row 0, sum 1, black; i = 36 is column 4 of
    // row 4, sum 2, magenta.
    const bool magenta = ((i % placeholderSide) / 4 + (i / placeholderSide) / 4) % 2 == 0;
    a = 255;
    r = b = magenta ? 255 : 0;
    g = 0;
    ++i;
  });
  missing = upload(renderer, checker);
  SDL_FreeSurface(checker);
  return missing;
}

}  // namespace platform::sdl
