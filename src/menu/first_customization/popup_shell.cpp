// The colour and language popups' shell.
#include "menu/first_customization/popup_shell.h"

#include <utility>

#include "data/data.h"
#include "menu/mon_detail/detail_popup.h"
#include "module/gui/popup_panel.h"

// The menu list receives `self` and so keeps the popup alive. Both closing callbacks hold a bare
// `this`, which is why closeShell() drops the listener and the backdrop.
void popup_shell::openShell(std::shared_ptr<Menu> self, double width, double height) {
  open = true;
  data().menus.push_back(std::move(self));
  detail_popup::Frame frame = detail_popup::make(width, height, [this] { remove(); });
  backdrop = std::move(frame.backdrop);
  group = frame.group;
  back = std::move(frame.back);
  onKeyEvent = popup_panel::closeOnEscape([this] { remove(); });
}

// The caller must hold a reference, since delisting may release the last one.
void popup_shell::closeShell() {
  onKeyEvent.reset();
  backdrop.reset();
  back.reset();
  if (group != nullptr) group->removeSelf();
  group = nullptr;
  data().delistMenu(this);
}
