/*
 * Lets the player report another user in stages: choose a reason, look it over, send it, and see a
 * thank-you message. The first two reasons lead straight to the final panel, the third goes
 * through a typed entry first; send() then puts the request on the game link, and answered() moves
 * on to the result or closes the popup. The member current records the stage, and one header group
 * is moved from panel to panel. remove() ends the popup from whichever stage it is in, and open
 * tells late callbacks that this has happened.
 */
#include "menu/report_popup/report_popup.h"

#include <utility>

#include "data/data.h"
#include "menu/id/id.h"
#include "menu/report_popup/report_texts.h"
#include "module/gui/widget.h"
#include "module/net/client.h"
#include "module/pixelFont/pixel_font_box.h"
#include "module/sound/sound_service.h"
#include "module/text_color.h"
#include "platform/console.h"
#include "platform/runtime.h"
#include "scene/world/script/script_fields.h"

using pixel_font_box::Align;
using script_fields::fieldOf;

namespace {

constexpr double panelWidth = 120;
constexpr double choiceHeight = 144;
constexpr double finalHeight = 106;
constexpr double resultHeight = 84;
constexpr double raised = 14;  // the final and result panels stand above the centre
constexpr double rowTop = 20;
// The three reason rows start at 58, 84 and 110; each is 22 high, so the last ends at 132, inside
// the 144 of the choice panel. A fourth row would need a taller panel.
constexpr double reasonsTop = 58;
constexpr double reasonStep = 26;
constexpr double nameWidth = 84;

const ReportTexts& words() {
  return reportTexts(data().playerLanguage());
}

// Reason 3 and every number without a case of its own get the words for another reason.
std::string_view reasonWords(const ReportTexts& texts, int reason) {
  switch (reason) {
    case 1:
      return texts.offensiveName;
    case 2:
      return texts.chatBehaviour;
    default:
      return texts.otherReason;
  }
}

}  // namespace

// Building is a separate step because build() calls shared_from_this(), which works only once a
// shared_ptr owns the object.
std::shared_ptr<report_popup> report_popup::init(ReportPopupOptions options, platform::Group* parent) {
  std::shared_ptr<report_popup> popup(new report_popup(std::move(options)));
  popup->build(parent);
  return popup;
}

void report_popup::install() {
  // The pointer init() returns is dropped here: the popup lives on through its entry in
  // data().menus until remove() takes it off that list.
  idSlots().reportPopup = [](IdReportOptions options) {
    init({.customizationData = std::move(options.customizationData),
          .userName = std::move(options.userName),
          .reportInfo = std::move(options.reportInfo),
          .idRef = std::move(options.idRef),
          .changeReportButtonIcon = std::move(options.changeReportButtonIcon),
          .onRemoveCallback = std::move(options.onRemoveCallback)});
  };
}

// The report carries the English words whatever language the player sees, so one reason is sent in
// the same form by all players.
std::string report_popup::sentReason(int reason) {
  return std::string(reasonWords(reportTexts("EN-US"), reason));
}

void report_popup::build(platform::Group* parent) {
  Data& d = data();
  open = true;
  d.menus.push_back(shared_from_this());
  backdrop = class_touch_blocker::create({.background = background, .touchCallback = [this] { cancel(); }});
  platform::Group* own = platform::newGroup(parent);
  group = own;
  // Without a parent the popup scales itself; inside one it adds no scale of its own.
  if (parent == nullptr) own->xScale = own->yScale = d.scaleN;
  // The panel comes before the header, since moveHeader() takes its position from a panel and
  // lifts the header above it.
  choicePanel = makePanel(choiceHeight, 0);
  makeHeader();
  moveHeader(*choicePanel);
  makeReasons();
  onKeyEvent =
      platform::runtime().addKeyListener([this](const platform::KeyEvent& event) { return key(event); });
  // A user with report info already on hand goes straight to the result. This comes last because
  // showResult() hides the choice panel and changes the title, so both must exist.
  if (!reportInfo.is_null()) showResult();
}

// A positive centreDrop moves the panel up, as y grows downwards: with 14 its middle lies 14 above
// the centre of the display.
std::unique_ptr<class_box> report_popup::makePanel(double height, double centreDrop) {
  const Data& d = data();
  return class_box::create({.width = panelWidth,
                            .height = height,
                            .xPosition = d.displayCenterX,
                            .yPosition = d.displayCenterY - centreDrop,
                            .anchorX = 0.5,
                            .anchorY = 0.5,
                            .sheetImageName = "blueBoxSheet",
                            .touchBlocker = true},
                           group.get());
}

