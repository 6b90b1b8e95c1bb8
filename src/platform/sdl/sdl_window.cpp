/*
 * Starts SDL's video, owns the application window and answers questions about size, mode, displays
 * and memory. Opening goes through startVideo first, and each later failure gives the video back
 * before returning nothing. Alerts work in two steps: showAlert waits for the player's choice and
 * queues it, and deliverAlerts later runs the callbacks in the order the alerts were answered.
 */
#include "platform/sdl/sdl_window.h"

#include <SDL.h>

#include <string_view>

#include "platform/console.h"
#include "platform/guard.h"
#include "platform/memory.h"
#include "platform/runtime.h"

namespace platform::sdl {

namespace {

// `headlessDriver` is null for a window.
bool startVideo(const char* headlessDriver) {
  // Over an SDL_VIDEODRIVER of the environment too: headless names its driver.
  if (headlessDriver != nullptr)
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, headlessDriver, SDL_HINT_OVERRIDE);
  // SDL counts these starts, so each success needs one SDL_QuitSubSystem: here when the driver is
  // wrong, otherwise in open or the destructor.
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    console::print(std::string("Video: cannot start: ") + SDL_GetError());
    return false;
  }
  const char* driver = SDL_GetCurrentVideoDriver();
  const bool headless = headlessDriver != nullptr;
  // SDL can start successfully on another driver than the one asked for, so the name is compared.
  if (headless && (driver == nullptr || std::string_view(driver) != headlessDriver)) {
    console::print(std::string("Video: the ") + headlessDriver +
                   " video driver did not start; not running headless");
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  console::print(std::string(headless ? "Video: headless on the " : "Video: window on the ") +
                 (driver != nullptr ? driver : "unknown") + " video driver");
  // SDL starts text input with the video; the text fields start it when one has the keyboard.
  SDL_StopTextInput();
  return true;
}

PixelRect toRect(const SDL_Rect& r) {
  return {r.x, r.y, r.w, r.h};
}

}  // namespace

std::unique_ptr<SdlWindow> SdlWindow::open(const WindowSettings& settings) {
  if (!startVideo(settings.headless ? settings.headlessDriver : nullptr)) return nullptr;
  const Uint32 flags =
      settings.headless ? SDL_WINDOW_HIDDEN : SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  SDL_Window* window =
      SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                       windowPixels(settings.width), windowPixels(settings.height), flags);
  if (window == nullptr) {
    console::print(std::string("Video: cannot open the window: ") + SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  // From here the object owns both the window and the video start, and its destructor releases
  // them.
  return std::unique_ptr<SdlWindow>(new SdlWindow(window, settings.headless));
}

// The window goes first, while the video it belongs to is still running.
SdlWindow::~SdlWindow() {
  SDL_DestroyWindow(window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

int SdlWindow::width() const {
  int w = 0;
  SDL_GetWindowSize(window, &w, nullptr);
  return w;
}

int SdlWindow::height() const {
  int h = 0;
  SDL_GetWindowSize(window, nullptr, &h);
  return h;
}

void SdlWindow::setSize(double width, double height) {
  SDL_SetWindowSize(window, windowPixels(width), windowPixels(height));
}

WindowMode SdlWindow::mode() const {
  // SDL_WINDOW_FULLSCREEN_DESKTOP contains the SDL_WINDOW_FULLSCREEN bit, so this test also
  // recognises the mode that setMode sets.
  return (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0 ? WindowMode::Fullscreen
                                                                   : WindowMode::Normal;
}

void SdlWindow::setMode(WindowMode mode) {
  const Uint32 flags = mode == WindowMode::Fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0;
  if (SDL_SetWindowFullscreen(window, flags) != 0) {
    console::print(std::string("Video: cannot change the window mode: ") + SDL_GetError());
  }
}

std::vector<DisplayInfo> SdlWindow::displays() const {
  std::vector<DisplayInfo> list;
  const int count = SDL_GetNumVideoDisplays();
  // A failed count is negative, so the loop does not run and the list is empty.
  for (int i = 0; i < count; ++i) {
    SDL_Rect bounds{};
    SDL_Rect usable{};
    // A display without bounds is left out, so positions in the list can differ from SDL's
    // indices. The fallback name follows SDL's index: index 1 is "Display 2" even when display 0
    // was skipped.
    if (SDL_GetDisplayBounds(i, &bounds) != 0) continue;
    if (SDL_GetDisplayUsableBounds(i, &usable) != 0) usable = bounds;
    const char* name = SDL_GetDisplayName(i);
    list.push_back({.name = name != nullptr && *name != '\0' ? name : "Display " + std::to_string(i + 1),
                    .bounds = toRect(bounds),
                    .usableBounds = toRect(usable)});
  }
  return list;
}

void SdlWindow::showAlert(Alert alert) {
  std::vector<SDL_MessageBoxButtonData> buttons;
  for (size_t i = 0; i < alert.buttons.size(); ++i) {
    const Uint32 flags = i == 0 ? SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT : 0;
    // Ids start at 1, which keeps 0 free for an alert closed without a choice. The text pointers
    // point into alert.buttons, which must stay unchanged until the box has closed.
    buttons.push_back({flags, static_cast<int>(i + 1), alert.buttons[i].c_str()});
  }
  const SDL_MessageBoxData box{SDL_MESSAGEBOX_INFORMATION,
                               headless ? nullptr : window,
                               alert.title.c_str(),
                               alert.message.c_str(),
                               static_cast<int>(buttons.size()),
                               buttons.data(),
                               nullptr};
  int chosen = 0;
  if (headless || SDL_ShowMessageBox(&box, &chosen) != 0) {
    // Nobody can answer: the alert stays open, as one the player has not answered yet.
    console::print("Alert not shown (no message box): " + alert.title + ": " + alert.message);
    return;
  }
  // SDL reports -1 when the box is closed without a button, and that becomes 0. With two buttons
  // the callback therefore gets 1, 2 or 0.
  answers.push_back({std::move(alert.onComplete), chosen < 0 ? 0 : chosen});
}

void SdlWindow::deliverAlerts() {
  while (!answers.empty()) {
    // The answer leaves the queue before its callback runs, so the callback can show another alert
    // and add to the queue. The loop delivers that answer in this same call.
    Answer answer = std::move(answers.front());
    answers.pop_front();
    if (answer.onComplete) guarded("alert", [&] { answer.onComplete(answer.button); });
  }
}

void SdlWindow::requestExit() {
  runtime().requestQuit();
}

MemoryStats SdlWindow::memoryStats() const {
  // The texture figure is 0 until setTextureBytes has given a source.
  return {.textureBytes = textureBytes ? textureBytes() : 0, .heapBytes = heapInUse()};
}

}  // namespace platform::sdl
