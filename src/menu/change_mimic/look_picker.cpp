// The frame and the look storing of the face picker and the solarium.
#include "menu/change_mimic/look_picker.h"

#include <string>
#include <utility>

#include "data/avatar_records.h"
#include "data/data.h"
#include "module/gui/popup_panel.h"
#include "module/net/client.h"
#include "module/pixelFont/pixel_font_box.h"
#include "scene/world/actor/actor.h"
#include "scene/world/actor/actor_registry.h"

namespace {

// Virtual pixels.
constexpr double titleAbove = 7;  // the title's middle above the box
// The left arrow covers x 4 to 20 of the box; the right one gets its x from the screen that uses
// the frame.
constexpr double arrowSide = 16;
constexpr double arrowInset = 4;
constexpr double previewLift = 6;  // the figure's middle above the box's

}  // namespace

void look_picker::buildFrame(std::shared_ptr<Menu> self, std::string_view title, double boxWidth,
                             double rightArrowX, std::function<void(int)> step) {
  const Data& d = data();
  open = true;
  platform::Group* own = popup_panel::openOnBackdrop(std::move(self), backdrop, [this] { remove(); });
  // The deep copy lets a screen change and preview the look without touching the player's record;
  // storeLook() is what writes it back.
  customData = Data::deepCopy(json::getObject(d.playerData, "customization"));
  group = own;
  box = popup_panel::makeCentredBack(boxWidth, boxHeight, own);
  titleText = pixel_font_box::newTextBox("font_5normal_outlined", title, {.layer = own});
  // The title hangs on the outer group and needs screen coordinates: with displayCenterY 100 the
  // box top is 84 and the title's middle 77.
  titleText->setPosition(d.displayCenterX, boxTop() - titleAbove, 0.5, 0.5);
  titleText->drawText();
  // The arrows are placed within the box. The touch handler copies step and direction, because it
  // outlives this call.
  const auto arrow = [&](double x, const char* icon, int direction) {
    return class_button::create(
        {.width = arrowSide,
         .height = arrowSide,
         .xPosition = x,
         .yPosition = boxHeight / 2,
         .anchorY = 0.5,
         .imageBackPath = "assets/images/gui/button/green_16x16",
         .pushable = true,
         .imageIconPath = icon,
         .onTouch = [step, direction](const platform::TouchEvent&) { step(direction); }},
        box->group.get());
  };
  leftArrow = arrow(arrowInset, "assets/images/gui/icon/button/direction_left", -1);
  rightArrow = arrow(rightArrowX, "assets/images/gui/icon/button/direction_right", 1);
}

double look_picker::boxTop() const {
  return data().displayCenterY - boxHeight / 2;
}

// The preview group is made once and reused, so each call only renews the layers in it. With
// arrows at x 4 and 72 its x is (4 + 16 + 72) / 2 = 46.
void look_picker::setView() {
  if (!previewGroup) {
    platform::Group* preview = platform::newGroup(box->group.get());
    preview->x = (leftArrow->group->x + arrowSide + rightArrow->group->x) / 2;  // between the arrows
    preview->y = boxHeight / 2 - previewLift;
    previewGroup = preview;
  }
  avatar::createSpriteLayers(*this, customData, *previewGroup, {.animate = true, .direction = 1});
}

void look_picker::removeSprite() {
  if (platform::Group* preview = previewGroup.get()) preview->removeSelf();
  // Cleared so that a later setView() makes a new group.
  previewGroup = nullptr;
}

// Children go before the group that holds them. Delisting comes last because it may release an
// owner of this screen; the callers hold their own shared_ptr during the call.
void look_picker::removeFrame() {
  removeSprite();
  leftArrow.reset();
  rightArrow.reset();
  titleText.reset();
  box.reset();
  backdrop.reset();
  if (platform::Group* own = group.get()) own->removeSelf();
  group = nullptr;
  data().delistMenu(this);
}

namespace look_picker_store {

// The look is sent and recorded even when there is no player actor to redraw; only the rebuild is
// skipped then.
void storeLook(const Json& look) {
  Json body = avatar_records::lookBody(look);
  body["action"] = "updateUserCustomization";
  body["space"] = "user";
  client::send(std::move(body));
  avatar_records::setPlayerLook(Data::deepCopy(look));
  actor* player = actor_registry::player();
  platform::Group* parts = player != nullptr ? player->spritePartGroup.get() : nullptr;
  if (parts == nullptr) return;
  // Sequence and frame are read before the layers are rebuilt, since the rebuild replaces the body
  // they come from. Without a body, sequence "5" and frame 1 are used.
  const std::string sequence = player->body ? player->body->sequence() : std::string("5");
  const int frame = player->body ? player->body->frame() : 1;
  avatar::createSpriteLayers(*player, player->avatarRecord(), *parts);
  player->setLayeredSequence(sequence);
  player->setLayeredFrame(frame);
}

}  // namespace look_picker_store
