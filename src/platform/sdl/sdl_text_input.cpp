/*
 * Turns SDL keyboard and text events into edits on the field that has the keyboard. Events come in
 * through routeToTextField, which passes typed and composed text straight to the field and sends
 * key presses through editingKey, and from there to shortcut when Ctrl or the GUI key is held. The
 * code keeps no state of its own: the field holds the text, selection and composition.
 */
#include "platform/sdl/sdl_text_input.h"

#include <SDL.h>

namespace platform::sdl {

namespace {

bool isControlDown(const SDL_Keysym& key) {
  return (key.mod & (KMOD_CTRL | KMOD_GUI)) != 0;
}

// An empty selection leaves the clipboard as it was.
void copySelection(const TextField& field, Clipboard& clipboard) {
  const std::string selected = field.selectedText();
  if (!selected.empty()) clipboard.setText(selected);
}

void shortcut(TextField& field, Clipboard& clipboard, SDL_Keycode key) {
  switch (key) {
    case SDLK_a:
      field.selectAll();
      break;
    case SDLK_c:
      copySelection(field, clipboard);
      break;
    case SDLK_x:
      copySelection(field, clipboard);
      // Backspace makes this same call, so without the check a cut with nothing selected would act
      // as a Backspace.
      if (!field.selectedText().empty()) field.erase(TextField::Erase::Backward);
      break;
    case SDLK_v:
      if (const auto pasted = clipboard.text()) field.type(*pasted);
      break;
    default:
      break;
  }
}

void editingKey(TextField& field, Clipboard& clipboard, const SDL_Keysym& key) {
  const bool shift = (key.mod & KMOD_SHIFT) != 0;
  switch (key.sym) {
    case SDLK_BACKSPACE:
      field.erase(TextField::Erase::Backward);
      break;
    case SDLK_DELETE:
      field.erase(TextField::Erase::Forward);
      break;
    case SDLK_LEFT:
      field.move(TextField::Move::Left, shift);
      break;
    case SDLK_RIGHT:
      field.move(TextField::Move::Right, shift);
      break;
    case SDLK_HOME:
      field.move(TextField::Move::Home, shift);
      break;
    case SDLK_END:
      field.move(TextField::Move::End, shift);
      break;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      field.submit();
      break;
    default:
      // Reached only by keys without a case above, so Ctrl+Left moves just as Left does.
      if (isControlDown(key)) shortcut(field, clipboard, key.sym);
      break;
  }
}

}  // namespace

std::unique_ptr<TextInput> createTextInput() {
  return std::make_unique<TextInput>([](bool active) {
    if (active) {
      SDL_StartTextInput();
    } else {
      SDL_StopTextInput();
    }
  });
}

bool routeToTextField(TextInput& input, Clipboard& clipboard, const SDL_Event& event) {
  TextField* field = input.focus();
  if (field == nullptr) return false;
  switch (event.type) {
    case SDL_TEXTINPUT:
      field->type(event.text.text);
      return true;
    case SDL_TEXTEDITING:
      field->compose(event.edit.text);
      return true;
    case SDL_KEYDOWN:
      if (event.key.keysym.sym == SDLK_ESCAPE) return false;
      // While an input method composes, its keys are its own.
      if (field->composition().empty()) editingKey(*field, clipboard, event.key.keysym);
      // Also true for keys that editingKey ignores, so they do not reach the key listeners while
      // the field has the keyboard.
      return true;
    case SDL_KEYUP:
      // Escape's release goes the same way as its press.
      return event.key.keysym.sym != SDLK_ESCAPE;
    default:
      return false;
  }
}

}  // namespace platform::sdl
