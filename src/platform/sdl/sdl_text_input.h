#pragma once
#include <memory>

#include "platform/clipboard.h"
#include "platform/text_field.h"

union SDL_Event;

namespace platform::sdl {

// The system keyboard over SDL's text input, which starts while a field has
// the keyboard (so input methods compose only then).
std::unique_ptr<TextInput> createTextInput();

// Hands a keyboard or text event to the field that has the keyboard. True
// when the field consumed it: every key but Escape, which still reaches the
// key listeners (it cancels the system keyboard entry), while a field has the keyboard.
bool routeToTextField(TextInput& input, Clipboard& clipboard, const SDL_Event& event);

}  // namespace platform::sdl
