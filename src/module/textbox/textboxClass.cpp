/*
 * Runs a speech bubble: a picture, a text and, once its line is complete, numbered answers.
 * loadText takes the options over and calls show at once or from a timer; show picks the picture
 * and place through transform and starts the text. The end of the text or a chosen answer leads to
 * hideBox, which makes the bubble invisible but keeps it for the next loadText, then calls back.
 * All bubbles share one key listener, which serves the bubble that took the keys last. For a duel
 * request, presses on the answers are also sent over the game link.
 */
#include "module/textbox/textboxClass.h"

#include <utility>

#include "data/data.h"
#include "module/gui/widget.h"
#include "module/net/client.h"
#include "module/net/socket_manager.h"
#include "module/pixelFont/pixel_font_box.h"
#include "module/sound/sound_service.h"
#include "module/textbox/pagingKeys.h"
#include "platform/runtime.h"

namespace {

const std::string imageFolder = "module/textbox/images/";
constexpr int defaultAutoAdvance = 190;  // frames
constexpr double dimmedAlpha = 0.3;
constexpr double firstButtonY = -12;
constexpr double buttonOverlap = 6;  // each next button stands btnHigh - 6 lower
constexpr double sideReach = 14;     // how far an actor's side bubble reaches back over the actor

// Shared by all bubbles. `current` is a handle, so it reads as empty after its bubble is
// destroyed.
struct KeyHandling {
  platform::Handle<textboxClass> current;
  platform::Subscription handler;
  textbox_keys::PagingKey paging;
};

KeyHandling& keys() {
  static KeyHandling state;
  return state;
}

platform::Point cameraCentre() {
  if (const auto& camera = bubbleWorld().getCameraPosition)
    if (const auto centre = camera()) return *centre;
  return {data().displayCenterX, data().displayCenterY};
}

const BubbleActor* playerActor() {
  const auto& player = bubbleWorld().playerActor;
  return player ? player() : nullptr;
}

// A user id of a request record, in text form.
std::string idText(const Json& request, const char* field) {
  // Integer ids become text, so 42 and "42" compare equal; a missing field or another type gives
  // an empty id.
  const Json* value = json::find(request, field);
  if (value == nullptr) return {};
  if (value->is_string()) return value->get<std::string>();
  if (value->is_number_integer()) return std::to_string(value->get<long long>());
  return {};
}

// Addressed to the other side of the request: with host 7 and opponent 9, player 7 writes to 9 and
// player 9 to 7. Without a player actor the host is addressed. An empty buttonNum leaves that
// field out.
Json holdMessage(const Json& request, std::optional<int> buttonNum, const char* event) {
  const std::string host = idText(request, "hostUserId");
  const BubbleActor* player = playerActor();
  const bool isHost = player != nullptr && player->userId() == host;
  Json message = {{"action", "duelRequestHoldButton"},
                  {"event", event},
                  {"hostUserId", host},
                  {"toUserId", isHost ? idText(request, "opponentUserId") : host},
                  {"space", "user"}};
  if (buttonNum) message["buttonNum"] = *buttonNum;
  return message;
}

void sendOnGameLink(Json message) {
  if (const auto& link = client::socket()) link->send(message);
}

// "1" to "9": the answer number of the key, else 0.
int answerOfKey(const std::string& name) {
  // "3" gives 3; "0", "10" and "space" give 0, which no button has, as their numbers start at 1.
  return name.size() == 1 && name[0] >= '1' && name[0] <= '9' ? name[0] - '0' : 0;
}

}  // namespace

BubbleWorld& bubbleWorld() {
  static BubbleWorld world;
  return world;
}

std::unique_ptr<textboxClass> textboxClass::create(TextboxClassOptions options, platform::Group* parent) {
  std::unique_ptr<textboxClass> made(new textboxClass(std::move(options)));
  made->build(parent);
  return made;
}

textboxClass::~textboxClass() {
  remove();
}

void textboxClass::build(platform::Group* parent) {
  platform::Group* own = platform::newGroup(parent);
  own->alpha = 0;  // hidden until the first text
  group = own;
  insideGroup = platform::newGroup(own);
  makeText();
}

