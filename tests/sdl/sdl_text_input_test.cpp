/*
 * Feeds hand-made SDL events to the text field router and checks both its answer and the field's
 * state. A true result means the field took the event, and false leaves it for the game. Tests
 * that edit must first give the field focus, since without it even typed text is refused.
 */
#include "platform/sdl/sdl_text_input.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/null/null_clipboard.h"

using namespace platform;

namespace {

SDL_Event key(SDL_Keycode code, Uint16 mod = KMOD_NONE, Uint32 type = SDL_KEYDOWN) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = code;
  e.key.keysym.mod = mod;
  return e;
}

SDL_Event text(const char* typed, Uint32 type = SDL_TEXTINPUT) {
  SDL_Event e{};
  e.type = type;
  // The event starts zeroed and the copy stops one byte short of the buffer, so longer text is cut
  // but stays terminated.
  std::strncpy(type == SDL_TEXTINPUT ? e.text.text : e.edit.text, typed, SDL_TEXTINPUTEVENT_TEXT_SIZE - 1);
  return e;
}

class SdlTextInput : public ::testing::Test {
 protected:
  TextInput input;
  NullClipboard clipboard;
  std::vector<TextFieldEvent> events;
  // Declared after the input and the event list, so it is destroyed before them and its callback
  // never outlives the list it fills.
  std::unique_ptr<TextField> field =
      input.createField({.onInput = [this](const TextFieldEvent& e) { events.push_back(e); }});

  bool send(const SDL_Event& event) { return sdl::routeToTextField(input, clipboard, event); }
};

}  // namespace

TEST_F(SdlTextInput, OnlyTheFocusedFieldTakesKeysAndEscapeStillReachesTheGame) {
  EXPECT_FALSE(send(text("a")));
  EXPECT_FALSE(send(key(SDLK_w)));
  input.setFocus(field.get());
  EXPECT_TRUE(send(key(SDLK_w)));
  EXPECT_TRUE(send(text("w")));
  EXPECT_TRUE(send(key(SDLK_w, KMOD_NONE, SDL_KEYUP)));
  // Escape is refused even with focus, on press and on release, unlike the W key above.
  EXPECT_FALSE(send(key(SDLK_ESCAPE)));
  EXPECT_FALSE(send(key(SDLK_ESCAPE, KMOD_NONE, SDL_KEYUP)));
  EXPECT_EQ(field->text(), "w") << "the key itself types nothing; the text event does";
}

TEST_F(SdlTextInput, EditingKeysShortcutsAndReturnDriveTheField) {
  input.setFocus(field.get());
  send(text("hello"));
  send(key(SDLK_BACKSPACE));
  // Backspace has left "hell" with the cursor at the end, so two shifted steps left select "ll".
  send(key(SDLK_LEFT, KMOD_LSHIFT));
  send(key(SDLK_LEFT, KMOD_LSHIFT));
  EXPECT_EQ(field->selectedText(), "ll");
  send(key(SDLK_x, KMOD_LCTRL));
  EXPECT_EQ(clipboard.text(), "ll");
  // The cut leaves "he". Pasting at the start gives "llhe" with the cursor after "ll", so Delete
  // removes the "h" and "lle" remains.
  send(key(SDLK_HOME));
  send(key(SDLK_v, KMOD_LCTRL));
  send(key(SDLK_DELETE));
  EXPECT_EQ(field->text(), "lle");
  send(key(SDLK_a, KMOD_LCTRL));
  send(key(SDLK_c, KMOD_LCTRL));
  send(key(SDLK_KP_ENTER));
  input.dispatch();
  EXPECT_EQ(clipboard.text(), "lle");
  EXPECT_EQ(events.back().phase, TextFieldPhase::Submitted);
  EXPECT_EQ(events.back().text, "lle");
}

TEST_F(SdlTextInput, AnInputMethodComposesAndItsKeysEditNothingMeanwhile) {
  input.setFocus(field.get());
  send(text("a"));
  EXPECT_TRUE(send(text("ni", SDL_TEXTEDITING)));
  EXPECT_EQ(field->composition(), "ni");
  // While "ni" is being composed, Backspace belongs to the input method. If it reached the field
  // it would delete the "a" that the final text must still follow.
  send(key(SDLK_BACKSPACE));
  send(text("に"));
  EXPECT_EQ(field->text(), "aに");
  EXPECT_EQ(field->composition(), "");
}
