#pragma once
#include <memory>
#include <vector>

#include "module/pixelFont/font_registry.h"
#include "module/pixelFont/letter_sprite.h"

namespace pixel_font_box {

// The letters of one text box, taken from and given back to the pool of its
// caching mode, last in, first out.
class LetterPool {
 public:
  LetterPool(Caching caching, std::shared_ptr<FontRecord> font) : caching(caching), font(std::move(font)) {}

  // A letter at the bottom of `container`, below every letter taken before it.
  LetterSprite& take(platform::Group& container);
  // The letter leaves the screen: into the font's pool, hidden in the box, or removed.
  void give(LetterSprite& letter);

 private:
  const Caching caching;
  const std::shared_ptr<FontRecord> font;
  std::vector<platform::Handle<LetterSprite>> disposedLetters;  // Local caching
};

}  // namespace pixel_font_box