void report_popup::makeHeader() {
  header = platform::newGroup(group.get());
  widget::atTopLeft(platform::newImage(header, "assets/images/gui/icon/button/report.png"), 4, 3);
  titleText =
      pixel_font_box::newTextBox("font_7normal_outlined", std::string(words().title), {.layer = header});
  titleText->setPosition(21, 5, 0, 0);
  titleText->drawText();
  playerRow = class_box::create({.width = panelWidth - 8,
                                 .height = 24,
                                 .xPosition = 4,
                                 .yPosition = rowTop,
                                 .sheetImageName = "mon_box_sheet"},
                                header);
  avatar.make(*playerRow->group, {}, customizationData);
  nameText = pixel_font_box::newTextBox("font_5normal_outlined", userName,
                                        {.width = nameWidth,
                                         .textAlign = Align::Left,
                                         .displayedLinesNum = 1,
                                         .layer = playerRow->group.get(),
                                         .literal = true,
                                         .textCutOff = true,
                                         .textCutOffText = "..."});
  nameText->setPosition(38, 12, 0, 0.5);
  nameText->drawText();
}

// Panels are anchored at their middle, so half the size leads to the top left corner: for the
// final panel that is 60 left of the display's centre and 14 + 53 = 67 above it. Each new panel
// joins the group after the header and would cover it, hence toFront().
void report_popup::moveHeader(const class_box& panel) {
  const Data& d = data();
  header->x = d.displayCenterX - panelWidth / 2;
  header->y = panel.yPosition - panel.height / 2;
  header->toFront();
}

void report_popup::makeReasons() {
  platform::Group* inner = choicePanel->group.get();
  selectText = pixel_font_box::newTextBox("font_5normal_outlined", std::string(words().selectReason),
                                          {.layer = inner});
  selectText->setPosition(panelWidth / 2, 47, 0.5, 0);
  selectText->drawText();
  for (int reasonNumber = 1; reasonNumber <= 3; ++reasonNumber) {
    reasonBoxes.push_back(class_box::create({.width = panelWidth - 8,
                                             .height = 22,
                                             .xPosition = 4,
                                             .yPosition = reasonsTop + reasonStep * (reasonNumber - 1),
                                             .sheetImageName = "mon_box_sheet",
                                             .titleText = inBlack(reasonWords(words(), reasonNumber)),
                                             .titleFont = "font_5normal_box",
                                             .onTouchEnd =
                                                 [this, reasonNumber] {
                                                   // The third reason has no fixed wording to send, so
                                                   // the player types it first.
                                                   if (reasonNumber == 3) return openEntry();
                                                   transform(reasonNumber);
                                                 },
                                             .touchSound = true},
                                            inner));
  }
}

void report_popup::openEntry() {
  current = State::entry;
  // The popup is only hidden while the entry is open, so the choice panel is there again if the
  // player backs out. The backdrop is hidden separately from the group.
  group->isVisible = false;
  backdrop->group->isVisible = false;
  // The callbacks hold a weak pointer, so the entry neither keeps the popup alive nor reaches a
  // destroyed one.
  const std::weak_ptr<report_popup> self = weak_from_this();
  entry = report_reason::create({.onConfirm =
                                     [self](const std::string& typed) {
                                       if (const auto popup = self.lock(); popup && popup->open)
                                         popup->transform(typed);
                                     },
                                 .onRemoveCallback =
                                     [self] {
                                       const auto popup = self.lock();
                                       // remove() clears open before it closes the entry, so this
                                       // callback then stops here and does not touch the backdrop,
                                       // which has already been released.
                                       if (!popup || !popup->open) return;
                                       popup->entry = nullptr;
                                       // Only an entry left without confirming returns to the
                                       // choice; after a confirmation transform() has already set
                                       // the stage to final, and that must stand.
                                       if (popup->current == State::entry) popup->current = State::choice;
                                       popup->group->isVisible = true;
                                       popup->backdrop->group->isVisible = true;
                                     }});
}

