#pragma once
// What the face picker and the solarium share: a working copy of the
// player's avatar record shown on a preview between two arrows in a blue
// box under a title, over a dimmed backdrop that closes the screen; and
// the storing of a changed look.
#include <functional>
#include <memory>
#include <string_view>

#include "data/screens.h"
#include "module/gui/class_box.h"
#include "module/gui/class_button.h"
#include "module/gui/class_touch_blocker.h"
#include "module/pixelFont/text_box.h"
#include "platform/display.h"
#include "platform/handle.h"
#include "platform/json.h"
#include "scene/world/actor/avatar.h"

class look_picker : public Menu, public avatar::AvatarLayers {
 public:
  static constexpr double boxHeight = 32;

  // Rebuilds the preview from the copy, animated, facing down.
  virtual void setView();
  void removeSprite();
  bool isOpen() const { return open; }

  Json customData = Json::object();  // a deep copy of the player's record
  std::unique_ptr<class_touch_blocker> backdrop;
  platform::Handle<platform::Group> group;
  std::unique_ptr<pixel_font_box::TextBox> titleText;
  std::unique_ptr<class_box> box;
  std::unique_ptr<class_button> leftArrow;
  std::unique_ptr<class_button> rightArrow;
  platform::Handle<platform::Group> previewGroup;

 protected:
  // Lists the screen, copies the record and builds the frame: the left
  // arrow at the box's left edge, the right one at `rightArrowX` of the box;
  // they call `step` with -1 or +1, a tap on the backdrop `remove`.
  void buildFrame(std::shared_ptr<Menu> self, std::string_view title, double boxWidth, double rightArrowX,
                  std::function<void(int)> step);
  // Everything the frame made; off the menus. The screen's own parts go first.
  void removeFrame();
  // The top of the box on the screen, in virtual pixels.
  double boxTop() const;

  bool open = false;
};

namespace look_picker_store {

// Sends the look's nine fields, makes a copy of it the player's record and
// rebuilds the player's actor (not animated) in the pose its body showed.
void storeLook(const Json& look);

}  // namespace look_picker_store
