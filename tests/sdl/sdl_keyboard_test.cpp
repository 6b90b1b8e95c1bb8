/*
 * Opens the game's keyboard in its two modes and types into it through SDL's own event queue. The
 * helpers only push events; frames() pumps the queue and steps the runtime, so nothing is typed
 * until it is called. Entered text comes back through onEnter into a list, and the keyboard must
 * be gone afterwards.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "data/data.h"
#include "module/input/keyboard/keyboard.h"
#include "module/input/keyboard/pixel_keyboard.h"
#include "module/pixelFont/call_fonts.h"
#include "platform/runtime.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/sdl/sdl_renderer.h"
#include "platform/services.h"

// Typing with real SDL events into a keyboard on the headless SDL backend.
class SdlKeyboard : public ::testing::Test {
 protected:
  void SetUp() override {
    backend = platform::sdl::Backend::start(
        rt, {.width = 560, .height = 400, .headless = true, .renderer = platform::RendererChoice::Software});
    ASSERT_TRUE(backend);
    backend->setContentSize(280, 200);
    resetData();
    // Text cached by an earlier test could otherwise turn up in a newly opened keyboard.
    keyboard::clearTextCache();
    Data& d = data();
    d.contentWidth = 280;
    d.contentHeight = 200;
    // Runs after the content size is set, so the display info is worked out from 280 x 200.
    d.resetDisplayInfo();
    call_fonts::load();
    services = platform::updateServicesEachFrame(rt);
  }
  void TearDown() override {
    // Game data goes first, while the runtime and backend it may refer to still exist; the runtime
    // is reset last.
    resetData();
    services.reset();
    rt.stage().removeChildren();
    backend.reset();
    platform::resetRuntime();
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      // Pumping before the step lets events pushed earlier act within the same frame.
      backend->pumpEvents();
      rt.step();
    }
  }
  void open(const std::string& type) {
    // The type has to be set before init(), which picks the mode from it.
    data().deviceSettings.keyboardType = type;
    keyboard::init({.maxCharacters = 36, .onEnter = [this](const std::string& t) { entered.push_back(t); }});
    frames(8);
  }
  static void key(SDL_Keycode code, Uint32 type = SDL_KEYDOWN, Uint16 mod = KMOD_NONE) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = code;
    e.key.keysym.mod = mod;
    SDL_PushEvent(&e);
  }
  static void text(const char* typed) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    // The event is zeroed and the copy stops one byte short, so the text stays terminated however
    // long it is.
    std::strncpy(e.text.text, typed, SDL_TEXTINPUTEVENT_TEXT_SIZE - 1);
    SDL_PushEvent(&e);
  }

  platform::Runtime& rt = platform::resetRuntime();
  std::unique_ptr<platform::sdl::Backend> backend;
  platform::Subscription services;
  std::vector<std::string> entered;
};

TEST_F(SdlKeyboard, ThePixelKeyboardTakesTouchesAndKeys) {
  open("custom");
  // The cast is to a reference, so another mode throws and fails the test at once.
  auto& pixel = dynamic_cast<keyboard::PixelKeyboard&>(*keyboard::current()->mode);
  const platform::Bounds h = pixel.key("H")->boxGroup->contentBounds();
  rt.input().touch(platform::TouchPhase::Began, h.xMin + 5, h.yMin + 5, 1);
  rt.input().touch(platform::TouchPhase::Ended, h.xMin + 5, h.yMin + 5, 1);
  key(SDLK_i);
  // The expected text ends in a plain 1: the key's own symbol is typed, even with Shift held.
  key(SDLK_1, SDL_KEYDOWN, KMOD_LSHIFT);
  frames(2);
  EXPECT_EQ(keyboard::current()->text(), "Hi1");
  if (const char* shot = std::getenv("VEXMORA_KEYBOARD_SHOT"))
    static_cast<platform::sdl::SdlRenderer&>(rt.renderer()).saveFrame(shot);
  // This keyboard enters on the release of Return, while the system entry below does so on the
  // press.
  key(SDLK_RETURN, SDL_KEYUP);
  frames(1);
  EXPECT_EQ(entered, std::vector<std::string>{"Hi1"});
  EXPECT_EQ(keyboard::current(), nullptr);
}

TEST_F(SdlKeyboard, TheSystemEntryTakesTextInputEditingKeysAndReturn) {
  open("device");
  // The two escaped bytes are one letter, é. Backspace leaves "héll", Left puts the caret before
  // the last l, and "!" goes in there: "hél!l".
  text("h\xC3\xA9llo");
  key(SDLK_BACKSPACE);
  key(SDLK_LEFT);
  text("!");
  frames(3);
  EXPECT_EQ(keyboard::current()->text(), "hél!l");
  key(SDLK_RETURN);
  frames(2);
  EXPECT_EQ(entered, std::vector<std::string>{"hél!l"});
  EXPECT_EQ(keyboard::current(), nullptr);
}