void report_popup::transform(int reasonNumber) {
  // Two wordings of one choice: the English one is kept for sending, while the line below shows it
  // in the player's language.
  reason = sentReason(reasonNumber);
  showFinal(std::string(reasonWords(words(), reasonNumber)));
}

// Typed text is sent and shown exactly as the entry hands it over, with no translation.
void report_popup::transform(const std::string& typed) {
  reason = typed;
  showFinal(typed);
}

void report_popup::showFinal(const std::string& shown) {
  current = State::final;
  // Hidden rather than destroyed: this can run inside the touch callback of one of the panel's own
  // reason boxes.
  choicePanel->setVisibility(0);
  finalPanel = makePanel(finalHeight, raised);
  moveHeader(*finalPanel);
  platform::Group* inner = finalPanel->group.get();
  reasonLabel =
      pixel_font_box::newTextBox("font_5normal_outlined", std::string(words().reasonLabel), {.layer = inner});
  reasonLabel->setPosition(6, 47, 0, 0);
  reasonLabel->drawText();
  const double boxWidth = panelWidth - 12;
  // Four lines of 9 give 36, the height the box shows at once; lineHeight and displayedLinesNum
  // below must change together with it.
  const double boxHeight = 4 * 9;
  reasonText = pixel_font_box::newTextBox("font_5normal_box", shown,
                                          {.width = boxWidth,
                                           .textAlign = Align::Left,
                                           .lineHeight = 9,
                                           .displayedLinesNum = 4,
                                           .layer = inner,
                                           .literal = true,
                                           .letterBlending = pixel_font_box::pagedReveal(
                                               pixel_font_box::bobbingArrow(boxWidth, boxHeight, 2, 2))});
  reasonText->setPosition(6 + boxWidth / 2, 58 + boxHeight / 2, 0.5, 0.5);
  reasonText->drawText();
  reasonText->start();
  reasonText->startButton();
  const Data& d = data();
  sendButton = class_button::create({.width = 92,
                                     .height = 22,
                                     .xPosition = d.displayCenterX,
                                     .yPosition = d.displayCenterY - raised + finalHeight / 2 + 4,
                                     .anchorX = 0.5,
                                     .imageBackPath = "assets/images/gui/button/green_92x22",
                                     .pushable = true,
                                     .titleText = std::string(words().send),
                                     .touchSound = "tap3",
                                     .onTouch = [this](const platform::TouchEvent&) { send(); }},
                                    group.get());
}

void report_popup::send() {
  const auto& link = client::socket();
  // Without a link the stage stays final, so the player can press the button again or cancel.
  if (!link) return platform::console::print("reportUser: no game link");
  // From here until an answer or the timeout, cancel() does nothing.
  current = State::sending;
  sendBlocker = class_touch_blocker::create({.background = "empty"});
  // Bound before the request goes out, so that an answer finds its handler in place.
  reply = link->functionList().bind("reportUser", [this](Json& message) { answered(message); });
  link->send({{"action", "reportUser"},
              {"space", "user"},
              {"userId", fieldOf(customizationData, "user_id")},
              {"userName", userName},
              {"reason", reason}});
  // Without an answer the wait ends by itself: the handler and the blocker go and the stage
  // returns to final, which makes both sending and cancelling possible again.
  waitTimer = platform::timer::performWithDelay(answerWait, [this](const platform::TimerEvent&) {
    platform::console::print("reportUser: no answer, the report may be sent again");
    reply = {};
    sendBlocker.reset();
    current = State::final;
  });
}

void report_popup::answered(const Json& message) {
  // The wait is over whatever the answer says, so the handler, the timer and the blocker go first;
  // a timer left running would set the stage back to final under the result panel.
  reply = {};
  waitTimer = {};
  sendBlocker.reset();
  // A refused report closes the popup without a result panel or a message.
  if (!json::getBool(message, "success")) return remove();
  sound_service::playSound("success");
  // The card may have been closed while the request was out; its data is then left alone and the
  // rest still runs.
  if (const std::shared_ptr<id> card = idRef.lock())
    card->contactData["reportInfo"] = {{"get_unsolved_report_reason", reason}};
  widget::invoke(changeReportButtonIcon);
  showResult();
}

