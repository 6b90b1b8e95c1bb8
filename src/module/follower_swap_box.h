#pragma once
// The HUD's summon box: the favourite evo's icon that summons or dismisses
// the follower with a tap, and after a 300 ms hold opens a strip of the
// party's icons to choose another favourite.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "module/gui/class_button.h"
#include "platform/json.h"
#include "platform/timer.h"
#include "scene/world/hud/hud_slots.h"

struct FollowerSwapBoxOptions {
  double xPosition = 0;
  double yPosition = 0;
  double anchorX = 0;
  double anchorY = 0;
  double width = 40;
  double height = 120;
};

class follower_swap_box final : public SummonBox, public FollowerSwapBoxOptions {
 public:
  static std::unique_ptr<follower_swap_box> create(FollowerSwapBoxOptions options, platform::Group& parent);
  ~follower_swap_box() override;
  follower_swap_box(const follower_swap_box&) = delete;
  follower_swap_box& operator=(const follower_swap_box&) = delete;

  platform::Group* group() const override { return boxGroup.get(); }
  // "in" opens the strip; anything else closes it.
  void fade(std::string_view mode) override;
  void updateIcon() override;
  // The favourite's icon for a party evo's `unique_id`; an id not in the party changes nothing.
  void updateIcon(const Json& uniqueId);
  void setPosition(double x, double y, std::optional<double> anchorX = {},
                   std::optional<double> anchorY = {});
  void remove() override;
  bool stripOpen() const { return !evoBoxes.empty(); }

  std::string favSpriteId = "ko";
  bool ko = false;
  bool blockInstantFadeOut = false;
  std::unique_ptr<class_button> summonButton;
  platform::Handle<platform::Image> summonButtonKo;
  platform::ScopedTimer changeTimer;
  std::vector<std::unique_ptr<class_button>> evoBoxes;
  platform::Handle<platform::Image> selector;
  platform::Handle<platform::Group> backBoxGroup;

 private:
  explicit follower_swap_box(FollowerSwapBoxOptions options) : FollowerSwapBoxOptions(options) {}
  void build(platform::Group& parent);
  void press();
  void release();
  void leave();
  // What a release and a leave share: the strip closes or stays open; true when that was all.
  bool endPress();
  void openStrip();
  void buildBackground(int partySize);
  void buildIcon(int slot, const Json& evo, bool favourite);
  void iconTapped(int slot);
  void placeSelector(int slot);

  platform::Handle<platform::Group> boxGroup;
  int selectedSlot = 0;  // the strip icon marked selected, from 1
};

namespace follower_swap_box_module {

// Fills the HUD's summon box slot.
void install();

}  // namespace follower_swap_box_module
