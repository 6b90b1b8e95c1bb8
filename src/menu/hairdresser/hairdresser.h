#pragma once
// The hairdresser: the paid screen where the player tries hair and beard
// styles and colours, or make-up, on a working copy of the avatar record.
// Nothing reaches the server or the player's record until BUY is pressed
// and the server confirms.
#include <functional>
#include <memory>

#include "data/screens.h"
#include "menu/hairdresser/hairdresser_panel_commander.h"
#include "menu/inventory/panel_funds.h"
#include "module/gui/class_touch_blocker.h"
#include "module/net/socket_manager.h"
#include "platform/display.h"
#include "platform/handle.h"
#include "platform/listeners.h"
#include "scene/world/script/script_screens.h"

class hairdresser final : public Menu,
                          public script_screens::HairdresserOptions,
                          public std::enable_shared_from_this<hairdresser> {
 public:
  static constexpr double panelWidth = 140;
  static constexpr double panelHeight = 82;

  // Opens the screen and lists it on `menus`.
  static std::shared_ptr<hairdresser> create(script_screens::HairdresserOptions options,
                                             platform::Group* parent = nullptr);
  // Fills the script steps' hairdresser slot.
  static void install();
  // The preview's facing, 1 (down) to 4; 1 at every opening.
  static int& menuDirection();

  // Closes the screen once; the opener hears of it through onRemoveCallback.
  void remove() override;
  bool isOpen() const { return open; }
  // Sends the copy's look; the reply closes the screen.
  void buy();

  Json customData = Json::object();
  platform::Handle<platform::Group> group;
  std::unique_ptr<class_touch_blocker> backdrop;
  std::unique_ptr<hairdresser_panel_commander> panel;
  std::unique_ptr<panel_funds> panelFunds;
  std::unique_ptr<class_touch_blocker> blocker;

 private:
  explicit hairdresser(script_screens::HairdresserOptions options) : HairdresserOptions(std::move(options)) {}
  void build(platform::Group* parent);
  bool key(const platform::KeyEvent& event);
  void afterBuy(bool success);
  void close();

  bool open = false;
  platform::Subscription onKeyEvent;
};
