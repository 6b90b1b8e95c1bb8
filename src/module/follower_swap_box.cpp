// The summon box: a tap summons or dismisses the follower, a 300 ms hold
// opens the party strip, whose icons choose the favourite.
#include "module/follower_swap_box.h"

#include <string>
#include <utility>

#include "data/data.h"
#include "module/net/client.h"
#include "scene/world/follower.h"

namespace {

constexpr double holdMs = 300;
constexpr double restAlpha = 0.7;
constexpr double iconSide = 19;
constexpr double stripStep = 19;
// Paths given to class_button below leave off ".png"; koIcon goes to newImageRect and keeps it.
const std::string iconFolder = "assets/images/mon/icons/";
const std::string koIcon = "assets/images/mon/icons/ko.png";

// The sprite of a party evo: its variant, else its species' sprite.
std::string spriteIdOf(const Json& evo) {
  // A variant that is null, empty or not a string falls through to the species lookup.
  if (const Json* variant = json::find(evo, "variant"); variant != nullptr && !variant->is_null())
    if (const auto text = json::asString(*variant); text && !text->empty()) return *text;
  // The catalog is keyed by the id as text, so evo_id 12 is looked up under "12". A missing
  // species yields "ko", which still names a picture in iconFolder.
  const Json* species = json::find(data().evoCatalog, std::to_string(json::getInt(evo, "evo_id")));
  return species != nullptr ? std::to_string(json::getInt(*species, "sprite_id")) : "ko";
}

bool isKo(const Json& evo) {
  // A record without hp_left counts as 1, so it is not ko.
  return json::getInt(evo, "hp_left", 1) == 0;
}

// Ids are compared as whole numbers. Null, or an id that is no whole number, matches no evo and
// gives nullptr.
const Json* partyEvo(const Json& uniqueId) {
  for (const Json* evo : json::listed(data().playerParty)) {
    const Json* id = json::find(*evo, "unique_id");
    if (id != nullptr && json::asInteger(*id) && json::asInteger(*id) == json::asInteger(uniqueId))
      return evo;
  }
  return nullptr;
}

Json favourite() {
  const Json* misc = json::find(data().playerData, "misc");
  const Json* id = misc != nullptr ? json::find(*misc, "follower_id") : nullptr;
  return id != nullptr ? *id : Json();
}

platform::Image* placed(platform::Group* parent, const std::string& path, double x, double y, double width,
                        double height, double alpha) {
  platform::Image* image = platform::newImageRect(parent, path, width, height);
  image->anchorX = 0;
  image->anchorY = 0;
  image->x = x;
  image->y = y;
  image->alpha = alpha;
  return image;
}

}  // namespace

std::unique_ptr<follower_swap_box> follower_swap_box::create(FollowerSwapBoxOptions options,
                                                             platform::Group& parent) {
  // The constructor only stores the options; build makes the display objects and may then hand
  // `this` to the callbacks.
  std::unique_ptr<follower_swap_box> box(new follower_swap_box(options));
  box->build(parent);
  return box;
}

follower_swap_box::~follower_swap_box() {
  remove();
}

void follower_swap_box::build(platform::Group& parent) {
  platform::Group* own = platform::newGroup(&parent);
  boxGroup = own;
  summonButton = class_button::create({.width = 19,
                                       .height = 20,
                                       .xPosition = 4,
                                       .yPosition = 2,
                                       .alpha = restAlpha,
                                       .imageBackPath = "module/hud/images/summon_button",
                                       .imageIconPath = iconFolder + "ko",
                                       .iconWidth = iconSide,
                                       .iconHeight = iconSide,
                                       .onTouch = [this](const platform::TouchEvent&) { release(); },
                                       .onBegan = [this](const platform::TouchEvent&) { press(); },
                                       .onCancel = [this](const platform::TouchEvent&) { leave(); },
                                       .preventOnCancelOnTouch = true},
                                      own);
  if (platform::Image* icon = summonButton->imageIconObject) icon->alpha = restAlpha;
  platform::Image* koImage = platform::newImageRect(summonButton->group.get(), koIcon, iconSide, iconSide);
  koImage->x = 9;
  koImage->y = 10;
  koImage->isVisible = false;
  summonButtonKo = koImage;
  updateIcon();
  // Must follow the creation of boxGroup: without a group, setPosition only stores the values.
  setPosition(xPosition, yPosition);
}

