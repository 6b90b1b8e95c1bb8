/*
 * Assembles a panel from nine sheet frames and runs its touch handling as a small press state
 * machine. Creation builds an outer group holding the texts, the content area and an inner group;
 * the inner one carries the frame pieces, touch strips and image and receives the touches. A touch
 * goes through press, optional moves and release, with the held flag telling whether a press is
 * running. Callbacks may destroy the box, so the touch code checks a lifetime token before using
 * members again. After removal the group handle is empty, which turns most later calls into
 * no-ops.
 */
#include "module/gui/class_box.h"

#include <algorithm>

#include "module/gui/box_sheets.h"
#include "module/pixelFont/pixel_font_box.h"
#include "module/sound/sound_service.h"
#include "platform/input.h"

namespace {

constexpr double highlightIntensity = 0.1;
// A top title has its middle this far below the box's top edge.
constexpr double topTitleY = 4;
// An input field's text is centred at this share of the box's height.
constexpr double inputLine = 0.65;
constexpr const char* inputFont = "font_5normal";
constexpr const char* blackText = "<span color={0,0,0}>";

}  // namespace

std::unique_ptr<class_box> class_box::create(BoxOptions options, platform::Group* parent) {
  std::unique_ptr<class_box> made(new class_box(std::move(options)));
  made->build(parent);
  return made;
}

class_box::~class_box() {
  remove();
}

// The order matters: the groups come before everything placed in them, the content area before the
// scroll view that copies its size, and the frame pieces before they are tinted.
void class_box::build(platform::Group* parent) {
  platform::Group* own = platform::newGroup(parent);
  group = own;
  boxGroup = platform::newGroup(own);
  if (scale) {
    own->xScale = *scale;
    own->yScale = *scale;
  }
  drawFrame();
  // Set on the inner group, so the texts and content, which sit in the outer group, keep their
  // full opacity.
  boxGroup->alpha = alpha;
  addTexts();
  callImage();
  const BoxContentBoundaries& inset = contentBoundaries;
  // Clamped at 0, so insets wider than the box give an empty content area instead of a negative
  // size.
  contentGroup =
      widget::atTopLeft(platform::newContainer(own, std::max(0.0, width - inset.left - inset.right),
                                               std::max(0.0, height - inset.up - inset.down)),
                        inset.left, inset.up);
  addTouchHandling();
  if (scrollAble) addScrollView();
  setPosition(xPosition, yPosition, anchorX, anchorY);
  if (fillColors) setColor(*fillColors);
}

// With the default 32 x 32 size and borders of 1, the centre is 30 x 30 at (1, 1). Borders thicker
// than half the box leave a centre of size 0.
void class_box::drawFrame() {
  const auto sheet = box_sheets::sheet(resourcePath + sheetImageName + ".png", sheetDataName);
  const double w = width;
  const double h = height;
  const double bw = borderWidth;
  const double bh = borderHeight;
  const double innerW = std::max(0.0, w - 2 * bw);
  const double innerH = std::max(0.0, h - 2 * bh);
  // Each flag adds one pixel to an edge. At height 32 the right edge normally covers 1 to 31;
  // botRightCorner extends it to 32, under the corner. topLeftCorner instead starts the left edge
  // one pixel higher, at 0.
  const double r = botRightCorner ? 1 : 0;
  const double t = topLeftCorner ? 1 : 0;
  const double b = botLeftCorner ? 1 : 0;
  const auto piece = [&](int frame, double pw, double ph, double x, double y) {
    return widget::atTopLeft(platform::newImageRect(boxGroup, sheet, frame, pw, ph), x, y);
  };
  // A strip takes touches but is never drawn.
  const auto strip = [&](double sw, double sh, double x, double y) {
    platform::Rect* made = widget::atTopLeft(platform::newRect(boxGroup, 0, 0, sw, sh), x, y);
    made->isVisible = false;
    made->isHitTestable = true;
    return made;
  };
  using namespace box_sheets;
  box.center = piece(centre, innerW, innerH, bw, bh);
  box.borderUp = piece(top, innerW, bh, bw, 0);
  // The strips lie outside the frame, hence the negative offsets at the top and left. A thickness
  // of 0 gives a strip without area.
  box.touchBorderTop = strip(w, touchBorderTop, 0, -touchBorderTop);
  box.borderRight = piece(right, bw, innerH + r, w - bw, bh);
  box.touchBorderRight = strip(touchBorderRight, h, w, 0);
  box.borderDown = piece(bottom, innerW, bh, bw, h - bh);
  box.touchBorderBottom = strip(w, touchBorderBottom, 0, h);
  box.borderLeft = piece(left, bw, innerH + t + b, 0, bh - t);
  box.touchBorderLeft = strip(touchBorderLeft, h, -touchBorderLeft, 0);
  box.cornerULeft = piece(topLeft, bw, bh, 0, 0);
  box.cornerURight = piece(topRight, bw, bh, w - bw, 0);
  box.cornerDRight = piece(bottomRight, bw, bh, w - bw, h - bh);
  box.cornerDLeft = piece(bottomLeft, bw, bh, 0, h - bh);
}

