#pragma once
// The contacts screen of the tablet's CHAT app: the private chat panel on
// the left and the contact list on the right, rebuilt at every contacts
// message of the server, or "NO CONTACTS" while the player has none.
#include <functional>
#include <memory>

#include "data/screens.h"
#include "menu/contacts/panel_chat.h"
#include "menu/contacts/panel_user_list.h"
#include "module/gui/class_popup.h"
#include "module/gui/class_touch_blocker.h"
#include "module/net/socket_manager.h"
#include "platform/display.h"
#include "platform/handle.h"
#include "platform/json.h"
#include "platform/listeners.h"

class contacts final : public Menu, public std::enable_shared_from_this<contacts> {
 public:
  static constexpr double panelWidth = 120;
  static constexpr double panelMaxHeight = 170;

  // Opens the screen; set onRemoveCallback first.
  static std::shared_ptr<contacts> init();
  // The open screen, or nullptr.
  static std::shared_ptr<contacts> shown();
  // Called once when the screen closes (the tablet shows itself again).
  static std::function<void()>& onRemoveCallback();
  // The user id selected at the last contacts message, kept across openings.
  static Json& actualSelection();
  // Fills the tablet's CHAT slot.
  static void install();

  // Builds the panels, or the "NO CONTACTS" popup, from the kept data.
  void callPanels();
  void remove() override;
  bool isOpen() const { return open; }

  Json contactsData = Json::object();  // by user id text
  bool preventEsc = false;
  std::unique_ptr<panel_chat> panelChat;
  std::unique_ptr<panel_user_list> panelUserList;
  std::shared_ptr<class_popup> classPopup;
  std::unique_ptr<class_touch_blocker> backdrop;
  platform::Handle<platform::Group> group;

 private:
  contacts() = default;
  void start();
  void onData(const Json& message);
  void releaseBuild();
  void showNoContacts(platform::Group& own);
  void showPanels(platform::Group& own);
  bool key(const platform::KeyEvent& event);

  bool open = false;
  HandlerToken dataHandler;
  platform::Subscription onKeyEvent;
};
