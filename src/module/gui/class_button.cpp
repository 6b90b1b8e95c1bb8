/*
 * Builds an image button from its options and turns raw touches into taps, selection and
 * callbacks. Creation registers the button in a map of chains, then makes background, icon and
 * title in that order, since the title's room depends on the icon. The touch listener leads to
 * press or endOrLeave, which switch the look through changeButtonState and use the chain map to
 * move a selection. Callbacks may destroy the button, so the touch path watches its lifetime
 * before using members again. After remove the display pointers are null and the public setters do
 * nothing.
 */
#include "module/gui/class_button.h"

#include <map>
#include <utility>

#include "module/gui/widget.h"
#include "module/pixelFont/pixel_font_box.h"
#include "module/sound/sound_service.h"
#include "platform/console.h"
#include "platform/input.h"
#include "platform/runtime.h"

namespace {

constexpr double holdOverlayAlpha = 0.5;
constexpr double defaultLetterSpacing = 1;
constexpr double defaultLineHeight = 7;
// Room the title leaves at the sides, and the part of it an icon takes.
constexpr double titleMargin = 12;
constexpr double iconRoom = 8;
constexpr double leftIconX = 4;
constexpr double rightIconMargin = 6;
constexpr double rightIconTextShift = -10;

// Shared by all chains and only ever raised, so the first button gets id 1 and a removed button's
// id is not handed out again.
int nextId = 0;

// Chain name to (id to button).
std::map<std::string, std::map<int, class_button*>, std::less<>>& chains() {
  static std::map<std::string, std::map<int, class_button*>, std::less<>> all;
  return all;
}

// Folder "skins" and path "a.png" give "skins/a.png"; an empty folder leaves the path as it is,
// with no leading slash.
std::string joined(const std::string& folder, std::string_view path) {
  return folder.empty() ? std::string(path) : folder + "/" + std::string(path);
}

}  // namespace

std::unique_ptr<class_button> class_button::create(ButtonOptions options, platform::Group* parent) {
  // The constructor is private, so std::make_unique could not call it. It only stores the options;
  // there is no group until build has run.
  std::unique_ptr<class_button> made(new class_button(std::move(options)));
  made->build(parent);
  return made;
}

class_button::~class_button() {
  remove();
}

void class_button::build(platform::Group* parent) {
  id = ++nextId;
  // remove erases by this same chain and id, so neither may change while the button is registered,
  // or the map would keep a pointer to a dead button.
  chains()[chain][id] = this;
  chained = true;
  platform::Group* own = platform::newGroup(parent);
  group = own;
  own->alpha = alpha;
  own->addTouchListener([this](const platform::TouchEvent& e) { return touch(e); });
  if (border) {
    backBorder = platform::newRect(own, width / 2, height / 2, border->width, border->height);
    backBorder->isVisible = false;
    backBorder->isHitTestable = true;
  }
  makeBackground();
  makeIcon();
  makeTitle();
  // Greying walks the children present at that moment, so it has to come after the parts are made.
  if (grayScale) setGrayScale(true);
  setPosition(xPosition, yPosition, anchorX, anchorY);
}

// With the default path, the suffix "_hold" gives "assets/images/gui/button/green_22x22_hold.png".
std::string class_button::backImage(std::string_view suffix) const {
  return joined(sourceFolder, imageBackPath + std::string(suffix) + ".png");
}

void class_button::makeBackground() {
  platform::Group* own = group.get();
  const auto image = [&](std::string_view suffix) {
    return widget::atTopLeft(platform::newImageRect(own, backImage(suffix), width, height), 0, 0);
  };
  // The looks win over a sprite: a pushable or selectable button ignores sheetBackPath and
  // setColor. Basic and hold are made together, which changeButtonState relies on when it uses
  // both after one null check.
  if (pushable || isSelectable) {
    imageBackObjectBasic = image(fade ? "" : "_basic");
    if (fade) {
      // Inset by 1 on each side: on a 22 by 22 button the overlay is 20 by 20 and leaves the outer
      // edge undarkened.
      platform::Rect* overlay = widget::atTopLeft(platform::newRect(own, 0, 0, width - 2, height - 2), 1, 1);
      overlay->fill = {0, 0, 0, holdOverlayAlpha};
      imageBackObjectHold = overlay;
    } else {
      imageBackObjectHold = image("_hold");
    }
    imageBackObjectHold->isVisible = false;
    if (isSelectable) {
      // Made for a fading button too. It stays hidden there, but changeButtonState would ignore
      // State::Select if this pointer were null.
      imageBackObjectSelect = image("_select");
      imageBackObjectSelect->isVisible = false;
    }
  } else if (!sheetBackPath.empty()) {
    auto sheet = std::make_shared<platform::ImageSheet>(sheetData);
    sheet->path = joined(sourceFolder, sheetBackPath + ".png");
    imageBackSprite = widget::atTopLeft(platform::newSprite(own, std::move(sheet), sequenceData), 0, 0);
    imageBackSprite->width = width;
    imageBackSprite->height = height;
    imageBackSprite->setFrame(1);
  } else {
    imageBackObject = image("");
    if (setColor) imageBackObject->fill = {setColor->r, setColor->g, setColor->b, 1};
  }
}

