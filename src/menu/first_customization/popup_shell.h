#pragma once
// The shell the colour and language popups share: listed on the open
// menus, a black backdrop at 0.8 and a released Escape that close it
// without a change, and the blue box centred on the screen.
#include <memory>

#include "data/screens.h"
#include "module/gui/class_box.h"
#include "module/gui/class_touch_blocker.h"
#include "platform/display.h"
#include "platform/listeners.h"

class popup_shell : public Menu {
 public:
  bool isOpen() const { return open; }

  std::unique_ptr<class_touch_blocker> backdrop;
  platform::Group* group = nullptr;  // lives until the shell closes
  std::unique_ptr<class_box> back;

 protected:
  // Lists `self` and builds the backdrop, the group and the box.
  void openShell(std::shared_ptr<Menu> self, double width, double height);
  // Takes the key listener, the backdrop, the box and the group away and
  // the popup off the menus; the popup's own parts go first.
  void closeShell();

  bool open = false;

 private:
  platform::Subscription onKeyEvent;
};