// Leaves the positioning to the caller. The text goes into the outer group, which must already
// exist.
std::unique_ptr<pixel_font_box::TextBox> class_box::newText(std::string_view font, const std::string& text,
                                                            double textWidth,
                                                            pixel_font_box::Align align) const {
  auto made = pixel_font_box::newTextBox(font, text,
                                         {.width = textWidth,
                                          .textAlign = align,
                                          .letterSpacing = letterSpacing,
                                          .wordSpacing = wordSpacing,
                                          .layer = group.get()});
  made->drawText();
  return made;
}

void class_box::addTexts() {
  // A 32 wide box puts the title's centre at 15.5. The position is stored because setText() uses
  // it to centre a new title.
  titlePositionX = width / 2 - 0.5;
  titleAnchorX = 0.5;
  titlePositionY = (titlePosition == "center" ? height / 2 : topTitleY) + titleAdjustY;
  // The closing tag is added only together with titleColor; colour markup inside titleText must
  // close itself.
  const std::string title = titleColor.empty() ? titleText : titleColor + titleText + "</span>";
  boxTitle = newText(titleFont, title, width - 6, textAlign);
  boxTitle->setPosition(titlePositionX, titlePositionY, titleAnchorX, 0.5);
  if (!inputText) return;
  boxInput = newText(inputFont, blackText + *inputText + "</span>", width - 4, titleAlign);
  boxInput->setPosition(width / 2, inputLine * height, 0.5, 0.5);
}

// Does nothing for Input on a box made without inputText, or after remove(). A new title is shown
// as given: titleColor is not put around it again.
void class_box::setText(std::string_view text, TextField which) {
  pixel_font_box::TextBox* target = which == TextField::Input ? boxInput.get() : boxTitle.get();
  if (target == nullptr) return;
  target->setText(text);
  if (which == TextField::Title) target->setPosition(titlePositionX, titlePositionY, 0.5, 0.5);
}

// Dereferences the pieces unchecked, so callers test group first; remove() sets all these pointers
// to null.
template <class Each>
void class_box::forEachPiece(Each&& each) const {
  for (platform::SheetFrame* p : {box.center, box.borderUp, box.borderRight, box.borderDown, box.borderLeft,
                                  box.cornerULeft, box.cornerURight, box.cornerDRight, box.cornerDLeft})
    each(*p);
}

template <class Each>
void class_box::forEachPart(Each&& each) const {
  forEachPiece(each);
  for (platform::Rect* p :
       {box.touchBorderTop, box.touchBorderRight, box.touchBorderBottom, box.touchBorderLeft})
    each(*p);
}

void class_box::callImage(std::optional<std::string> path) {
  if (!group) return;
  if (image != nullptr) {
    image->removeSelf();
    image = nullptr;
  }
  // No argument means imagePath, while an empty string overrides it and leaves the box without an
  // image.
  const std::string shown = path.value_or(imagePath);
  if (!shown.empty()) image = platform::newImage(boxGroup, shown, width / 2, height / 2);
}

void class_box::setColor(platform::Color color) {
  if (!group) return;
  // The tint's own alpha is ignored; the pieces' transparency comes from the inner group.
  color.a = 1;
  forEachPiece([&](platform::Shape& part) { part.fill = color; });
}

// Switching off keeps the brightness effect at intensity 0. The effect slot is the one setGrey()
// writes, so the later call of the two decides what is shown.
void class_box::changeSelectionState(bool on) {
  if (!group) return;
  forEachPart([&](platform::Shape& part) {
    part.effect = platform::FillEffect::Brightness;
    part.effectIntensity = on ? highlightIntensity : 0;
  });
}

// Only onEnded and onTouchEnd are held back; onBegan, onMoved and onHold still run on a grey box.
void class_box::setGrey(Grey mode) {
  if (!group) return;
  blocked = mode != Grey::Remove;
  const auto effect = blocked ? platform::FillEffect::Grayscale : platform::FillEffect::None;
  forEachPart([&](platform::Shape& part) {
    part.effect = effect;
    part.effectIntensity = 0;
  });
}

void class_box::setPosition(double x, double y, double anchorX, double anchorY) {
  if (group) widget::setPosition(*group, width, height, {x, y, anchorX, anchorY});
}

