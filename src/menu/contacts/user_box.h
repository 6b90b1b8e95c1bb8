#pragma once
// The player row: one other player's head and shoulders, name and online
// dot, by option the time since the last log-off, a rank with prestige
// points and the remove-contact button; registered in `onlineBoxes` while
// alive so the online push reaches it.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "data/screens.h"
#include "module/gui/class_box.h"
#include "module/gui/class_button.h"
#include "module/gui/class_popup.h"
#include "module/gui/scrollView.h"
#include "module/net/socket_manager.h"
#include "module/pixelFont/text_box.h"
#include "platform/display.h"
#include "platform/handle.h"
#include "platform/json.h"
#include "scene/world/actor/avatar.h"

// The time since a log-off as the rows show it: the whole count of the
// largest unit of w, d, h, m, s that fits at least once, and its letter;
// empty below one second.
std::string timeSince(double seconds);

// The green or red online dot, framed, centred at (x, y).
struct OnlineDot {
  platform::Rect* inner = nullptr;
  platform::Image* outer = nullptr;
  void make(platform::Group& group, double x, double y);
  void show(bool online) const;
};

// Where an avatar window stands: the rows' is 30 x 21, 2 from the top.
struct WindowPlace {
  double x = 4;
  double y = 2;
  double width = 30;
  double height = 21;
};

// The player's avatar cut to its head and shoulders: a window with the
// avatar drawn 12 right and 18 down in it (16 for body 5, 12 for body 6).
class AvatarWindow final : public avatar::AvatarLayers {
 public:
  void make(platform::Group& group, WindowPlace place, const Json& record);
  platform::Container* window = nullptr;
  platform::Group* figure = nullptr;
};

// Every field of a nested `customization` copied into the record itself.
void flattenCustomization(Json& record);
// The player's own user id (`user_id` of `misc`).
Json ownUserId();
// Whether two user ids, numbers or texts, name the same player.
bool sameUser(const Json& a, const Json& b);
// A row listed in `onlineBoxes` under `key`, taking the slot over; the
// unlisting leaves a later row with the same key in place.
void listOnline(const std::string& key, ContactRow& row);
void unlistOnline(const std::string& key, const ContactRow& row);
// Sends "getIdData" for that player and hands each reply's `result`, merged
// into `record`, to onMerged while the returned token lives; without a game
// link a console line and an empty token.
HandlerToken askIdData(const Json& userId, Json& record, std::function<void()> onMerged);
// Whether `onlineUserList` holds a true flag for that user id.
bool listedOnline(const Json& userId);

struct UserBoxOptions {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;
  Json contactsData = Json::object();  // the player shown; the row writes into it
  Json userId{};
  Json index{};  // the rank drawn, with `prestige`
  std::function<void()> onTouch{};
  bool preventTouch = false;  // a tap opens the ID card; registered under "<id>_2"
  bool extraButtons = false;  // the remove-contact button
  bool lastSeen = false;
  std::optional<double> prestige{};  // the ranked layout
  bool showRight = false;            // mirrored, with `prestige` only
};

class user_box final : public ContactRow, public UserBoxOptions {
 public:
  // `list`: the scroll view a vertical drag hands the touch to, if any.
  static std::unique_ptr<user_box> create(UserBoxOptions options, platform::Group& parent,
                                          ::scrollView* list = nullptr);
  ~user_box() override;
  user_box(const user_box&) = delete;
  user_box& operator=(const user_box&) = delete;

  bool hasOnlineDot() const override { return dot.inner != nullptr; }
  Json& contactsData() override { return UserBoxOptions::contactsData; }
  void setOnlineStatus(const Json& status) override;
  void setSelection(bool on);
  // Removes everything the row made and unregisters it; a second call does nothing.
  void remove();

  // The width the name may take in this layout.
  double nameWidth() const;
  // Where the avatar window stands in this layout.
  double avatarX() const;
  bool ranked() const { return prestige.has_value(); }
  bool mirrored() const { return ranked() && showRight; }

  platform::Handle<platform::Group> group;
  std::unique_ptr<class_box> back;
  std::unique_ptr<class_box> selectionLight;
  std::unique_ptr<class_button> removeButton;
  std::unique_ptr<pixel_font_box::TextBox> rankText;
  std::unique_ptr<pixel_font_box::TextBox> nameText;
  std::unique_ptr<pixel_font_box::TextBox> prestigeText;
  platform::Image* prestigeIcon = nullptr;
  std::unique_ptr<pixel_font_box::TextBox> lastSeenText;
  OnlineDot dot;
  AvatarWindow avatar;
  std::shared_ptr<class_popup> removeConfirm;
  std::string boxDataName;
  bool preventEsc = false;

 private:
  explicit user_box(UserBoxOptions options) : UserBoxOptions(std::move(options)) {}
  void build(platform::Group& parent, ::scrollView* list);
  void makeBack(::scrollView* list);
  void makeRank();
  void makeName();
  void makePrestige();
  void registerRow();
  void askRemove();
  void openIdCard();

  HandlerToken idReply;
};
