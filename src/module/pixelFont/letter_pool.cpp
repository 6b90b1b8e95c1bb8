/*
 * Recycles letters under Global and Local caching: give strips a letter's touch handler and link
 * before parking it, and take returns the latest one parked. A reused letter keeps its old glyph
 * until setGlyph runs, which also sets its visibility again.
 */
#include "module/pixelFont/letter_pool.h"

namespace pixel_font_box {

namespace {

LetterSprite* lastPooled(platform::Group& pool) {
  for (size_t i = pool.numChildren(); i > 0; --i)
    if (auto* letter = dynamic_cast<LetterSprite*>(&pool.child(i - 1))) return letter;
  return nullptr;
}

}  // namespace

LetterSprite& LetterPool::take(platform::Group& container) {
  LetterSprite* letter = nullptr;
  if (caching == Caching::Global) {
    letter = lastPooled(cachingGroup(*font));
  } else if (caching == Caching::Local) {
    // Handles that have become empty are dropped until a live letter turns up.
    while (!letter && !disposedLetters.empty()) {
      letter = disposedLetters.back().get();
      disposedLetters.pop_back();
    }
  }
  if (!letter) return *container.insert(std::make_unique<LetterSprite>(font->imageSheet), 0);
  container.insert(*letter, 0);
  return *letter;
}

void LetterPool::give(LetterSprite& letter) {
  letter.clearTouchHandler();
  letter.previousLetter = {};
  if (caching == Caching::Global) {
    cachingGroup(*font).insert(letter);
  } else if (caching == Caching::Local) {
    letter.isVisible = false;
    disposedLetters.push_back(&letter);
  } else {
    letter.removeSelf();
  }
}

}  // namespace pixel_font_box