// Reached from answered(), or directly from build() for a user already reported. In the second
// case there is no final panel, hence the check, and the resets act on empty pointers.
void report_popup::showResult() {
  current = State::result;
  choicePanel->setVisibility(0);
  if (finalPanel) finalPanel->setVisibility(0);
  sendButton.reset();
  reasonText.reset();
  reasonLabel.reset();
  resultPanel = makePanel(resultHeight, raised);
  moveHeader(*resultPanel);
  titleText->setText(std::string(words().reported));
  titleText->drawText();
  platform::Group* inner = resultPanel->group.get();
  platform::Image* agent = platform::newImage(inner, "menu/report_popup/df.png");
  agent->anchorX = 0;
  agent->anchorY = 1;
  agent->x = 3;
  agent->y = resultHeight - 3;
  // The bubble takes the width the picture leaves: a picture 30 wide puts its left edge at 38 and
  // makes it 120 - 38 - 4 = 78 wide.
  const double bubbleLeft = 3 + agent->width + 5;
  const double bubbleWidth = panelWidth - bubbleLeft - 4;
  bubble = class_box::create({.width = bubbleWidth,
                              .height = 30,
                              .xPosition = bubbleLeft,
                              .yPosition = resultHeight - 4 - 30,
                              .sheetImageName = "whiteBoxSheet"},
                             inner);
  platform::Image* arrow = platform::newImage(inner, "assets/images/gui/box/white_arrow_left.png");
  arrow->anchorX = 1;
  arrow->anchorY = 0.5;
  // The arrow's right edge reaches 1 into the bubble, so no gap shows between them. Its y of 65 is
  // the middle of the bubble, which runs from 50 to 80.
  arrow->x = bubbleLeft + 1;
  arrow->y = resultHeight - 4 - 15;
  pixel_font_box::LetterBlending reveal;
  reveal.framesPerLetter = 1;
  messageText = pixel_font_box::newTextBox("font_5normal_box", inBlack(words().thanks),
                                           {.width = bubbleWidth - 6,
                                            .textAlign = Align::Left,
                                            .lineHeight = 9,
                                            .displayedLinesNum = 3,
                                            .layer = bubble->group.get(),
                                            .letterBlending = reveal});
  messageText->setPosition(bubbleWidth / 2, 15, 0.5, 0.5);
  messageText->drawText();
  messageText->start();
}

// onCancel runs for a backdrop touch or the escape key, also from the result panel, and before
// onRemoveCallback. A refused report calls remove() directly and so skips it.
void report_popup::cancel() {
  if (current == State::sending) return;
  widget::invoke(onCancel);
  remove();
}

bool report_popup::key(const platform::KeyEvent& event) {
  if (event.phase != platform::KeyPhase::Up || event.keyName != "escape") return false;
  const auto& menus = data().menus;
  // While the entry is the topmost menu, escape closes the entry alone, and its removal callback
  // brings the popup back.
  if (entry && !menus.empty() && menus.back() == entry) {
    entry->remove();
    return true;
  }
  // With another menu on top the key is reported as not handled. While a report is being sent, the
  // popup still claims the key although cancel() ignores it.
  if (menus.empty() || menus.back().get() != this) return false;
  cancel();
  return true;
}

void report_popup::remove() {
  if (!open) return;
  // Cleared first, so that a callback below which leads back into remove() returns at once.
  open = false;
  // Delisting may drop the last owner of the popup; this copy keeps the object alive until the
  // function ends.
  const std::shared_ptr<report_popup> keep = shared_from_this();
  backdrop.reset();
  reasonBoxes.clear();
  if (entry) std::exchange(entry, nullptr)->remove();
  reply = {};
  waitTimer = {};
  sendBlocker.reset();
  // Runs while the popup is still on data().menus and its panels still exist, so the callback must
  // not count on either being gone.
  widget::invoke(onRemoveCallback);
  onKeyEvent.reset();
  messageText.reset();
  bubble.reset();
  reasonText.reset();
  reasonLabel.reset();
  sendButton.reset();
  selectText.reset();
  nameText.reset();
  playerRow.reset();
  titleText.reset();
  resultPanel.reset();
  finalPanel.reset();
  choicePanel.reset();
  data().delistMenu(this);
  header = nullptr;
  // The group goes last, after the widgets that were built inside it have been released.
  if (platform::Group* own = group.get()) own->removeSelf();
  group = nullptr;
}
