/*
 * Passes text between the platform's Clipboard interface and the desktop's clipboard through SDL.
 */
#include "platform/sdl/sdl_clipboard.h"

#include <SDL.h>

#include "platform/console.h"

namespace platform::sdl {

std::optional<std::string> SdlClipboard::text() const {
  if (SDL_HasClipboardText() != SDL_TRUE) return std::nullopt;
  char* held = SDL_GetClipboardText();
  std::optional<std::string> text;
  // An empty string counts as no text; the copy must come before held is freed.
  if (held != nullptr && *held != '\0') text = held;
  SDL_free(held);
  return text;
}

void SdlClipboard::setText(std::string_view text) {
  if (SDL_SetClipboardText(std::string(text).c_str()) != 0) {
    console::print(std::string("Clipboard: cannot copy: ") + SDL_GetError());
  }
}

}  // namespace platform::sdl
