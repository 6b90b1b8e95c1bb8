#pragma once
#include <deque>
#include <vector>

#include "platform/window.h"

namespace platform {

// A window that is only numbers: what was asked of it is kept for tests and
// runs without a display; alerts wait until a test answers them.
class NullWindow final : public Window {
 public:
  NullWindow(int width, int height) : w(width), h(height) {}

  int width() const override { return w; }
  int height() const override { return h; }
  void setSize(double width, double height) override;
  WindowMode mode() const override { return windowMode; }
  void setMode(WindowMode mode) override { windowMode = mode; }

  std::vector<DisplayInfo> displays() const override { return monitors; }
  Insets safeAreaInsets() const override { return insets; }
  void showAlert(Alert alert) override { alerts.push_back(std::move(alert)); }
  void requestExit() override;
  MemoryStats memoryStats() const override;

  // For tests: what a phone or a desk of several monitors would report.
  void setDisplays(std::vector<DisplayInfo> displays) { monitors = std::move(displays); }
  void setSafeAreaInsets(Insets edges) { insets = edges; }
  // The alerts shown and not yet answered, oldest first.
  const std::deque<Alert>& pendingAlerts() const { return alerts; }
  // Answers the oldest alert with a 1-based button number (0: dismissed).
  bool answerAlert(int button);

 private:
  int w;
  int h;
  WindowMode windowMode = WindowMode::Normal;
  std::vector<DisplayInfo> monitors{
      {.name = "Display 1", .bounds = {0, 0, 1920, 1080}, .usableBounds = {0, 0, 1920, 1080}}};
  Insets insets;
  std::deque<Alert> alerts;
};

}  // namespace platform
