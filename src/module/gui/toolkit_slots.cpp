/*
 * Connects the widget classes to the hook slots, so that hooks::showStatusBox and hooks::newPopup
 * reach real widgets instead of their console fallbacks. install loads the fonts first, then
 * stores two adapters and one direct function in the shared slot table. The adapters copy the hook
 * option structs field by field into the widgets' own, which keeps callers independent of the
 * widget headers.
 */
#include "module/gui/toolkit_slots.h"

#include "module/gui/class_notification_display_icon.h"
#include "module/gui/class_popup.h"
#include "module/hooks.h"
#include "module/pixelFont/call_fonts.h"
#include "module/popups/infobox.h"
#include "platform/console.h"

namespace toolkit_slots {

namespace {

// An unrecognised name, the empty string included, is reported on the console and treated as
// connect, so a box still appears.
InfoboxModus modusNamed(const std::string& name) {
  if (name == "reconnect") return InfoboxModus::reconnect;
  if (name == "discord") return InfoboxModus::discord;
  if (name != "connect") platform::console::print("Status box: unknown mode " + name);
  return InfoboxModus::connect;
}

std::shared_ptr<StatusBox> newInfobox(const hooks::StatusBoxOptions& options) {
  return infobox::create({.modus = modusNamed(options.modus),
                          .text = options.text,
                          .textLower = options.textLower,
                          .textLower3 = options.textLower3,
                          .buttonCallback = options.buttonCallback,
                          .buttonCallback1 = options.buttonCallback1,
                          .buttonCallback2 = options.buttonCallback2,
                          .buttonCallback3 = options.buttonCallback3});
}

// Passes on just the fields listed here; one added to PopupOptions has no effect until it is
// listed too.
std::shared_ptr<Menu> newPopup(const hooks::PopupOptions& options) {
  return class_popup::create({.title = options.title,
                              .message = options.message,
                              .displayedLinesNum = options.displayedLinesNum,
                              .messageAdjustY = options.messageAdjustY,
                              .centerButtonText = options.centerButtonText,
                              .centerButtonFunction = options.centerButtonFunction,
                              .onCancel = options.onCancel,
                              .preventRemove = options.preventRemove,
                              .preventTouchBlocker = options.preventTouchBlocker,
                              .width = options.width,
                              .height = options.height});
}

}  // namespace

// Overwrites whatever the three slots held. hooks::resetSlots empties them again, so install has
// to run once more after it.
void install() {
  call_fonts::load();
  hooks::Toolkit& toolkit = hooks::slots().toolkit;
  toolkit.newInfobox = newInfobox;
  toolkit.newPopup = newPopup;
  toolkit.recallFunctions = class_notification_display_icon::recallFunctions;
}

}  // namespace toolkit_slots