void textboxClass::makeText() {
  const Data& d = data();
  pixel_font_box::LetterBlending reveal;
  reveal.advanceTextFPL = 0.5;
  reveal.transitionSpeed = 2;
  reveal.hasButton = true;
  reveal.buttonBorderX = d.contentWidth;
  reveal.buttonBorderY = d.contentHeight;
  reveal.nextGraphic = pixel_font_box::bobbingArrow(width, height, 7.5, 8);
  reveal.onRelease = [](pixel_font_box::TextBox&) { sound_service::playSound("tap"); };
  reveal.onTextEnd = [this](pixel_font_box::TextBox&) { hideBox(); };
  reveal.onLineEnd = [this](pixel_font_box::TextBox&) { onLineEnd(); };
  pixel_font_box::TextBoxOptions options;
  options.width = width - 12;
  options.textAlign = pixel_font_box::Align::Left;
  options.layer = insideGroup.get();
  options.letterBlending = std::move(reveal);
  theText = pixel_font_box::newTextBox("font_7normal_box", "", std::move(options));
  // Relative to the group, whose origin is the bottom centre of the standard picture: with width
  // 120, height 50 and xPosition and yPosition 0 the text starts at (-54, -49).
  placeText(xPosition - width / 2 + 6, yPosition - height + 1);
}

void textboxClass::placeText(double x, double y) {
  if (theText) theText->setPosition(x, y, 0, 0);
}

// An actor in its own event has its bubble dimmed; a human actor's bubble is also dimmed while the
// player is in one.
double textboxClass::visibleAlpha() const {
  if (actorRef == nullptr) return 1;
  const BubbleActor* player = playerActor();
  const bool dimmed =
      actorRef->isInOwnEvent() || (actorRef->actorType() == "human" && player && player->isInOwnEvent());
  return dimmed ? dimmedAlpha : 1;
}

void textboxClass::loadText(const DialogOptions& options) {
  if (!group || !theText) return;
  callback = options.callback;
  group->alpha = visibleAlpha();
  duelRequest = options.duelRequest.is_object() ? options.duelRequest : Json();
  inDuelRequest = !duelRequest.is_null();
  textFinished = false;
  textDone = false;
  initPager = options.initPager;
  // Puts back the speed kept by backupSpeed, once, so a changed speed does not carry over to this
  // text.
  if (framesPerLetterBackup) theText->framesPerLetter = *std::exchange(framesPerLetterBackup, std::nullopt);
  setTaps(options);
  // Otherwise an earlier text still waiting would later replace this one.
  startTimer.cancel();
  startTime = options.startTime;
  removeButtons();
  showButtonsWhenLineDone.reset();
  answers.clear();
  // The delayed show works on a copy of the options, as the caller's object may be gone by then.
  if (startTime <= 0) return show(options);
  // In the shared list, so that a map change cancels a text still waiting.
  startTimer = platform::timer::performWithDelay(
      startTime, [this, options](const platform::TimerEvent&) { show(options); }, {.owner = group});
  data().timers.list.push_back(startTimer);
}

void textboxClass::setTaps(const DialogOptions& options) {
  // The caller's tapStop counts for a text that starts at once, or that has hasButton and no hide
  // time. Other delayed texts get their taps blocked: startTime 500 and hasButton false give
  // tapStop true whatever the caller asked.
  if ((options.hasButton && options.hideTime <= 0) || options.startTime <= 0) {
    tapStop = options.tapStop;
    if (tapStop) fixBox = options.fixBox;
  } else {
    tapStop = true;
  }
  hideTime = options.hideTime > 0 ? options.hideTime : 0;
  // A hide time blocks taps whatever was chosen above.
  if (hideTime > 0) tapStop = true;
  if (tapStop) {
    theText->pauseButton();
  } else {
    theText->startButton();
  }
}

void textboxClass::show(const DialogOptions& options) {
  if (!theText) return;
  if (!options.answers.empty()) {
    answers = options.answers;
    // Taps must not page past a question. The options are kept until onLineEnd puts up the
    // buttons.
    tapStop = true;
    theText->pauseButton();
    showButtonsWhenLineDone = options;
  }
  showName = !options.name.empty();
  theText->setAutoAdvance(options.autoAdvance
                              ? std::optional(options.autoAdvanceTime.value_or(defaultAutoAdvance))
                              : std::nullopt);
  transform(options.direction, options.npcNum != 0 ? std::optional(options.npcNum) : std::nullopt);
  theText->literal = options.literal;
  theText->setText(options.text);
  theText->noAdvance = !answers.empty();
  theText->drawText();
  theText->start();
  if (hideTime <= 0) takeKeys();
}

void textboxClass::onLineEnd() {
  if (showButtonsWhenLineDone) {
    const DialogOptions waiting = *std::exchange(showButtonsWhenLineDone, std::nullopt);
    showButtons(waiting);
    if (theText && theText->nextGraphic()) theText->nextGraphic()->isVisible = false;
  }
  textFinished = true;
}

