#pragma once
// The list of what an opened sphere gave: one icon and count per reward in
// a panel over a dark backdrop, whose touch closes it. Listed on the open
// menus while open, so a reset takes it away with the rest.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/screens.h"
#include "module/gui/class_box.h"
#include "module/gui/class_touch_blocker.h"
#include "module/pixelFont/text_box.h"
#include "platform/handle.h"
#include "platform/json.h"

struct PopupRewardOptions {
  Json rewardList = Json::array();  // {item_id, quantity}
  std::function<void()> onRemove{};
};

class popup_reward final : public Menu,
                           public PopupRewardOptions,
                           public std::enable_shared_from_this<popup_reward> {
 public:
  static constexpr int rowLength = 6;  // more rewards start a second row

  static std::shared_ptr<popup_reward> create(PopupRewardOptions options);
  ~popup_reward() override;
  popup_reward(const popup_reward&) = delete;
  popup_reward& operator=(const popup_reward&) = delete;

  // Closes once and then calls onRemove.
  void remove() override;
  bool isOpen() const { return open; }

  // The bundled icon of the item when there is one, else its downloaded one.
  static std::string iconPath(const Json& itemId);

  platform::Handle<platform::Group> group;
  std::unique_ptr<class_touch_blocker> backdrop;
  std::unique_ptr<class_box> panel;
  std::unique_ptr<class_box> titleBox;
  std::vector<std::unique_ptr<class_box>> boxes;  // in reward order
  std::vector<std::unique_ptr<pixel_font_box::TextBox>> counts;

 private:
  explicit popup_reward(PopupRewardOptions options) : PopupRewardOptions(std::move(options)) {}
  void build();
  void makeReward(const Json& reward, double centreX, double centreY);

  bool open = false;
};
