#pragma once
// What the grant and title popups share: listed on the open menus over a
// half-dark backdrop, above everything made before them; deaf for their
// first 300 ms, then closed by a touch ending anywhere or by Escape or
// Space released while fully shown. Closing calls onClose first, so the
// next popup of a chain comes up above this one; the reset after a lost
// link closes them without it.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "data/screens.h"
#include "module/gui/class_box.h"
#include "platform/display.h"
#include "platform/handle.h"
#include "platform/listeners.h"
#include "platform/timer.h"

class grant_card : public Menu, public std::enable_shared_from_this<grant_card> {
 public:
  ~grant_card() override;
  grant_card(const grant_card&) = delete;
  grant_card& operator=(const grant_card&) = delete;

  // Calls onClose, then takes away everything the popup made; only the first call does anything.
  void remove() override;
  void resetRemove() override;
  // Places the popup's top-left corner (screen units; default anchors 0, 0).
  void setPosition(double x, double y, std::optional<double> anchorX = {},
                   std::optional<double> anchorY = {});
  // Past the deaf first 300 ms.
  bool isListening() const { return listening; }
  bool isOpen() const { return open; }

  std::function<void()> onClose{};
  double alpha = 1;
  double width = 96;
  double height = 36;
  platform::Handle<platform::Rect> backdrop;
  platform::Handle<platform::Group> group;
  std::unique_ptr<class_box> frame;

 protected:
  grant_card(std::function<void()> onClose, double alpha, double width, double height);
  // Lists the popup and makes its backdrop and scaled group; plays the sound.
  void openCard(const std::string& sound);
  // Stands the popup at its place over the screen's centre for an icon of
  // that height, and starts the deaf time.
  void showAt(double iconHeight);
  // The popup's own texts and pictures, taken away before the frame.
  virtual void removeParts() = 0;

 private:
  void listen();
  void close(bool callOnClose);
  void tearDown();

  bool open = false;
  bool listening = false;
  double anchorX = 0;
  double anchorY = 0;
  platform::ScopedTimer listenDelay;
  platform::Subscription onKeyEvent;
};
