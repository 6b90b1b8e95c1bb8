/*
 * Feeds hand-made SDL events to the event pump and checks what listeners on the runtime receive.
 * Events go straight to the pump's handle(), past SDL's queue, and a runtime step follows before
 * the recorded phases, names and positions are compared. The mouse tests lean on the fixture's
 * scale of 4 and its bar of 25, while the key test also uses the shared text input to see what a
 * focused field holds back.
 */
#include "platform/sdl/sdl_events.h"

#include <string>
#include <vector>

#include "platform/display.h"
#include "platform/null/null_clipboard.h"
#include "sdl_fixture.h"

using namespace platform;

namespace {

class SdlEvents : public SdlScene {
 protected:
  NullClipboard clip;
  TextInput keyboard;
  std::unique_ptr<sdl::EventPump> pump;

  void SetUp() override {
    SdlScene::SetUp();
    // The pump needs the renderer, which exists once the base SetUp has started the backend. The
    // clipboard and text input are declared before the pump, so they outlive it.
    pump = std::make_unique<sdl::EventPump>(renderer(), keyboard, clip);
  }
  void send(const SDL_Event& e) { pump->handle(e, rt); }
  static SDL_Event mouse(Uint32 type, int x, int y, Uint32 state = SDL_BUTTON_LMASK) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      // SDL keeps motion and button events in different structs of one union, so the fields are
      // filled by type. In a motion event, state is the mask of held buttons.
      e.motion = {type, 0, 1, 0, state, x, y, 0, 0};
    } else {
      e.button = {type, 0, 1, 0, SDL_BUTTON_LEFT, 0, 1, 0, x, y};
    }
    return e;
  }
  static SDL_Event key(Uint32 type, SDL_Keycode code, Uint16 mod = KMOD_NONE, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = code;
    e.key.keysym.mod = mod;
    e.key.repeat = repeat;
    return e;
  }
};

}  // namespace

TEST_F(SdlEvents, TheMouseIsTouchOneInContentCoordinatesWithItsPhases) {
  std::vector<std::string> seen;
  // Centred on (50, 25), the target covers x 40 to 60 and y 15 to 35, so the whole drag stays on
  // it.
  Rect* target = newRect(nullptr, 50, 25, 20, 20);
  target->addTouchListener([&](const TouchEvent& e) {
    seen.push_back(std::string(phaseName(e.phase)) + " " + std::to_string(e.id) + " " +
                   std::to_string(int(e.x)) + "," + std::to_string(int(e.y)));
    return true;
  });
  send(mouse(SDL_MOUSEMOTION, 200, 125, 0));  // no button: no touch
  // Window (200, 125) is content (50, 25): 200 / 4 and (125 - 25) / 4. Each later step of 4 window
  // pixels moves the touch by 1.
  send(mouse(SDL_MOUSEBUTTONDOWN, 200, 125));
  send(mouse(SDL_MOUSEMOTION, 204, 129));
  send(mouse(SDL_MOUSEBUTTONUP, 208, 133));
  frames(1);
  EXPECT_EQ(seen, (std::vector<std::string>{"began 1 50,25", "moved 1 51,26", "ended 1 52,27"}));
}

TEST_F(SdlEvents, KeysCarryTheCoreNamesAndModifiersAndRepeatsAreDropped) {
  std::vector<std::string> seen;
  auto listener = rt.addKeyListener([&](const KeyEvent& e) {
    seen.push_back(std::string(phaseName(e.phase)) + " " + e.keyName + (e.isShiftDown ? " shift" : "") +
                   (e.isCtrlDown ? " ctrl" : ""));
    return false;
  });
  send(key(SDL_KEYDOWN, SDLK_a, KMOD_LSHIFT));
  // A held key's repeat, flagged by the last argument, must leave no second "down a".
  send(key(SDL_KEYDOWN, SDLK_a, KMOD_LSHIFT, 1));
  send(key(SDL_KEYUP, SDLK_a));
  for (SDL_Keycode code : {SDLK_RETURN, SDLK_KP_0, SDLK_KP_ENTER, SDLK_BACKSPACE, SDLK_LSHIFT, SDLK_LGUI,
                           SDLK_F1, SDLK_MINUS, SDLK_7, SDLK_SPACE, SDLK_ESCAPE}) {
    // Holding Ctrl for the whole list shows that the modifier is reported beside the name and
    // doesn't alter it.
    send(key(SDL_KEYDOWN, code, KMOD_LCTRL));
  }
  frames(1);
  EXPECT_EQ(seen, (std::vector<std::string>{
                      "down a shift", "up a", "down enter ctrl", "down numPad0 ctrl", "down numPadEnter ctrl",
                      "down deleteBack ctrl", "down leftShift ctrl", "down leftCommand ctrl", "down f1 ctrl",
                      "down - ctrl", "down 7 ctrl", "down space ctrl", "down escape ctrl"}));

  seen.clear();
  auto field = keyboard.createField({});
  // From here the field has the focus: W goes to it and the listener must not hear it, while
  // Escape still comes through.
  keyboard.setFocus(field.get());
  send(key(SDL_KEYDOWN, SDLK_w));
  send(key(SDL_KEYDOWN, SDLK_ESCAPE));
  frames(1);
  EXPECT_EQ(seen, (std::vector<std::string>{"down escape"}))
      << "the focused field keeps every key but Escape";
}

TEST_F(SdlEvents, WheelMinimiseAndQuitReachTheRuntime) {
  std::vector<double> scrolls;
  std::vector<std::string> system;
  auto mice = rt.addMouseListener([&](const MouseEvent& e) {
    scrolls.push_back(e.scrollY);
    return true;
  });
  auto systems = rt.addSystemListener([&](const SystemEvent& e) { system.emplace_back(typeName(e.type)); });
  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.y = 1;
  // Newer SDL versions carry the wheel step as a float too, so both fields hold the same step. The
  // sign turns round on the way: 1 becomes a scrollY of -1.
  wheel.wheel.preciseY = 1;
  send(wheel);
  SDL_Event window{};
  window.type = SDL_WINDOWEVENT;
  window.window.event = SDL_WINDOWEVENT_MINIMIZED;
  send(window);
  // Minimising twice in a row must give a single suspend.
  send(window);
  window.window.event = SDL_WINDOWEVENT_RESTORED;
  send(window);
  frames(1);
  EXPECT_EQ(scrolls, (std::vector<double>{-1})) << "the wheel turned away from the player scrolls up";
  EXPECT_EQ(system, (std::vector<std::string>{"applicationSuspend", "applicationResume"}));
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  send(quit);
  // Asking to quit just sets a flag on the runtime; no frame has to run before it can be read.
  EXPECT_TRUE(rt.quitRequested());
}
