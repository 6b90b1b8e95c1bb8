#pragma once
// A row of the surf ranking: rank, name, best time, online dot and avatar of
// one player, lit for the player's own row; registered in `onlineBoxes`
// while alive.
#include <functional>
#include <memory>
#include <string>

#include "data/screens.h"
#include "menu/contacts/user_box.h"
#include "module/gui/class_box.h"
#include "module/gui/scrollView.h"
#include "module/pixelFont/text_box.h"
#include "platform/display.h"
#include "platform/handle.h"
#include "platform/json.h"

// A best time in milliseconds as the ranking writes it: "m : ss . mmm".
std::string surfTime(long long milliseconds);

struct SurfUserBoxOptions {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 24;
  Json contactsData = Json::object();  // the ranking record
  Json userId{};
  long long index = 1;  // the rank drawn
  bool minigameRank = true;
  std::function<void()> onTouch{};
};

class surf_user_box final : public ContactRow, public SurfUserBoxOptions {
 public:
  static std::unique_ptr<surf_user_box> create(SurfUserBoxOptions options, ::scrollView& list);
  ~surf_user_box() override;
  surf_user_box(const surf_user_box&) = delete;
  surf_user_box& operator=(const surf_user_box&) = delete;

  bool hasOnlineDot() const override { return dot.inner != nullptr; }
  Json& contactsData() override { return SurfUserBoxOptions::contactsData; }
  void setOnlineStatus(const Json& status) override;
  void setSelection(bool on);
  void remove();
  bool isOwn() const;

  platform::Handle<platform::Group> group;
  std::unique_ptr<class_box> back;
  std::unique_ptr<class_box> selectionLight;
  std::unique_ptr<pixel_font_box::TextBox> rankText;
  std::unique_ptr<pixel_font_box::TextBox> nameText;
  platform::Image* clock = nullptr;
  std::unique_ptr<pixel_font_box::TextBox> timeText;
  OnlineDot dot;
  AvatarWindow avatar;
  std::string boxDataName;

 private:
  explicit surf_user_box(SurfUserBoxOptions options) : SurfUserBoxOptions(std::move(options)) {}
  void build(::scrollView& list);
  void makeTexts();
};