void follower_swap_box::setPosition(double x, double y, std::optional<double> toAnchorX,
                                    std::optional<double> toAnchorY) {
  xPosition = x;
  yPosition = y;
  anchorX = toAnchorX.value_or(anchorX);
  anchorY = toAnchorY.value_or(anchorY);
  platform::Group* own = boxGroup.get();
  if (own == nullptr) return;
  // The size comes from the options, not from what is drawn: with width 40 and anchorX 0.5, x =
  // 100 puts the group at 80. An omitted anchor keeps its earlier value.
  own->x = x - anchorX * width;
  own->y = y - anchorY * height;
}

void follower_swap_box::press() {
  if (data().spawnBlock) return;
  // The hold timer starts only while the strip is closed; with the strip open, a press just waits
  // for its release to close it.
  if (!changeTimer->isActive() && !stripOpen())
    changeTimer = platform::timer::performWithDelay(holdMs, [this](const platform::TimerEvent&) {
      // Marks that the finger is still down from the hold, so the release that follows does not
      // close the strip at once. With an empty party no strip opens, but the mark still keeps that
      // release from summoning.
      blockInstantFadeOut = true;
      openStrip();
      summonButton->group->alpha = restAlpha;
    });
  summonButton->group->alpha = 1;
}

void follower_swap_box::release() {
  if (data().spawnBlock || endPress()) return;
  // Only a short tap gets here. Without a usable favourite it opens the strip, and since
  // blockInstantFadeOut stays false, the next tap closes it.
  if (!ko && favSpriteId != "ko") return follower::summonFollower();
  openStrip();
}

void follower_swap_box::leave() {
  if (!data().spawnBlock) endPress();
}

// Ends a press in one of three ways. An open strip without the mark closes; a marked press only
// clears the mark, so the strip stays for choosing; otherwise the pending hold is cancelled and
// false lets release act on the tap. Holding for 300 ms, letting go and tapping again thus opens,
// keeps and closes the strip.
bool follower_swap_box::endPress() {
  summonButton->group->alpha = restAlpha;
  if (stripOpen() && !blockInstantFadeOut) {
    fade("out");
    return true;
  }
  if (blockInstantFadeOut) {
    blockInstantFadeOut = false;
    return true;
  }
  changeTimer->cancel();
  return false;
}

void follower_swap_box::updateIcon() {
  updateIcon(favourite());
}

void follower_swap_box::updateIcon(const Json& uniqueId) {
  // With no favourite the lookup by null finds nothing and the function returns below, so the
  // drawn icon stays, but "ko" here makes the next tap open the strip.
  if (favourite().is_null()) favSpriteId = "ko";
  if (const Json* evo = partyEvo(uniqueId)) {
    favSpriteId = spriteIdOf(*evo);
    ko = isKo(*evo);
  } else {
    return;
  }
  summonButton->changeButtonIcon(iconFolder + favSpriteId);
  platform::Image* koImage = summonButtonKo.get();
  if (koImage != nullptr) {
    koImage->isVisible = ko;
    if (ko) koImage->toFront();
  }
  if (platform::Image* icon = summonButton->imageIconObject) icon->alpha = ko ? 0.5 : 1;
}

// There is no animation. Clearing evoBoxes is what makes stripOpen() false, and closing a closed
// strip does no harm, as openStrip and remove rely on. Slot 0 matches no icon, since slots start
// at 1.
void follower_swap_box::fade(std::string_view mode) {
  if (mode == "in") return openStrip();
  evoBoxes.clear();
  if (platform::Image* shown = selector.get()) shown->removeSelf();
  if (platform::Group* back = backBoxGroup.get()) back->removeSelf();
  selectedSlot = 0;
}