// Reads both icon sizes without a check, so takeIconSize must run first. A 10 high icon on a 22
// high button gets its top at 6, plus iconAdjustY.
platform::Image* class_button::placeIcon(const std::string& path, double left) {
  platform::Image* icon = platform::newImageRect(group.get(), path, *iconWidth, *iconHeight);
  return widget::atTopLeft(icon, left, (height - *iconHeight) / 2 + iconAdjustY);
}

void class_button::takeIconSize(const std::string& path) {
  if (iconWidth && iconHeight) return;
  const auto natural = platform::runtime().renderer().imageSize(path);
  if (!natural) platform::console::print("class_button: cannot read the icon " + path);
  // Only a missing size is filled in, with 0 when the image could not be read. The result is
  // stored, so an icon set later by changeButtonIcon is drawn at the first icon's size.
  iconWidth = iconWidth.value_or(natural ? natural->width : 0);
  iconHeight = iconHeight.value_or(natural ? natural->height : 0);
}

void class_button::makeIcon() {
  if (imageIconPath.empty()) return;
  const std::string path = joined(sourceFolderImage, imageIconPath + ".png");
  takeIconSize(path);
  const IconAlign align = icnAlign.value_or(titleText.empty() ? IconAlign::Center : IconAlign::Left);
  double left = (width - *iconWidth) / 2 + iconAdjustX;
  if (align == IconAlign::Left) left = leftIconX + iconAdjustX;
  // Here iconAdjustX moves the icon inwards from the right edge: width 60, icon 10 and no
  // adjustment give a left of 44. The shift replaces any textAdjustX from the options, and
  // makeTitle reads it afterwards.
  if (align == IconAlign::Right) {
    left = width - rightIconMargin - iconAdjustX - *iconWidth;
    textAdjustX = rightIconTextShift;
  }
  imageIconObject = placeIcon(path, left);
}

void class_button::makeTitle() {
  // On a 60 wide button with a left icon and no adjustment, the title gets 60 - 12 - 8 = 40. Its
  // centre moves by half the icon's room to 34, so it spans 14 to 54 and clears the icon's side.
  const double k = imageIconObject != nullptr ? iconRoom : 0;
  textDisplay = pixel_font_box::newTextBox(titleFont, titleText,
                                           {.width = width - titleMargin - k - textAdjustX,
                                            .textAlign = textAlign,
                                            .letterSpacing = letterSpacing.value_or(defaultLetterSpacing),
                                            .lineHeight = lineHeight.value_or(defaultLineHeight),
                                            .layer = group.get()});
  textDisplay->setPosition(width / 2 + textAdjustX + k / 2, height / 2 + textAdjustY - 0.5 + titleAdjustY,
                           0.5, 0.5);
  textDisplay->drawText();
}

void class_button::setSelection(std::string_view chain, int id) {
  const auto found = chains().find(chain);
  if (found == chains().end()) return;
  const auto button = found->second.find(id);
  if (button == found->second.end() || !button->second->isSelectable) return;
  // Buttons in "unassigned" are independent, so several may be selected there at once. Elsewhere
  // the old selection goes first, which keeps at most one per chain.
  if (chain != "unassigned") clearSelection(chain);
  button->second->selected = true;
  button->second->changeButtonState(State::Select);
}

void class_button::clearSelection(std::string_view chain) {
  const auto found = chains().find(chain);
  if (found == chains().end()) return;
  for (auto& [id, button] : found->second) {
    if (!button->selected) continue;
    button->selected = false;
    button->changeButtonState(State::Basic);
    // Stopping at the first selected button is enough for a chain that setSelection keeps to one;
    // in "unassigned" the others stay selected.
    return;
  }
}

void class_button::changeButtonState(State state) {
  if (!group) return;
  const platform::DisplayObject* needed = state == State::Basic  ? imageBackObjectBasic
                                          : state == State::Hold ? imageBackObjectHold
                                                                 : imageBackObjectSelect;
  // A plain or sprite background has none of the three looks and leaves here, before the hold
  // pointer is used below.
  if (needed == nullptr) return;
  if (fade) {
    imageBackObjectHold->alpha = holdOverlayAlpha;
    // A fading button looks the same held and selected: the overlay covers the basic image in both
    // states.
    imageBackObjectHold->isVisible = state != State::Basic;
    return;
  }
  imageBackObjectBasic->isVisible = state == State::Basic;
  imageBackObjectHold->isVisible = state == State::Hold;
  if (imageBackObjectSelect != nullptr) imageBackObjectSelect->isVisible = state == State::Select;
}

// The parameters hide the option fields of the same name, and those fields keep their old values.
void class_button::setPosition(double x, double y, double anchorX, double anchorY) {
  if (group) widget::setPosition(*group, width, height, {x, y, anchorX, anchorY});
}

void class_button::updateText(std::string_view text, bool resize) {
  if (textDisplay) textDisplay->setText(text, resize);
}

void class_button::displayText(bool visible) {
  if (textDisplay) textDisplay->hide(!visible);
}

