/*
 * Shows a modal status box: a darkened screen, an image chosen by modus and up to three lines of
 * text, with a progress bar or buttons where the modus has them. build makes one group scaled by
 * the display, hangs the parts in it and places it last; the setters change the standing parts and
 * show nothing after remove. Storing the box in data().infoBox is left to the caller, while remove
 * clears that slot if it still holds this box.
 */
#include "module/popups/infobox.h"

#include "data/data.h"
#include "module/gui/widget.h"
#include "module/pixelFont/pixel_font_box.h"

namespace {

constexpr double discordLift = 70;  // screen units the three-button box stands higher
constexpr double progressStepMs = 25;
// 17 segments of 4 units make a bar 68 wide, which from -34 reaches 34 and so lies centred on the
// box.
constexpr int progressSegments = 17;
constexpr double segmentWidth = 4;
constexpr double segmentHeight = 9;
constexpr double barLeft = -34;
constexpr double barMiddle = 8;
constexpr double buttonWidth = 64;
constexpr double buttonHeight = 13;

// Where the bottom middles of the three lines go.
struct LineSpots {
  double main, second, third;
};
// Read downwards, the third line stands between the other two: 32, 37, 55 here and 50, 60, 75
// under the taller box.
constexpr LineSpots oneButtonLines{32, 55, 37};
constexpr LineSpots threeButtonLines{50, 75, 60};

}  // namespace

std::shared_ptr<infobox> infobox::create(InfoboxOptions options) {
  std::shared_ptr<infobox> made(new infobox(std::move(options)));
  made->build();
  return made;
}

infobox::~infobox() {
  remove();
}

void infobox::build() {
  const Data& d = data();
  // Both positions hold a value from here on, which the dereferences below rely on. Content 320
  // high gives 0.95 * 320 / 2 = 152, a little above the middle.
  xPosition = xPosition.value_or(d.contentWidth / 2);
  yPosition = yPosition.value_or(0.95 * d.contentHeight / 2);
  platform::Group* own = platform::newGroup(nullptr);
  group = own;
  own->xScale = own->yScale = d.scaleN;
  own->addTouchListener([](const platform::TouchEvent&) { return true; });
  background = class_touch_blocker::create({.background = "black", .anchorX = 0.5, .anchorY = 0.5}, own);
  // Faded out by a caller, the backdrop still takes every touch.
  background->group->isHitTestable = true;
  switch (modus) {
    case InfoboxModus::connect:
      showBox("module/infobox/box_connecting_s.png", 35);
      startProgress();
      break;
    case InfoboxModus::reconnect:
      showBox("module/infobox/box_reconnect_s.png", 35);
      break;
    case InfoboxModus::discord:
      *yPosition -= discordLift;
      showBox("module/infobox/box_reconnect_small.png", 67);
      break;
  }
  makeButtons();
  makeLines();
  // Touches on the box still count as the player's activity.
  if (platform::DisplayObject* catcher = d.interactionHitbox.get()) catcher->toFront();
  setPosition(*xPosition, *yPosition, anchorX, anchorY);
}

// boxHeight sizes the image alone; setPosition goes by the width and height options.
void infobox::showBox(const std::string& image, double boxHeight) {
  box = platform::newImageRect(group.get(), image, 128, boxHeight);
}

void infobox::startProgress() {
  timer = platform::timer::performWithDelay(progressStepMs,
                                            [this](const platform::TimerEvent&) { progressStep(); },
                                            {.iterations = 0, .owner = group.get()});
}

// Adds one segment a tick. The first goes to x = -34, the 17th to -34 + 16 * 4 = 30; the 18th tick
// finds n above 17, clears the bar and adds nothing, so a round takes 18 * 25 = 450 ms with one
// empty step.
void infobox::progressStep() {
  const int n = static_cast<int>(barCounter.size()) + 1;
  if (n > progressSegments) {
    for (platform::Image* segment : barCounter) segment->removeSelf();
    barCounter.clear();
    return;
  }
  platform::Image* segment =
      platform::newImageRect(group.get(), "module/infobox/counter.png", segmentWidth, segmentHeight);
  segment->anchorX = 0;
  segment->x = barLeft + (n - 1) * segmentWidth;
  segment->y = barMiddle;
  barCounter.push_back(segment);
}

