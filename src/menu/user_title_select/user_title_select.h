#pragma once
// The title list: the player's owned titles, newest first, one of them
// checked as the title the avatar shows; a tap asks the server to show
// another. Opened from the edit icon of the own ID card.
#include <functional>
#include <memory>
#include <vector>

#include "data/screens.h"
#include "menu/user_title_select/user_title_box.h"
#include "module/gui/class_box.h"
#include "module/gui/class_touch_blocker.h"
#include "module/pixelFont/text_box.h"
#include "platform/display.h"
#include "platform/handle.h"
#include "platform/json.h"
#include "platform/listeners.h"

class id;

struct UserTitleSelectOptions {
  std::weak_ptr<id> idMenu{};  // the card to redraw after a change
  std::function<void()> onRemoveCallback{};
};

class user_title_select final : public Menu,
                                public UserTitleSelectOptions,
                                public std::enable_shared_from_this<user_title_select> {
 public:
  static std::shared_ptr<user_title_select> init(UserTitleSelectOptions options);
  void remove() override;
  bool isOpen() const { return open; }

  // What an "updateUserTitle" reply changes: nothing when refused; else the
  // player's title and, while a list is open, its marks and its card.
  static void onReply(const Json& reply);

  platform::Handle<platform::Group> group;
  std::unique_ptr<class_touch_blocker> backdrop;
  std::unique_ptr<class_box> back;
  std::unique_ptr<pixel_font_box::TextBox> headline;
  std::vector<std::unique_ptr<user_title_box>> box;
  Json lastTapped{};

 private:
  explicit user_title_select(UserTitleSelectOptions options) : UserTitleSelectOptions(std::move(options)) {}
  void build();
  void makeRows();
  void choose(const Json& titleId);
  void showChoice(const Json& titleId);
  bool key(const platform::KeyEvent& event);

  bool open = false;
  platform::Subscription onKeyEvent;
};