void class_button::setGrayScale(bool on) {
  if (!group) return;
  isGrayScale = on;
  for (size_t i = 0; i < group->numChildren(); ++i) {
    platform::DisplayObject& child = group->child(i);
    // The cast below needs a Shape, so nested groups and containers are skipped.
    if (child.kind() == platform::DisplayKind::Group || child.kind() == platform::DisplayKind::Container)
      continue;
    static_cast<platform::Shape&>(child).effect =
        on ? platform::FillEffect::Grayscale : platform::FillEffect::None;
  }
}

void class_button::changeButtonIcon(const std::string& path) {
  if (!group) return;
  imageIconPath = path;
  if (imageIconObject != nullptr) imageIconObject->removeSelf();
  const std::string file = joined(sourceFolderImage, path + ".png");
  // Needed for a button built without an icon, whose sizes may still be empty when placeIcon reads
  // them.
  takeIconSize(file);
  imageIconObject = placeIcon(file, (width - *iconWidth) / 2 + iconAdjustX);
}

void class_button::setFrame(int n) {
  if (group && imageBackSprite != nullptr) imageBackSprite->setFrame(n);
}

void class_button::setSequence(std::string_view name, bool play) {
  if (!group || imageBackSprite == nullptr) return;
  imageBackSprite->setSequence(name);
  if (play) imageBackSprite->play();
}

void class_button::remove() {
  // Lets remove run twice, as it does when the destructor follows an explicit call.
  if (chained) {
    const auto found = chains().find(chain);
    if (found != chains().end()) found->second.erase(id);
    chained = false;
  }
  // The title was made with the group as its layer, so it goes before the group does.
  textDisplay.reset();
  held = false;
  if (platform::Group* own = group.get()) own->removeSelf();
  group = nullptr;
  backBorder = nullptr;
  imageBackObjectBasic = imageBackObjectSelect = imageBackObject = imageIconObject = nullptr;
  imageBackObjectHold = nullptr;
  imageBackSprite = nullptr;
}

// ---- touches ----

void class_button::playTouchSound() const {
  if (!blockSound && !touchSound.empty()) sound_service::playSound(touchSound);
}

bool class_button::touch(const platform::TouchEvent& event) {
  using platform::TouchPhase;
  if (touchInactive) return false;
  // Stays valid after the button is destroyed, unlike its members, so it can be asked after each
  // callback.
  const auto alive = life.watch();
  const bool inside = group->contentBounds().contains({event.x, event.y});
  if (!inside || event.phase == TouchPhase::Ended || event.phase == TouchPhase::Cancelled) {
    if (!endOrLeave(event, inside)) return true;
  } else if (!held) {
    press(event);
  }
  if (alive.expired()) return true;
  // These follow the press handling, so a tap calls onCancel, onTouch and onEnded in that order.
  if (event.phase == TouchPhase::Began) widget::invoke(onBegan, event);
  if (event.phase == TouchPhase::Moved) widget::invoke(onMoved, event, inside);
  if (event.phase == TouchPhase::Ended) widget::invoke(onEnded, event);
  return true;
}

// The press is over: a tap when the point is on the button, unless the touch
// was taken away (a list that scrolls, a session reset) or no longer pressed
// the button. False when a callback removed the button.
bool class_button::endOrLeave(const platform::TouchEvent& event, bool inside) {
  const auto alive = life.watch();
  platform::setFocus(nullptr, event.id);
  // Cleared before any callback runs, while the old value still tells whether this touch had
  // pressed the button.
  const bool pressed = std::exchange(held, false);
  if (!(event.phase == platform::TouchPhase::Ended && preventOnCancelOnTouch))
    widget::invoke(onCancel, event);
  if (alive.expired()) return false;
  // No tap, sound or onTouch here, for example when a touch that began elsewhere is lifted over
  // the button without having pressed it.
  if (inside && (event.phase == platform::TouchPhase::Cancelled || !pressed)) {
    if (!selected) changeButtonState(State::Basic);
    return true;
  }
  if (!selected) {
    if (inside) {
      if (isSelectable)
        setSelection(chain, id);
      else
        changeButtonState(State::Basic);
      // The sound comes before onTouch because the callback may destroy the button whose fields it
      // reads.
      playTouchSound();
      widget::invoke(onTouch, event);
    } else {
      changeButtonState(State::Basic);
      widget::invoke(onExteriorTouch, event);
    }
  } else if (isUnselectable && inside) {
    changeButtonState(State::Basic);
    playTouchSound();
    widget::invoke(unSelect, event);
    if (alive.expired()) return false;
    // Still true while unSelect runs, and written only once the button is known to be alive.
    selected = false;
  }
  return !alive.expired();
}

void class_button::press(const platform::TouchEvent& event) {
  if (!blockSound && !preventOnBeganSound) sound_service::playSound("tap");
  held = true;
  // Focus keeps the touch coming to this group when the finger leaves it, which is how endOrLeave
  // learns of the exit.
  platform::setFocus(group.get(), event.id);
  if (!selected && (isSelectable || pushable)) changeButtonState(State::Hold);
}
