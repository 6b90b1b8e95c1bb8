#pragma once
// The lift's house chooser: a scrolling list with the player's own home first
// and then one row per friend with a house; a choice hands the owner's user
// id back, Escape or a tap beside the box cancels. It stays off the record's
// open menus: whoever opens it holds it.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "data/screens.h"
#include "module/gui/class_box.h"
#include "module/gui/class_touch_blocker.h"
#include "module/pixelFont/text_box.h"
#include "module/popups/house_box.h"
#include "platform/display.h"
#include "platform/handle.h"
#include "platform/json.h"
#include "platform/listeners.h"

struct HousePopupOptions {
  Json contactsData = Json::array();  // the friends' contact records, in the order they are shown
  double x = 0;
  double y = 0;
  double anchorX = 0;
  double anchorY = 0;
  double width = 0;
  double height = 0;
  std::string background = "black";
  std::function<void(const Json& userId)> onSelection{};
  std::function<void()> onCancel{};
};

class house_popup final : public Menu,
                          public HousePopupOptions,
                          public std::enable_shared_from_this<house_popup> {
 public:
  // Shown at once, its key listener installed; without a parent the group is
  // scaled by the display scale.
  static std::shared_ptr<house_popup> init(HousePopupOptions options, platform::Group* parent = nullptr);
  ~house_popup() override;
  house_popup(const house_popup&) = delete;
  house_popup& operator=(const house_popup&) = delete;

  // Places the box.
  void setPosition(double x, double y, double anchorX, double anchorY);
  // Removes everything the chooser made; harmless when done before.
  void remove() override;

  std::unique_ptr<class_touch_blocker> touchBlocker;
  platform::Handle<platform::Group> group;
  std::unique_ptr<class_box> back;
  std::unique_ptr<pixel_font_box::TextBox> titleText;
  std::unique_ptr<house_box> homeBox;
  std::unique_ptr<pixel_font_box::TextBox> titleText2;
  std::map<std::string, std::unique_ptr<house_box>> userBox;  // friend rows by user id as text
  platform::Subscription onKeyEvent;

 private:
  explicit house_popup(HousePopupOptions options) : HousePopupOptions(std::move(options)) {}
  void build(platform::Group* parent);
  std::unique_ptr<pixel_font_box::TextBox> makeTitle(std::string_view title, double top);
  std::unique_ptr<house_box> makeRow(const Json& userId, Json contact, double top);
  void makeFriendRows();
  void choose(const Json& userId);
  void cancel();
};

namespace house_popup_module {

// Fills the map manager's house chooser slot: centred on the screen, 120 by 123.
void install();

}  // namespace house_popup_module
