/*
 * Shows one text panel across the bottom of the screen, with an optional pair of answers, and
 * reports how the text ended through a callback. All functions work on one shared Box. loadText
 * builds the panel through init when there is none, resets the state and starts the text; from
 * then on the text's own events lead the way, as onLineEnd puts up the arrow or starts the
 * countdown and endText closes up and calls back. The callback is taken out of the Box before it
 * is called, so it runs at most once per text.
 */
#include "module/textbox/_textbox.h"

#include <memory>

#include "data/data.h"
#include "module/pixelFont/pixel_font_box.h"
#include "module/sound/sound_service.h"
#include "module/textbox/pagingKeys.h"
#include "platform/console.h"
#include "platform/display.h"
#include "platform/runtime.h"

namespace legacy_textbox {
namespace {

const std::string imageFolder = "module/textbox/images/";

struct Style {
  const char* suffix;
  // Twice `side`, so the three pieces fill the content width exactly: at 480 wide the tall style
  // has 8 + 464 + 8.
  double margin;  // the content width less the centre's
  double height;
  double side;
  double lineHeight;
};
constexpr Style styles[2] = {{"", 16, 160, 8, 14}, {"1", 48, 96, 24, 9}};

// The arrow sinks 8 * 0.5 = 4 units, then rises 4, so it is back at its start after 16 frames.
constexpr int arrowHalfCycle = 8;  // frames each way
constexpr double arrowStep = 0.5;

struct Box {
  State state;
  DialogCallback callback;
  platform::Handle<platform::Group> textGroup;
  std::unique_ptr<pixel_font_box::TextBox> theText;
  platform::Handle<platform::Image> arrow;
  platform::Subscription arrowBob;
  int arrowCounter = 0;
  platform::Handle<platform::Group> answerGroup;
  std::unique_ptr<decisionButtons> answers[2];
  platform::Subscription countdown;
  platform::Subscription keys;
  textbox_keys::PagingKey pagingKey;
};

Box& box() {
  static Box instance;
  return instance;
}

void removeArrow() {
  Box& b = box();
  b.arrowBob.reset();
  if (platform::Image* arrow = b.arrow.get()) arrow->removeSelf();
}

// The buttons are destroyed first: their touch areas lie outside the row, so removing the row
// alone would leave them behind.
void removeAnswers() {
  Box& b = box();
  for (auto& answer : b.answers) answer.reset();
  if (platform::Group* row = b.answerGroup.get()) row->removeSelf();
}

void keysOff() {
  box().keys.reset();
  box().pagingKey.reset();
}

// The end of the text: paged past, counted down or answered.
void endText(const DialogAnswer& answer) {
  Box& b = box();
  b.countdown.reset();
  removeAnswers();
  // With `stay` the panel and its arrow remain; the answers and keys go in either case.
  if (!b.state.stay) {
    removeArrow();
    hideNow();
  }
  b.state.textDone = true;
  keysOff();
  // Last, and with the stored callback already emptied, because the callback may load the next
  // text with a callback of its own.
  if (DialogCallback call = std::exchange(b.callback, {})) call(answer);
}

void showArrow() {
  Box& b = box();
  removeArrow();
  const Data& d = data();
  platform::Image* arrow =
      platform::newImageRect(b.textGroup.get(), imageFolder + "arrow_legacy.png", 32, 32);
  arrow->anchorX = arrow->anchorY = 1;
  arrow->x = d.contentWidth - 24;
  arrow->y = d.contentHeight - 26;
  b.arrow = arrow;
  b.arrowCounter = 0;
  b.arrowBob = platform::runtime().addFrameListener([](const platform::FrameEvent&) {
    Box& bob = box();
    if (platform::Image* mark = bob.arrow.get())
      mark->y += bob.arrowCounter++ % (2 * arrowHalfCycle) < arrowHalfCycle ? arrowStep : -arrowStep;
  });
}

void countDown() {
  Box& b = box();
  // Runs once per frame: with hideItself at 3, two frames return here and the third ends the page.
  if (--b.state.hideItself > 0) return;
  b.countdown.reset();
  if (!b.state.stay) return endText({});
  if (b.theText) b.theText->eraseText();
  if (DialogCallback call = std::exchange(b.callback, {})) call(DialogAnswer{});
}

void onLineEnd() {
  Box& b = box();
  // Without taps there is nothing to page on to, so the text is paused and no arrow invites a tap.
  if (!b.state.tapStop) {
    showArrow();
  } else if (b.theText) {
    b.theText->pause();
  }
  // The countdown starts when the line is complete, so the reveal time is not part of it.
  if (b.state.hideItself > 0)
    b.countdown = platform::runtime().addFrameListener([](const platform::FrameEvent&) { countDown(); });
  b.state.textFinished = true;
}

void makePageText(const Style& style) {
  const Data& d = data();
  pixel_font_box::LetterBlending reveal;
  reveal.framesPerLetter = d.battleNow ? 1.5 : 1;
  reveal.advanceTextFPL = 0.5;
  reveal.transitionSpeed = 2;
  reveal.hasButton = true;
  reveal.buttonBorderX = 100;
  reveal.buttonBorderY = d.contentHeight;
  reveal.onRelease = [](pixel_font_box::TextBox&) { sound_service::playSound("tap"); };
  reveal.onTextEnd = [](pixel_font_box::TextBox&) { endText({}); };
  reveal.onLineEnd = [](pixel_font_box::TextBox&) { onLineEnd(); };
  pixel_font_box::TextBoxOptions options;
  options.width = d.contentWidth - style.margin - 90;
  options.textAlign = pixel_font_box::Align::Left;
  options.letterSpacing = 0;
  options.wordSpacing = 3;
  options.lineHeight = style.lineHeight;
  options.layer = box().textGroup.get();
  options.letterBlending = std::move(reveal);
  Box& b = box();
  b.theText = pixel_font_box::newTextBox("font_7normal_outlined", "", std::move(options));
  // Centred a little left of the middle, in the box's lower band.
  b.theText->setPosition(d.contentWidth / 2 - 20, d.contentHeight - style.height / 4);
}

void build() {
  const Data& d = data();
  Box& b = box();
  const Style& style = styles[b.state.boxStyle == 1 ? 1 : 0];
  platform::Group* group = platform::newGroup(nullptr);
  b.textGroup = group;
  const double centre = d.contentWidth - style.margin;
  // Anchored at the bottom left: x is the piece's left edge and its foot stands on the lower edge
  // of the content area.
  const auto part = [&](const char* name, double x, double width) {
    const std::string path = imageFolder + "textbox_" + name + style.suffix + ".png";
    platform::Image* image = platform::newImageRect(group, path, width, style.height);
    image->anchorX = 0;
    image->anchorY = 1;
    image->x = x;
    image->y = d.contentHeight;
  };
  part("left", 0, style.side);
  part("center", style.side, centre);
  part("right", style.side + centre, style.side);
  makePageText(style);
}

void showAnswers(const DialogActionData& actionData) {
  const Data& d = data();
  Box& b = box();
  removeAnswers();
  // The answers are laid out in layout units, like the dialog box's.
  platform::Group* row = platform::newGroup(b.textGroup.get());
  row->xScale = row->yScale = d.scaleN;
  b.answerGroup = row;
  // The row is scaled by scaleN, so screen lengths are divided by it: at 480 wide and scaleN 2, an
  // answer is 120 units wide and covers 240 on screen.
  const double half = d.contentWidth / d.scaleN / 2;
  const double y = (d.contentHeight - 130 - 24 * d.scaleN) / d.scaleN;
  const std::string* texts[2] = {&actionData.answer1, &actionData.answer2};
  // The first answer takes the left half and gives true, the second the right half and false.
  for (int i = 0; i < 2; ++i) {
    b.answers[i] =
        decisionButtons::create({.answer = *texts[i],
                                 .answerNum = i + 1,
                                 .width = half,
                                 .onTouch = [yes = i == 0](decisionButtons&) { endText(DialogAnswer{yes}); }},
                                row);
    b.answers[i]->setPosition(i * half, y);
  }
}

void keysOn() {
  Box& b = box();
  // A listener still active from the last text is kept; endText and remove() drop it through
  // keysOff.
  if (b.keys->isActive()) return;
  b.keys = platform::runtime().addKeyListener([](const platform::KeyEvent& event) {
    Box& k = box();
    if (k.theText && !k.state.tapStop) k.pagingKey.handle(event, *k.theText, !k.state.textDone);
    return false;
  });
}

}  // namespace

void init(const std::string& mode) {
  platform::console::print("_textbox: init");
  platform::console::print("_textbox: mode " + (mode.empty() ? std::string("build") : mode));
  Box& b = box();
  removeAnswers();
  b.theText.reset();
  if (platform::Group* group = b.textGroup.get()) group->removeSelf();
  // The state is left alone, so a rebuild keeps the current boxStyle.
  if (mode != "exit") build();
}

void loadText(const std::string& text, bool stay, bool tapStop, int hideItself, DialogCallback callback,
              const std::optional<DialogActionData>& actionData) {
  Box& b = box();
  removeArrow();
  removeAnswers();
  b.countdown.reset();
  keysOn();
  if (!b.textGroup || !b.theText) init();
  b.textGroup->isVisible = true;
  b.state.textFinished = false;
  b.state.textDone = false;
  b.state.stay = stay;
  b.state.tapStop = tapStop;
  b.state.hideItself = hideItself > 0 ? hideItself : 0;
  b.theText->setText(text);
  b.theText->drawText();
  b.theText->startButton();
  b.theText->start();
  if (tapStop) b.theText->pauseButton();
  // Replaces the callback of an unfinished text, which is dropped without being called.
  b.callback = std::move(callback);
  b.textGroup->toFront();
  if (actionData) showAnswers(*actionData);
}

void hideNow() {
  if (platform::Group* group = box().textGroup.get()) group->isVisible = false;
}

void openBox(bool /*showInfobar: the info bar no longer exists*/, int style) {
  Box& b = box();
  // An existing panel keeps its style; remove() has to come first to change it.
  if (b.textGroup) return;
  b.state.boxStyle = style == 1 ? 1 : 0;
  init();
  hideNow();
}

void remove() {
  Box& b = box();
  removeArrow();
  b.countdown.reset();
  keysOff();
  b.callback = {};
  // Back to the defaults, which include the tall style; the dropped callback is not called.
  b.state = State{};
  init("exit");
}

const State& state() {
  return box().state;
}

bool isShown() {
  const platform::Group* group = box().textGroup.get();
  return group != nullptr && group->isVisible;
}

const pixel_font_box::TextBox* pageText() {
  return box().theText.get();
}

decisionButtons* answerButton(int number) {
  return number == 1 || number == 2 ? box().answers[number - 1].get() : nullptr;
}

}  // namespace legacy_textbox
