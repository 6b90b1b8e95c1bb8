/*
 * Builds the dialog box from display objects and runs one text at a time through it. loadText
 * resets the state and starts theText, which calls back into onLineEnd when a page is complete and
 * into hideBox when the text ends. Answer buttons and the hide timer also finish in hideBox, which
 * clears keys, timers and buttons before it hands the answer to the callback. Display parts are
 * held by handles and tested before use where they may already be gone.
 */
#include "module/textbox/textboxClassBasic.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "data/data.h"
#include "module/gui/widget.h"
#include "module/pixelFont/pixel_font_box.h"
#include "module/sound/sound_service.h"
#include "platform/runtime.h"

namespace {

const std::string imageFolder = "module/textbox/images/";
constexpr double nameHeight = 14;
constexpr double arrowTop = 12;
constexpr double arrowBottom = 15;
constexpr double arrowSpeed = 0.2;  // units per step of 10 ms
constexpr double pointerBase = 12;
constexpr double pointerAlpha = 0.75;

// The newest box takes the keys.
platform::Handle<textboxClassBasic>& newest() {
  // Only create assigns this, so when the newest box goes, an older one does not get the keys
  // back.
  static platform::Handle<textboxClassBasic> box;
  return box;
}

}  // namespace

std::unique_ptr<textboxClassBasic> textboxClassBasic::create(TextboxBasicOptions options,
                                                             platform::Group* parent) {
  std::unique_ptr<textboxClassBasic> made(new textboxClassBasic(options));
  made->build(parent);
  newest() = made.get();
  return made;
}

textboxClassBasic::~textboxClassBasic() {
  remove();
}

void textboxClassBasic::build(platform::Group* parent) {
  platform::Group* own = platform::newGroup(parent);
  own->alpha = alpha;
  group = own;
  textbox = widget::atTopLeft(platform::newImageRect(own, imageFolder + "textbox.png", width, height), 0, 0);
  makeNameTag();
  makePageText();
  platform::Image* mark = platform::newImageRect(own, imageFolder + "arrow.png", 8, 8);
  mark->anchorX = mark->anchorY = 1;
  // Anchored by its lower right corner: in a box 320 wide the 8-unit arrow covers x 306 to 314.
  mark->x = width - 6;
  mark->y = arrowTop;
  mark->isVisible = false;
  arrow = mark;
}

void textboxClassBasic::makeNameTag() {
  platform::Group* tag = platform::newGroup(group.get());
  nameGroup = tag;
  // The tag stands on the box's top edge, from y -14 to 0. The width of 4 is a start value;
  // setName stretches this part and moves the end piece after it.
  nameBox = widget::atTopLeft(platform::newImageRect(tag, imageFolder + "namebox.png", 4, nameHeight), 0,
                              -nameHeight);
  nameBoxEnd = widget::atTopLeft(platform::newImageRect(tag, imageFolder + "namebox_end.png", 1, nameHeight),
                                 4, -nameHeight);
  nameText = pixel_font_box::newTextBox(
      "font_7normal_outlined", "",
      {.textAlign = pixel_font_box::Align::Left, .letterSpacing = -1, .wordSpacing = 3, .layer = tag});
  tag->isVisible = false;
}

void textboxClassBasic::makePageText() {
  pixel_font_box::LetterBlending reveal;
  reveal.advanceTextFPL = 0.5;
  reveal.transitionSpeed = 2;
  reveal.preventBlendIn = true;
  reveal.hasButton = true;
  reveal.buttonBorderX = 20;
  reveal.buttonBorderY = data().contentHeight;
  reveal.onRelease = [](pixel_font_box::TextBox&) { sound_service::playSound("tap"); };
  reveal.onTextEnd = [this](pixel_font_box::TextBox&) { hideBox(); };
  reveal.onLineEnd = [this](pixel_font_box::TextBox&) { onLineEnd(); };
  pixel_font_box::TextBoxOptions options;
  // From x 5 a box 320 wide gives text up to x 301, short of the arrow at 306.
  options.width = width - 24;
  options.textAlign = pixel_font_box::Align::Left;
  options.letterSpacing = -1;
  options.wordSpacing = 3;
  options.layer = group.get();
  options.letterBlending = std::move(reveal);
  theText = pixel_font_box::newTextBox("font_7normal_outlined", "", std::move(options));
  theText->setPosition(5, 2, 0, 0);
}

