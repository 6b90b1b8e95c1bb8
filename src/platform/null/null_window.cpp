/*
 * Keeps alerts in a queue until answerAlert takes them, oldest first; quitting goes to the
 * runtime.
 */
#include "platform/null/null_window.h"

#include "platform/guard.h"
#include "platform/memory.h"
#include "platform/runtime.h"

namespace platform {

void NullWindow::setSize(double width, double height) {
  w = windowPixels(width);
  h = windowPixels(height);
}

void NullWindow::requestExit() {
  runtime().requestQuit();
}

MemoryStats NullWindow::memoryStats() const {
  return {.textureBytes = 0, .heapBytes = heapInUse()};
}

bool NullWindow::answerAlert(int button) {
  if (alerts.empty()) return false;
  // Taken off the queue before its callback runs, so a callback may show or answer further alerts.
  Alert alert = std::move(alerts.front());
  alerts.pop_front();
  if (alert.onComplete) guarded("alert", [&] { alert.onComplete(button); });
  return true;
}

}  // namespace platform
