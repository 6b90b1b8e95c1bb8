#pragma once
#include <string>

#include "platform/handle.h"
#include "platform/json.h"

// What the shared record knows of the screens it lists: the toolkit and the
// screens implement these, the record and the connection code only call them.

// An open menu, popup or screen. While open it is listed on `menus` of the
// record (which keeps it alive); `remove` closes it and takes it off the list.
class Menu {
 public:
  virtual ~Menu() = default;
  virtual void remove() = 0;
  // Closes it for the reset after a lost link or a log-off; as `remove`
  // unless closing would act on the gone session (open the next popup of a
  // chain, answer a script).
  virtual void resetRemove() { remove(); }
  // Hidden while a preview stands in front of it (true), shown again after.
  virtual void setHidden(bool /*hidden*/) {}
};

// The status box on screen, kept in `infoBox` of the record. `remove` clears
// that field only while it still holds this box.
class StatusBox {
 public:
  virtual ~StatusBox() = default;
  virtual void setText(const std::string& text) = 0;
  virtual void setLowerText2(const std::string& text) = 0;
  virtual void setLowerText3(const std::string& text) = 0;
  // The opacity of the box's own dark backdrop; it takes touches all the
  // same. A box drawn without one has nothing to change.
  virtual void setBackdropAlpha(double /*alpha*/) {}
  virtual void remove() = 0;
};

// A contact row on screen (`user_box`, or a row of the surf ranking), listed
// in `onlineBoxes` of the record while shown.
class ContactRow {
 public:
  virtual ~ContactRow() = default;
  // Whether the row shows an online dot.
  virtual bool hasOnlineDot() const = 0;
  // The contact record the row shows (`last_logoff` in seconds).
  virtual Json& contactsData() = 0;
  // The dot and the time offline for a status (none: looked up in `onlineUserList`).
  virtual void setOnlineStatus(const Json& status) = 0;
  const platform::Lifetime& lifetime() const { return life; }

 private:
  platform::Lifetime life;
};
