#pragma once
#include <memory>

#include "platform/audio.h"
#include "platform/clipboard.h"
#include "platform/listeners.h"
#include "platform/screen_capture.h"
#include "platform/text_field.h"
#include "platform/window.h"

// The backends beside the runtime's renderer: audio, the window and the
// system's interface, the clipboard, the system keyboard and screen capture.
// Null versions until the composition root installs others.
namespace platform {

class Runtime;

struct Services {
  std::unique_ptr<Audio> audio{};
  std::unique_ptr<Window> window{};
  std::unique_ptr<Clipboard> clipboard{};
  std::unique_ptr<TextInput> textInput{};
  std::unique_ptr<ScreenCapture> capture{};
};

Audio& audio();
Window& window();
Clipboard& clipboard();
TextInput& textInput();
ScreenCapture& screenCapture();

// Installs the backends given; each part left empty gets its null version.
void installServices(Services services);
// Every part null again (tests: a fresh set per case).
void resetServices();

// Runs the services' part of every frame on the runtime: audio completions
// (with the frame's time) and the text fields' events.
[[nodiscard]] Subscription updateServicesEachFrame(Runtime& runtime);

}  // namespace platform