void textboxClassBasic::loadText(const DialogOptions& options) {
  // After remove() there is nothing to show on; the call is dropped and its callback is not kept.
  if (!group || !theText) return;
  callback = options.callback;
  group->alpha = 1;
  textDone = false;
  textFinished = false;
  tapStop = options.tapStop;
  if (tapStop) {
    theText->pauseButton();
    if (options.fixBox) fixBox = true;
  } else {
    theText->startButton();
  }
  hideTime = options.hideTime;
  // A countdown left from the text before would close this one early.
  hideTimer.reset();
  // showButtons raises the tag above the answers; a new text starts with it down again.
  nameGroup->y = 0;
  actionData = options.actionData;
  showName = !options.name.empty();
  if (options.showX) {
    showSpeakingActor(*options.showX, options.showY.value_or(0));
  } else if (polygon) {
    polygon->removeSelf();
  }
  theText->literal = options.literal;
  theText->setText(options.text);
  theText->noAdvance = actionData.has_value();
  theText->drawText();
  theText->start();
  setName(options.name);
  startKeys();
}

void textboxClassBasic::setName(const std::string& name) {
  nameGroup->isVisible = showName;
  if (!showName) return;
  nameText->setText(name);
  nameText->setPosition(2, -6.5, 0, 0.5);
  nameText->drawText();
  // A name 30 wide gives a tag of 34 with the end piece at x 34, which leaves 2 units on both
  // sides of the text.
  const double tagWidth = nameText->width + 4;
  nameBox->width = tagWidth;
  nameBoxEnd->x = tagWidth;
}

void textboxClassBasic::onLineEnd() {
  // The callback below may destroy this box, so the watch is taken first and no member is touched
  // once it has expired.
  const auto alive = life.watch();
  if (!tapStop) {
    arrowShow(Arrow::start);
  } else if (fixBox) {
    // With tapStop and fixBox the caller is told as soon as the page is complete, while the box
    // stays visible. Taking the callback out first means a later hideBox cannot call it a second
    // time.
    widget::invoke(std::exchange(callback, {}), DialogAnswer{});
    if (alive.expired()) return;
  } else if (theText) {
    theText->pause();
  }
  textFinished = true;
  if (hideTime > 0) {
    // The wait counts from the complete page, not from loadText: a hideTime of 3000 leaves the
    // full page up for three seconds.
    hideTimer = platform::timer::performWithDelay(hideTime, [this](const platform::TimerEvent&) {
      // Cleared before hideBox, because the callback may load a new text that sets its own
      // hideTime.
      hideTime = 0;
      hideBox();
    });
  }
  if (actionData) showButtons();
}

void textboxClassBasic::hideBox(const DialogAnswer& answer, bool silent) {
  // Keys are listened to only while a text is up; the next loadText adds the listener again.
  keys.reset();
  pagingKey.reset();
  hideTimer.reset();
  arrowShow(Arrow::stop);
  if (group) group->alpha = 0;
  textDone = true;
  removeButtons();
  // The callback is moved out and called last, since it may load the next text into this box or
  // destroy it. A repeated hideBox finds it empty and calls nothing.
  DialogCallback call = std::exchange(callback, {});
  if (!silent && call) call(answer);
}

void textboxClassBasic::removeButtons() {
  button1.reset();
  button2.reset();
  if (platform::Group* row = buttonGroup.get()) row->removeSelf();
}

void textboxClassBasic::showButtons() {
  if (!group || !actionData) return;
  removeButtons();
  platform::Group* row = platform::newGroup(group.get());
  buttonGroup = row;
  // The answers share the screen's width in layout units: contentWidth 960 at scaleN 3 gives 320,
  // so each is 160 wide and "no" starts at x 160.
  const double half = data().contentWidth / data().scaleN / 2;
  const auto make = [&](const std::string& answer, const char* type, double x, bool yes) {
    auto button =
        decisionButtons::create({.answer = answer,
                                 .theType = type,
                                 .width = half,
                                 .onTouch = [this, yes](decisionButtons&) { hideBox(DialogAnswer{yes}); }},
                                row);
    button->setPosition(x, -(button->btnHigh - 5));
    return button;
  };
  button1 = make(actionData->answer1, "yes", 0, true);
  button2 = make(actionData->answer2, "no", half, false);
  // The tag rises by the same offset as the buttons: with btnHigh 20, both go to y -15.
  nameGroup->y = -(button1->btnHigh - 5);
}

