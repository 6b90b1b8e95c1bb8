#pragma once
#include <cstdint>
#include <map>
#include <string>

#include "platform/clipboard.h"
#include "platform/runtime.h"
#include "platform/text_field.h"

union SDL_Event;

namespace platform::sdl {

class SdlRenderer;

// The core's name of an SDL key code ("a", "enter", "numPad0", "leftShift", ...).
std::string keyName(std::int32_t keyCode);

// Turns SDL's events into the runtime's input: the mouse as touch 1, fingers
// as further touches, keys with names and modifiers (after the focused text
// field took its share), the wheel, minimising as suspend and resume, and quit.
class EventPump {
 public:
  static constexpr TouchId mouseTouch = 1;

  EventPump(const SdlRenderer& renderer, TextInput& textInput, Clipboard& clipboard)
      : renderer(renderer), textInput(textInput), clipboard(clipboard) {}

  // Every event SDL has waiting.
  void pump(Runtime& runtime);
  void handle(const SDL_Event& event, Runtime& runtime);

 private:
  void window(const SDL_Event& event, Runtime& runtime);
  void finger(const SDL_Event& event, Input& input);
  TouchId fingerTouch(std::int64_t finger);

  const SdlRenderer& renderer;
  TextInput& textInput;
  Clipboard& clipboard;
  bool mouseDown = false;
  bool suspended = false;
  std::map<std::int64_t, TouchId> fingers;
  TouchId nextFinger = mouseTouch + 1;
};

}  // namespace platform::sdl
