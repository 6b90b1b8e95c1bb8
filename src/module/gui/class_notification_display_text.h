#pragma once
#include <memory>
#include <string>

#include "module/gui/class_box.h"
#include "module/pixelFont/text_box.h"
#include "platform/display.h"
#include "platform/handle.h"
#include "platform/transition.h"

// The banner with the area's name that slides in at the top left when the
// player enters a map, stays 1.5 s and slides out again, then goes by itself.
// Several may run at once, each on its own course.
class class_notification_display_text {
 public:
  // Shows the banner for a display name ("_" shown as spaces). The handle
  // expires when the banner has gone; nobody has to keep it.
  static platform::Handle<class_notification_display_text> create(const std::string& text);
  ~class_notification_display_text();
  class_notification_display_text(const class_notification_display_text&) = delete;
  class_notification_display_text& operator=(const class_notification_display_text&) = delete;

  // Removes the text, the box and the group at once.
  void remove();

  static constexpr double borderWidth = 1;
  static constexpr double borderHeight = 1;

  platform::Handle<platform::Group> group;
  std::unique_ptr<pixel_font_box::TextBox> textbox;
  std::unique_ptr<class_box> box;

  const platform::Lifetime& lifetime() const { return life; }

 private:
  class_notification_display_text() = default;
  void build(const std::string& text);
  void slide();

  platform::ScopedTransition moveIn;
  platform::ScopedTransition moveOut;
  platform::Lifetime life;
};