void textboxClass::hideBox(const DialogAnswer& answer, bool silent) {
  releaseKeys();
  if (!group) return;
  group->alpha = 0;
  textDone = true;
  inDuelRequest = false;
  // A text still waiting to start would show, and take keys, in a hidden bubble.
  startTimer.cancel();
  if (theText) theText->pause();
  removeButtons();
  hideTime = 0;
  // Taken out first and called last: the callback may load a new text, whose own callback must not
  // be overwritten, or destroy the bubble.
  DialogCallback call = std::exchange(callback, {});
  if (!silent && call) call(answer);
}

void textboxClass::removeButtons() {
  // Destroys the buttons with their touch areas, which are not in the row.
  buttons.clear();
  keyMarks.clear();
  if (platform::Group* row = buttonGroup.get()) row->removeSelf();
}

void textboxClass::showButtons(const DialogOptions& options) {
  if (!insideGroup) return;
  removeButtons();
  platform::Group* row = platform::newGroup(insideGroup.get());
  buttonGroup = row;
  double y = firstButtonY;
  for (size_t i = 0; i < options.answers.size(); ++i) {
    const int number = static_cast<int>(i) + 1;
    auto button =
        decisionButtons::create({.answer = options.answers[i],
                                 .answerNum = number,
                                 .width = width,
                                 .blocked = number == 2 && options.answer2Blocked,
                                 .onTouch = [this](decisionButtons& pressed) { choose(pressed.answerNum); },
                                 .onBegan =
                                     [this, number](const platform::TouchEvent&) {
                                       if (group) group->toFront();
                                       if (inDuelRequest) sendHold(number, "hold");
                                     },
                                 .onCanceled =
                                     [this, number](const platform::TouchEvent&) {
                                       if (inDuelRequest) sendHold(number, "basic");
                                     }},
                                row);
    button->setPosition(-width / 2, y);
    // With a text 12 high, btnHigh is 22 and the frame 17, so the step of 16 lets neighbours share
    // one unit of border: -12, 4, 20.
    y += button->btnHigh - buttonOverlap;
    buttons[number] = std::move(button);
  }
}

void textboxClass::choose(int answerNum) {
  std::optional<Json> removal;
  // Built before hideBox, which clears inDuelRequest and may end with the bubble destroyed; the
  // message is sent from this local copy.
  if (inDuelRequest) removal = holdMessage(duelRequest, std::nullopt, "remove");
  hideBox(DialogAnswer{answerNum});  // the callback may remove the bubble
  if (removal) sendOnGameLink(*removal);
}

void textboxClass::sendHold(int buttonNum, const char* event) const {
  sendOnGameLink(holdMessage(duelRequest, buttonNum, event));
}

// ---- shape and place ----

void textboxClass::transform(std::string_view direction, std::optional<int> npcNum) {
  if (platform::Image* old = textbox.get()) old->removeSelf();
  if (!group || !insideGroup) return;
  const Data& d = data();
  const platform::Point camera = cameraCentre();
  std::string image = "textbox_2.png";
  double imageWidth = width, imageHeight = height, imageAnchorX = 0.5, imageAnchorY = 1;
  bool flipped = false;
  // Used when no branch below sets a place. Without both base values the group stays where it is.
  std::optional<platform::Point> at =
      baseX && baseY ? std::optional(platform::Point{*baseX, *baseY}) : std::nullopt;
  double textX = xPosition - width / 2 + 6, textY = yPosition - height + 1;
  // Panels at a screen edge use the side sizes and stand at camera height; `anchor` 0 puts the
  // left edge at x, 1 the right.
  const auto side = [&](const char* file, double anchor, double x, double left) {
    image = file;
    imageWidth = widthSide;
    imageHeight = heightSide;
    imageAnchorX = anchor;
    at = platform::Point{x, camera.y};
    textX = left;
    textY = yPosition - heightSide + 1;
  };
  const auto besideActor = [&](const char* file, double x) {
    image = file;
    at = platform::Point{x, group->y};
  };
  if (direction == "TOP CENTER" && !npcNum) {
    flipped = true;
    imageAnchorY = 0;
    // The picture is mirrored about its anchor and so extends upwards: with camera.y and
    // displayCenterY 160 and height 50, the group stands at 50 and the picture fills 0 to 50.
    at = platform::Point{camera.x, camera.y - d.displayCenterY + height};
    textY = yPosition - height + 9;
  } else if (direction == "BOTTOM" && !npcNum) {
    at = platform::Point{camera.x, camera.y + d.displayCenterY};
  } else if (direction == "LEFT" && !npcNum) {
    side("textbox_2_form3.png", 0, camera.x - d.displayCenterX, xPosition + 12);
  } else if (direction == "LEFT") {
    // At width 120 the centre lies at 46 and the left edge at -14; the RIGHT case mirrors this.
    besideActor("textbox_2_form2.png", width / 2 - sideReach);
  } else if (direction == "RIGHT" && !npcNum && inTradeMenu) {
    // Has to precede the plain RIGHT case, which would match too: in the trade menu the bubble
    // goes to the left edge.
    side("textbox_2_form5.png", 0, camera.x - d.displayCenterX, xPosition + 6);
  } else if (direction == "RIGHT" && !npcNum) {
    side("textbox_2_form5.png", 1, camera.x + d.displayCenterX, xPosition - width);
  } else if (direction == "RIGHT") {
    besideActor("textbox_2_form4.png", -width / 2 + sideReach);
  }
  platform::Image* picture =
      platform::newImageRect(insideGroup.get(), imageFolder + image, imageWidth, imageHeight);
  picture->anchorX = imageAnchorX;
  picture->anchorY = imageAnchorY;
  if (flipped) picture->yScale = -1;
  // The picture is new while the text is already in the group, so it has to go behind it.
  picture->toBack();
  textbox = picture;
  if (at) {
    group->x = at->x;
    group->y = at->y;
  }
  placeText(textX, textY);
}