void follower_swap_box::openStrip() {
  // Drops the old icons first, so reopening rebuilds the strip from the current party instead of
  // adding a second one.
  fade("out");
  const std::vector<const Json*> party = json::listed(data().playerParty);
  if (party.empty()) return;
  buildBackground(static_cast<int>(party.size()));
  platform::Image* frame =
      platform::newImageRect(boxGroup.get(), "assets/images/gui/button/summon_2.png", iconSide, iconSide);
  frame->alpha = restAlpha;
  frame->setFillColor(0, 0.5, 0.2);
  frame->isVisible = false;
  // The selector has to exist before the icons, because buildIcon places it as soon as it meets
  // the favourite.
  selector = frame;
  const Json fav = favourite();
  for (std::size_t i = 0; i < party.size(); ++i) {
    const Json* id = json::find(*party[i], "unique_id");
    const bool isFavourite =
        id != nullptr && json::asInteger(*id) && json::asInteger(*id) == json::asInteger(fav);
    buildIcon(static_cast<int>(i) + 1, *party[i], isFavourite);
  }
}

void follower_swap_box::buildBackground(int partySize) {
  platform::Group* back = platform::newGroup(boxGroup.get());
  backBoxGroup = back;
  // A party of 3 gets a middle piece 60 wide, from x = 24 to 84, where the right end starts. Its
  // last icon is centred at 74 and ends at 83.5.
  const double middle = 20.0 * partySize;
  placed(back, "assets/images/gui/button/summon_1.png", 22, 3, 2, 18, restAlpha);
  placed(back, "assets/images/gui/button/summon_2.png", 24, 3, middle, 18, restAlpha);
  placed(back, "assets/images/gui/button/summon_3.png", 24 + middle, 4, 2, 16, restAlpha);
}

void follower_swap_box::buildIcon(int slot, const Json& evo, bool isFavourite) {
  const bool down = isKo(evo);
  // The centre of the icon: slot 1 stands at 36, slot 3 at 36 + 19 * 2 = 74. placeSelector uses
  // the same formula, so change both together.
  const double x = 36 + stripStep * (slot - 1);
  std::unique_ptr<class_button> icon =
      class_button::create({.width = iconSide,
                            .height = iconSide,
                            .xPosition = x,
                            .yPosition = 12,
                            .anchorX = 0.5,
                            .anchorY = 0.5,
                            .alpha = down ? 0.4 : restAlpha,
                            .imageBackPath = iconFolder + spriteIdOf(evo),
                            .onTouch = [this, slot](const platform::TouchEvent&) { iconTapped(slot); }},
                           boxGroup.get());
  icon->id = slot;
  if (down) {
    platform::Image* koImage = platform::newImageRect(icon->group.get(), koIcon, iconSide, iconSide);
    koImage->x = iconSide / 2;
    koImage->y = iconSide / 2;
  }
  evoBoxes.push_back(std::move(icon));
  if (isFavourite) placeSelector(slot);
}

void follower_swap_box::placeSelector(int slot) {
  selectedSlot = slot;
  platform::Image* frame = selector.get();
  if (frame == nullptr) return;
  frame->x = 36 + stripStep * (slot - 1);
  frame->y = 12;
  frame->isVisible = true;
  frame->toFront();
}

// The first tap on another icon selects it and sends its slot, counted from 1; a second tap on it
// summons. The selector moves without waiting for an answer, while the summon button's own icon
// changes only through updateIcon.
void follower_swap_box::iconTapped(int slot) {
  if (data().spawnBlock || follower::busy()) return;
  if (slot == selectedSlot) return follower::summonFollower();
  placeSelector(slot);
  client::send({{"action", "uUpdateFollowerId"}, {"space", "user"}, {"index", slot}});
}

void follower_swap_box::remove() {
  // The timer goes first, since its callback uses this box and summonButton. The destructor calls
  // remove again after an explicit call, so each step must bear being repeated.
  changeTimer->cancel();
  fade("out");
  summonButton.reset();
  if (platform::Group* own = boxGroup.get()) own->removeSelf();
}

namespace follower_swap_box_module {

void install() {
  hudSlots().newSummonBox = [](platform::Group& parent) -> std::unique_ptr<SummonBox> {
    // The empty options mean position 0, 0 and the default size of 40 by 120. The caller owns the
    // box.
    return follower_swap_box::create({}, parent);
  };
}

}  // namespace follower_swap_box_module
