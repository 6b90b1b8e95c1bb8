/*
 * Holds the one set of platform services of the process and hands out references to its parts.
 * Every accessor goes through complete(), which fills empty slots with null versions, so callers
 * need no check. Installing or resetting destroys the current parts, which ends references
 * obtained earlier.
 */
#include "platform/services.h"

#include <utility>

#include "platform/null/null_audio.h"
#include "platform/null/null_capture.h"
#include "platform/null/null_clipboard.h"
#include "platform/null/null_window.h"
#include "platform/runtime.h"

namespace platform {

namespace {

constexpr int nullWindowWidth = 1920;
constexpr int nullWindowHeight = 1080;

Services& installed() {
  static Services services;
  return services;
}

// Checked at each access, so a part emptied by resetServices() is made anew on its next use.
Services& complete() {
  Services& s = installed();
  if (!s.audio) s.audio = std::make_unique<NullAudio>();
  if (!s.window) s.window = std::make_unique<NullWindow>(nullWindowWidth, nullWindowHeight);
  if (!s.clipboard) s.clipboard = std::make_unique<NullClipboard>();
  if (!s.textInput) s.textInput = std::make_unique<TextInput>();
  if (!s.capture) s.capture = std::make_unique<NullCapture>();
  return s;
}

}  // namespace

Audio& audio() {
  return *complete().audio;
}
Window& window() {
  return *complete().window;
}
Clipboard& clipboard() {
  return *complete().clipboard;
}
TextInput& textInput() {
  return *complete().textInput;
}
ScreenCapture& screenCapture() {
  return *complete().capture;
}

void installServices(Services services) {
  // Resetting first destroys the old parts in the order below; the move alone would follow the
  // order of assignment.
  resetServices();
  installed() = std::move(services);
}

void resetServices() {
  Services& s = installed();
  // The keyboard first (its fields' events die with it), the window last.
  s.textInput.reset();
  s.capture.reset();
  s.clipboard.reset();
  s.audio.reset();
  s.window.reset();
}

Subscription updateServicesEachFrame(Runtime& runtime) {
  // The services are looked up every frame, so the listener keeps working after others are
  // installed.
  return runtime.addFrameListener([](const FrameEvent& frame) {
    audio().update(frame.time);
    textInput().dispatch();
  });
}

}  // namespace platform