void textboxClass::setPosition(double x, double y, std::optional<double> ax, std::optional<double> ay) {
  if (group) widget::setPosition(*group, width, height, {x, y, ax.value_or(anchorX), ay.value_or(anchorY)});
}

void textboxClass::remove() {
  startTimer.cancel();
  removeButtons();
  theText.reset();
  releaseKeys();
  if (platform::Group* own = group.get()) own->removeSelf();
}

// ---- the waiting dots ----

std::string textboxClass::text() const {
  return theText ? theText->text : std::string();
}

void textboxClass::backupSpeed() {
  // A kept speed is not overwritten, so repeated calls still hold the one from before setSpeed.
  if (theText && !framesPerLetterBackup) framesPerLetterBackup = theText->framesPerLetter;
}

void textboxClass::setSpeed(double framesPerLetter) {
  if (theText) theText->framesPerLetter = framesPerLetter;
}

void textboxClass::pauseButton() {
  if (theText) theText->pauseButton();
}

void textboxClass::setText(const std::string& newText) {
  if (theText) theText->setText(newText);
}

// ---- keys ----

textboxClass* textboxClass::current() {
  return keys().current.get();
}

void textboxClass::takeKeys() {
  KeyHandling& state = keys();
  state.current = this;
  if (keyEventExists) return;
  keyEventExists = true;
  if (!state.handler->isActive()) state.handler = platform::runtime().addKeyListener(onKey);
}

void textboxClass::releaseKeys() {
  if (!std::exchange(keyEventExists, false)) return;
  KeyHandling& state = keys();
  // Another bubble that shows a text keeps its keys.
  textboxClass* other = state.current.get();
  if (other != nullptr && other != this && !other->textDone) {
    // The flag passes on with the keys, so that the other bubble's own release drops the shared
    // listener.
    other->keyEventExists = true;
    return;
  }
  state.handler.reset();
  state.paging.reset();
}

bool textboxClass::onKey(const platform::KeyEvent& event) {
  // A copy of the handle: answerKey may choose an answer whose callback destroys the bubble, so it
  // is tested again before the paging.
  const platform::Handle<textboxClass> bubble = keys().current;
  if (!bubble) return false;
  bubble->answerKey(event);
  if (bubble && !bubble->tapStop && bubble->theText)
    keys().paging.handle(event, *bubble->theText, !bubble->textDone);
  return false;
}

void textboxClass::answerKey(const platform::KeyEvent& event) {
  if (buttons.empty()) return;
  const auto found = buttons.find(answerOfKey(event.keyName));
  // A key without a button calls off a held answer: hold 1, press such a key, release 1, and
  // nothing is chosen.
  if (found == buttons.end()) {
    for (auto& [number, button] : buttons) button->changeButtonState("basic");
    keyMarks.clear();
    return;
  }
  decisionButtons& button = *found->second;
  if (button.blocked) return;
  if (event.phase == platform::KeyPhase::Down) {
    button.changeButtonState("hold");
    keyMarks.insert(found->first);
    return;
  }
  button.changeButtonState("basic");
  // The mark shows that the press was seen here; a release without it chooses nothing. choose()
  // destroys the button, so it comes after the change of look.
  if (keyMarks.erase(found->first) > 0) choose(found->first);
}
