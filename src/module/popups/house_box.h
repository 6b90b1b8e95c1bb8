#pragma once
// One row of the house chooser: the owner's avatar and name on a panel that
// chooses the house when a touch ends on it.
#include <functional>
#include <memory>

#include "module/gui/class_box.h"
#include "module/gui/scrollView.h"
#include "module/pixelFont/text_box.h"
#include "platform/display.h"
#include "platform/handle.h"
#include "platform/json.h"
#include "scene/world/actor/avatar.h"

struct HouseBoxOptions {
  Json index{};                        // the owner's user id
  Json contactsData = Json::object();  // the owner's contact record: name, body type and avatar
  double x = 0;
  double y = 0;
  double width = 110;
  double height = 23;
  std::function<void()> onTouch{};
};

// The row is the target of its avatar's layers.
class house_box final : public avatar::AvatarLayers, public HouseBoxOptions {
 public:
  // `parent` is the chooser's scroll view, which a vertical drag hands the touch to.
  static std::unique_ptr<house_box> create(HouseBoxOptions options, ::scrollView& parent);
  ~house_box() override;
  house_box(const house_box&) = delete;
  house_box& operator=(const house_box&) = delete;

  // Opaque (true) or transparent but still touchable (false).
  void setSelection(bool on);
  void remove();

  platform::Handle<platform::Group> group;
  std::unique_ptr<class_box> backPanel;
  std::unique_ptr<class_box> selectionLight;
  std::unique_ptr<pixel_font_box::TextBox> nameDisplay;
  platform::Handle<platform::Container> avatarFrame;
  platform::Handle<platform::Group> avatarGroup;

 private:
  explicit house_box(HouseBoxOptions options) : HouseBoxOptions(std::move(options)) {}
  void build(::scrollView& parent);
  void makeTouchArea(::scrollView& parent);
  void makeName();
  void makeAvatar();
};