void class_box::setVisibility(double alpha, bool hitTestable) {
  if (group) widget::setVisibility(*group, alpha, hitTestable);
}

// May be called repeatedly, and the destructor calls it too. The hold timer goes first because its
// callback uses this box, and the texts go before the group they were drawn into. The raw pointers
// are cleared because their objects go with the group.
void class_box::remove() {
  myTimer.reset();
  held = false;
  boxTitle.reset();
  boxInput.reset();
  if (platform::Group* own = group.get()) own->removeSelf();
  group = nullptr;
  boxGroup = nullptr;
  box = {};
  image = nullptr;
  contentGroup = nullptr;
  scrollView = nullptr;
  view = nullptr;
}

// Takes its size from contentGroup but is placed in the outer group, so it is moved by the same
// insets. Zero anchors make x and y its top-left corner.
void class_box::addScrollView() {
  ::scrollView& made = ::scrollView::create({.width = contentGroup->width,
                                             .height = contentGroup->height,
                                             .hideBackground = true,
                                             .horizontalScrollDisabled = true,
                                             .friction = 0.963},
                                            group.get());
  made.window().anchorX = made.window().anchorY = 0;
  made.window().x = contentBoundaries.left;
  made.window().y = contentBoundaries.up;
  scrollView = &made;
  view = &made.getView();
}

// onHold does not count here: a box with only that callback also needs isSelectable.
bool class_box::isTouchTarget() const {
  return isSelectable || inputText || onBegan || onMoved || onEnded || onTouchEnd;
}

void class_box::addTouchHandling() {
  if (isTouchTarget()) boxGroup->addTouchListener([this](const platform::TouchEvent& e) { return touch(e); });
  // Independent of the touch target check, so a box without callbacks can still swallow touches.
  if (touchBlocker) boxGroup->addTouchListener([](const platform::TouchEvent&) { return true; });
}

// Without a press running, Began or Moved inside starts one, so a finger sliding onto the box
// presses it. During a press, moving outside releases it without onEnded; ending inside calls
// onEnded and then onTouchEnd.
bool class_box::touch(const platform::TouchEvent& event) {
  using platform::TouchPhase;
  // Copied now, because the box may be gone by the time the result is returned.
  const bool reported = blockTouchBehind;
  const bool inside = boxGroup->contentBounds().contains({event.x, event.y});
  if (!held) {
    const bool presses = event.phase == TouchPhase::Began || event.phase == TouchPhase::Moved;
    if (presses && inside) press(event);
    return reported;
  }
  // Expires when a callback destroys the box; the function then returns at once without touching a
  // member.
  const auto alive = life.watch();
  if (event.phase == TouchPhase::Moved) {
    if (inside && !noSelector) changeSelectionState(true);
    widget::invoke(onMoved, event, inside);
    if (alive.expired()) return true;
  }
  // A callback above may have handed the touch on, which ended the press.
  if (!held) return reported;
  if (event.phase == TouchPhase::Ended && (inside || outsideBounds)) {
    // Plays for a blocked box too; only the callback is held back.
    if (!touchSound.name.empty()) sound_service::playSound(touchSound.name);
    if (!blocked) widget::invoke(onEnded, event);
    if (alive.expired()) return true;
  }
  const bool over = event.phase == TouchPhase::Ended || event.phase == TouchPhase::Cancelled;
  const bool left = event.phase == TouchPhase::Moved && !inside;
  if (over || left) release(event);
  return reported;
}

// The press is fully set up before onBegan runs, and nothing follows that call, so the callback
// may end the press or destroy the box.
void class_box::press(const platform::TouchEvent& event) {
  if (touchSound.on) sound_service::playSound("tap");
  held = true;
  platform::setFocus(boxGroup, event.id);
  if (!noSelector) changeSelectionState(true);
  if (onHold) {
    // The event is captured by copy because the timer fires after this call has returned. Firing
    // does not end the press, so onEnded can still follow a hold.
    myTimer = platform::timer::performWithDelay(
        pressWaitTime, [this, event](const platform::TimerEvent&) { widget::invoke(onHold, event); },
        {.owner = boxGroup});
  }
  widget::invoke(onBegan, event);
}

// Stops the hold timer, so a press shorter than pressWaitTime never calls onHold. The focus taken
// in press() is given back for the same touch id, and onTouchEnd comes last because it may destroy
// the box.
void class_box::release(const platform::TouchEvent& event) {
  myTimer.reset();
  held = false;
  platform::setFocus(nullptr, event.id);
  if (!noSelector && !staySelected) changeSelectionState(false);
  if (!blocked) widget::invoke(onTouchEnd);
}