void textboxClassBasic::showSpeakingActor(double x, double y) {
  if (polygon) polygon->removeSelf();
  // In a box 320 wide the wedge starts at x 228 for a speaker in the right half and at 80
  // otherwise. A speaker left of that start pulls it along: x 200 moves 228 to 200.
  double base = x > width / 2 ? width * 3 / 4 - pointerBase : width / 4;
  const double dx = x - base;
  // Turns the screen height into box units, which holds for a box on the bottom edge. With
  // displayHeight 180 and height 40, y 100 becomes -40; a speaker level with the top edge or below
  // it gets no pointer.
  const double dy = y - (data().displayHeight - height);
  if (dx < 0) base += dx;
  if (dy >= 0 || !group) return;
  // A thin wedge from the base on the top edge up to a one-unit tip at the speaker.
  const std::vector<platform::Point> points{{base, 0}, {x - 1, dy}, {x, dy}, {base + pointerBase, 0}};
  // The polygon is placed by the middle of its bounds, so that is worked out from the points: base
  // 80, x 100 and dy -40 give (90, -20).
  double left = points.front().x, right = left;
  for (const platform::Point& point : points) {
    left = std::min(left, point.x);
    right = std::max(right, point.x);
  }
  platform::Polygon* wedge = platform::newPolygon(group.get(), (left + right) / 2, dy / 2, points);
  wedge->setFillColor(0, 0, 0);
  wedge->alpha = pointerAlpha;
  polygon = wedge;
}

void textboxClassBasic::arrowShow(Arrow mode) {
  if (mode == Arrow::stop) {
    arrowTimer.reset();
    if (arrow) arrow->isVisible = false;
    return;
  }
  // A page that completes while the arrow is already bobbing leaves its movement undisturbed.
  if (!arrow || arrowTimer->isActive()) return;
  arrow->isVisible = true;
  arrow->y = arrowTop;
  arrowStep = arrowSpeed;
  arrowTimer = platform::timer::performWithDelay(10, [this](const platform::TimerEvent&) { bobArrow(); },
                                                 {.iterations = 0});
}

void textboxClassBasic::bobArrow() {
  platform::Image* mark = arrow.get();
  if (!mark) {
    arrowTimer.reset();
    return;
  }
  mark->y += arrowStep;
  if (mark->y >= arrowBottom || mark->y <= arrowTop) {
    // Put back on the limit before turning round; from a spot beyond it, the next step could still
    // be outside and reverse the arrow again. One way is 3 units, about 150 ms.
    mark->y = std::clamp(mark->y, arrowTop, arrowBottom);
    arrowStep = -arrowStep;
  }
}

void textboxClassBasic::setPosition(double x, double y, std::optional<double> ax, std::optional<double> ay) {
  if (group) widget::setPosition(*group, width, height, {x, y, ax.value_or(anchorX), ay.value_or(anchorY)});
}

void textboxClassBasic::remove() {
  // Timers and keys call into this object, so they stop before its parts go. The destructor runs
  // this again after a direct call, hence the tests for parts already removed.
  arrowShow(Arrow::stop);
  keys.reset();
  hideTimer.reset();
  removeButtons();
  nameText.reset();
  theText.reset();
  if (polygon) polygon->removeSelf();
  if (platform::Group* own = group.get()) own->removeSelf();
}

// ---- keys ----

void textboxClassBasic::startKeys() {
  if (keys->isActive()) return;
  keys = platform::runtime().addKeyListener([this](const platform::KeyEvent& event) {
    onKey(event);
    return false;
  });
}

void textboxClassBasic::onKey(const platform::KeyEvent& event) {
  // Keys are ignored under tapStop, as taps are.
  if (newest().get() != this || !theText || tapStop) return;
  pagingKey.handle(event, *theText, !textDone);
}