void infobox::makeButtons() {
  if (modus == InfoboxModus::reconnect) {
    buttonObject = makeButton("button_reconnect", 1.5, buttonCallback, true);
  } else if (modus == InfoboxModus::discord) {
    // Tops 16 apart with buttons 13 high leave gaps of 3.
    buttonObject1 = makeButton("button_reconnect", -14.5, buttonCallback1, true);
    buttonObject2 = makeButton("button_select_server", 1.5, buttonCallback2, true);
    buttonObject3 = makeButton("button_discord", 17.5, buttonCallback3, false);
  }
}

// A guarded button lays the blocker over the box before its action, so it
// acts once however often it is tapped; the community button can be used again.
std::unique_ptr<class_button> infobox::makeButton(const std::string& name, double top,
                                                  std::function<void()> callback, bool guarded) {
  return class_button::create(
      {.width = buttonWidth,
       .height = buttonHeight,
       .xPosition = 0,
       .yPosition = top,
       .anchorX = 0.5,
       .anchorY = 0,
       .imageBackPath = "module/infobox/" + name,
       .pushable = true,
       .touchSound = "tap3",
       .onTouch =
           [this, callback = std::move(callback), guarded](const platform::TouchEvent&) {
             // Without a callback the tap must not lay the blocker, or the box would be locked
             // with no action under way to release it.
             if (!callback) return;
             // Comes before the callback, which may remove the box.
             if (guarded) callTouchBlocker();
             widget::invoke(callback);
           }},
      group.get());
}

void infobox::makeLines() {
  const LineSpots spots = modus == InfoboxModus::discord ? threeButtonLines : oneButtonLines;
  const auto line = [this](const char* font, const std::string& shown, double width,
                           std::optional<double> lineHeight, double bottom) {
    auto made = pixel_font_box::newTextBox(
        font, shown, {.width = width, .wordSpacing = 4, .lineHeight = lineHeight, .layer = group.get()});
    made->setPosition(0, bottom, 0.5, 1);
    made->drawText();
    return made;
  };
  textbox = line("font_5normal_outlined", text, 240, std::nullopt, spots.main);
  textbox2 = line("font_5normal_outlined", textLower, 400, 9, spots.second);
  textbox3 = line("font_4normal_outlined", textLower3, 400, 9, spots.third);
}

// The stored text changes even when the text box is already gone.
void infobox::setText(const std::string& shown) {
  text = shown;
  if (textbox) textbox->setText(shown);
}

void infobox::setLowerText2(const std::string& shown) {
  textLower = shown;
  if (textbox2) textbox2->setText(shown);
}

void infobox::setLowerText3(const std::string& shown) {
  textLower3 = shown;
  if (textbox3) textbox3->setText(shown);
}

void infobox::setBackdropAlpha(double alpha) {
  if (background && background->group) background->group->alpha = alpha;
}

// After remove there is no group to cover. A second call replaces the earlier blocker, and
// removeTouchBlocker frees the buttons for another try.
void infobox::callTouchBlocker() {
  if (!group) return;
  touchBlocker = class_touch_blocker::create({.anchorX = 0.5, .anchorY = 0.5}, group.get());
}

void infobox::removeTouchBlocker() {
  touchBlocker.reset();
}

void infobox::setPosition(double x, double y, double ax, double ay) {
  if (group) widget::setPosition(*group, width, height, {x, y, ax, ay});
}

void infobox::setVisibility(double alpha, bool hitTestable) {
  if (group) widget::setVisibility(*group, alpha, hitTestable);
}

void infobox::remove() {
  // A caller's last reference may be the record's: this box stays whole until the end.
  const std::shared_ptr<infobox> keep = weak_from_this().lock();
  // Stopped first, so no further tick adds a segment to a group being taken down.
  timer.reset();
  textbox.reset();
  textbox2.reset();
  textbox3.reset();
  buttonObject.reset();
  buttonObject1.reset();
  buttonObject2.reset();
  buttonObject3.reset();
  touchBlocker.reset();
  background.reset();
  if (platform::Group* own = group.get()) own->removeSelf();
  group = nullptr;
  box = nullptr;
  // The segments hang in the group and went with it, so the pointers are just forgotten, without
  // the removeSelf that progressStep needs.
  barCounter.clear();
  // A newer box may stand in the record already; that one stays.
  if (data().infoBox.get() == this) data().infoBox.reset();
}
