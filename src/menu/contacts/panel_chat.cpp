/*
 * Shows the messages shared with one selected player, either as a scrolling conversation or as a
 * card for a request that is not yet a contact. setSelection asks the server for the messages, and
 * the reply goes to showMessages, which clears the last load and picks one of the two forms. A
 * pushed message that concerns the selected player runs the same path again, so new text appears
 * through a full reload. Both forms read selectedData, and the bubbles are built later by index
 * from messages and places, so those two lists must stay in step.
 */
#include "menu/contacts/panel_chat.h"

#include <algorithm>
#include <utility>

#include "data/data.h"
#include "menu/id/id.h"
#include "module/gui/widget.h"
#include "module/input/keyboard/keyboard.h"
#include "module/net/client.h"
#include "module/pixelFont/pixel_font_box.h"
#include "module/text_color.h"
#include "platform/console.h"
#include "scene/world/script/script_fields.h"

using pixel_font_box::Align;
using script_fields::fieldOf;

namespace {

constexpr double headerTop = 5;
constexpr double areaTop = 32;
// Taken off the panel's height to get the area's height. At the default 170 the area is 118 high
// and ends at 32 + 118 = 150, which leaves the typing bubble its strip from 152 to 164.
constexpr double areaShorter = 52;
constexpr double firstBubbleTop = 9;
constexpr double bubbleGap = 1;
constexpr double newDayGap = 8;
// Equal to newDayGap, so a day label starts just bubbleGap below the bubble before it. A larger
// value alone would push the label into that bubble.
constexpr double labelAbove = 8;
constexpr double requestButtonWidth = 86;
constexpr double requestButtonHeight = 21;

// Decides which form showMessages draws: a player absent from the stored contact_list gets the
// request card, even if messages exist.
bool isContact(const Json& userId) {
  const Json misc = json::getObject(data().playerData, "misc");
  for (const Json& contact : json::asList(fieldOf(misc, "contact_list")))
    if (sameUser(contact, userId)) return true;
  return false;
}

// Whether every message of a reply is between the player and that player: a
// reply naming another writer answers a selection made before.
bool between(const std::vector<Json>& messages, const Json& userId) {
  const Json own = ownUserId();
  if (own.is_null()) return true;  // nothing to tell them apart by
  // all_of is true for an empty list, so a reply without messages passes and can still lead to a
  // request card.
  return std::all_of(messages.begin(), messages.end(), [&](const Json& message) {
    const Json sender = fieldOf(message, "sender_id");
    return sameUser(sender, own) || sameUser(sender, userId);
  });
}

}  // namespace

std::string dayLabel(std::string_view date, std::string_view language) {
  // substr throws when its start lies past the end, so a shorter text has to leave before the
  // parts are cut out.
  if (date.size() < 10) return "";
  // The parts are cut by position, whatever the separators are: "2024-03-09" becomes 03/09/2024
  // for EN-US, 09/03/2024 for FR, 09-03-2024 for NL and 09.03.2024 for a language not named below.
  const std::string year(date.substr(0, 4)), month(date.substr(5, 2)), day(date.substr(8, 2));
  if (language == "EN-US") return month + "/" + day + "/" + year;
  for (const std::string_view slashed : {"ES", "FR", "IT", "PT-PT", "PT-BR"})
    if (language == slashed) return day + "/" + month + "/" + year;
  if (language == "NL") return day + "-" + month + "-" + year;
  return day + "." + month + "." + year;
}

// The panel is on the heap before build runs, so the `this` that its handlers capture stays valid
// when the returned pointer is moved.
std::unique_ptr<panel_chat> panel_chat::init(PanelChatOptions options, platform::Group& parent) {
  std::unique_ptr<panel_chat> made(new panel_chat(std::move(options)));
  made->build(parent);
  return made;
}

panel_chat::~panel_chat() {
  remove();
}

void panel_chat::build(platform::Group& parent) {
  platform::Group* own = platform::newGroup(&parent);
  group = own;
  back = class_box::create(
      {.width = width, .height = height, .sheetImageName = "blueBoxSheet", .touchBlocker = true}, own);
  setPosition(x, y, anchorX, anchorY);
  // Bound once for the panel's life, and only if a link exists now; the token in messagePush is
  // given up in remove().
  if (const auto& link = client::socket())
    messagePush =
        link->functionList().bind("sendContactMessage", [this](Json& push) { onMessagePush(push); });
}

void panel_chat::setPosition(double newX, double newY, double newAnchorX, double newAnchorY) {
  x = newX;
  y = newY;
  anchorX = newAnchorX;
  anchorY = newAnchorY;
  if (platform::Group* own = group.get()) {
    // The anchor is the share of the panel's size that lies before the point: x = 100 with anchorX
    // 0.5 and width 120 puts the left edge at 40.
    own->x = x - anchorX * width;
    own->y = y - anchorY * height;
  }
}

void panel_chat::setSelection(std::optional<Json> record) {
  if (record) {
    // askIdData merges its reply into selectedData by reference, so a reply still due would write
    // the former player's fields into the new record. A reload without a record keeps both the
    // player and the pending card.
    idReply = {};  // a card asked for the player selected before
    selectedData = std::move(*record);
  }
  const auto& link = client::socket();
  if (!link) return platform::console::print("getUserMessages: no game link");
  // Bound before the send so the reply finds its handler. Each call replaces the token of the one
  // before, and since the handler is known only by the action's name, showMessages still has to
  // check whom a reply belongs to.
  messagesReply = link->functionList().bind("getUserMessages", [this](Json& reply) { showMessages(reply); });
  link->send(
      {{"action", "getUserMessages"}, {"space", "user"}, {"contact_id", fieldOf(selectedData, "user_id")}});
}

void panel_chat::onMessagePush(const Json& push) {
  // Until a player is selected there is no conversation to reload.
  if (!selectedData.is_object()) return;
  const Json userId = fieldOf(selectedData, "user_id");
  // Either side may be the selected player, so this covers messages they wrote as well as those
  // sent to them. The keyboard handler only sends and draws nothing, which leaves the drawing of
  // new text to this reload.
  if (sameUser(fieldOf(push, "sender_id"), userId) || sameUser(fieldOf(push, "receiver_id"), userId))
    setSelection();
}

void panel_chat::showMessages(const Json& reply) {
  if (!group) return;
  const Json* list = json::find(reply, "userMessages");
  // A missing or malformed list counts as an empty conversation.
  std::vector<Json> loaded = list != nullptr && list->is_array() ? json::asList(*list) : std::vector<Json>{};
  const Json userId = fieldOf(selectedData, "user_id");
  // Checked before anything is cleared, so a rejected reply leaves the drawn conversation and its
  // messages as they are.
  if (!between(loaded, userId))
    return platform::console::print("getUserMessages: a reply for another player");
  // The old bubbles go before messages is replaced, because makeBubble looks its message up by
  // index.
  clearLoad();
  messages = std::move(loaded);
  if (isContact(userId))
    drawConversation();
  else
    drawRequestCard();
}

// Takes down whichever form was drawn; resetting members of the other one does nothing. Parts go
// before the box or area that holds them, and requestAvatar's raw pointers are cleared before the
// box whose group they stand in. The selection and messages are left alone.
void panel_chat::clearLoad() {
  dayLabels.clear();
  bubbles.clear();
  places.clear();
  if (::scrollView* area = messageArea.get()) area->window().removeSelf();
  messageArea = nullptr;
  typingBubble.reset();
  typingTail = nullptr;
  userBox.reset();
  requestButtons.clear();
  requestName.reset();
  requestAvatar.window = nullptr;
  requestAvatar.figure = nullptr;
  requestAvatarBox.reset();
  requestTitle.reset();
  requestTitleBar.reset();
  requestCard.reset();
}

void panel_chat::drawConversation() {
  platform::Group* own = group.get();
  // An earlier request card hid the back, and clearLoad does not bring it back.
  back->setVisibility(1, true);
  // preventTouch makes this header open the id card and register under the id plus "_2", so it
  // does not displace the list's row for the same player among the online rows.
  userBox = user_box::create({.x = 4,
                              .y = headerTop,
                              .width = width - 8,
                              .height = 24,
                              .contactsData = selectedData,
                              .userId = fieldOf(selectedData, "user_id"),
                              .preventTouch = true,
                              .extraButtons = true,
                              .lastSeen = true},
                             *own);
  ::scrollView& area = ::scrollView::create({.left = 0,
                                             .top = areaTop,
                                             .width = width,
                                             .height = height - areaShorter,
                                             .hideBackground = true,
                                             .horizontalScrollDisabled = true},
                                            own);
  messageArea = &area;
  // Has to come before bubbles.show, since makeBubble reads the places noted here.
  std::vector<RowSpan> spans = placeMessages();
  const double contentBottom = spans.empty() ? 0 : spans.back().bottom();
  // The area measures its content a moment later and then goes back to
  // where it stood: it stands at the end before that, and the bubbles
  // there are built first.
  area.getView().y = std::min(0.0, area.window().height - contentBottom);
  bubbles.show(area, std::move(spans), 0, width,
               [this](size_t index, platform::Group& layer) { return makeBubble(index, layer); });
  makeTypingBubble();
}

// Appends to places, so clearLoad must have emptied it. With bubbles 20 high, the first stands at
// 9 to 29 with its label at 1, the second on the same day at 30 to 50, and a third on a new day at
// 59 with its label at 51. A span starts at the label when there is one, so the label is built
// along with its bubble.
std::vector<RowSpan> panel_chat::placeMessages() {
  std::vector<RowSpan> spans;
  std::string lastDay;
  double bottom = 0;
  for (const Json& message : messages) {
    const std::string date = json::getString(message, "date").substr(0, 10);
    const bool first = spans.empty();
    // The first message is tested on its own because one without a date would equal the empty
    // lastDay and pass for the same day.
    const bool newDay = first || date != lastDay;
    if (newDay) lastDay = date;
    const double top = first ? firstBubbleTop : bottom + bubbleGap + (newDay ? newDayGap : 0);
    // Measured for the same width that makeBubble passes on; a different one would make the
    // bubbles overlap or drift apart.
    bottom = top + chat_bubble::heightFor(message, width);
    const double spanTop = newDay ? top - labelAbove : top;
    spans.push_back({spanTop, bottom - spanTop});
    places.push_back({top, newDay});
  }
  return spans;
}

// Called by the lazy rows when a bubble is needed, possibly long after placeMessages ran, so it
// relies on messages and places not having changed since.
std::unique_ptr<chat_bubble> panel_chat::makeBubble(size_t index, platform::Group& layer) {
  const Json& message = messages[index];
  const double top = places[index].top;
  if (places[index].newDay) {
    auto label = pixel_font_box::newTextBox(
        "font_4normal", inGrey(dayLabel(json::getString(message, "date"), data().playerLanguage())),
        {.layer = &layer});
    label->setPosition(width / 2, top - labelAbove, 0.5, 0);
    label->drawText();
    // The returned bubble does not own its label, so the map keeps it until the next clearLoad.
    dayLabels[index] = std::move(label);
  }
  return chat_bubble::create({.contactsData = selectedData, .message = message, .y = top, .width = width},
                             layer);
}

void panel_chat::makeTypingBubble() {
  platform::Group* own = group.get();
  typingBubble = class_box::create({.width = 28,
                                    .height = 12,
                                    .xPosition = width - 10,
                                    .yPosition = height - 6,
                                    .anchorX = 1,
                                    .anchorY = 1,
                                    .sheetImageName = "whiteBoxSheet",
                                    .botRightCorner = true,
                                    .titleText = inBlack(". . ."),
                                    .onTouchEnd = [this] { openKeyboard(); },
                                    .blockTouchBehind = true},
                                   own);
  typingTail = platform::newImage(own, chat_bubble::tailRight, width - 10, height - 6);
  // The bubble's right edge and the tail's left edge share x = width - 10, and both stand on
  // height - 6, so the two join.
  typingTail->anchorX = 0;
  typingTail->anchorY = 1;
}

void panel_chat::openKeyboard() {
  preventEsc = true;
  // Copied into the handler so that the text goes to the player for whom the keyboard was opened,
  // even if another is selected meanwhile.
  const Json receiver = fieldOf(selectedData, "user_id");
  keyboard::init({.maxCharacters = 300,
                  .textChacheId = "contactsChatText",
                  .onEnter =
                      [receiver](const std::string& text) {
                        if (text.empty()) return;
                        client::send({{"action", "sendContactMessage"},
                                      {"space", "user"},
                                      {"message", text},
                                      {"receiver_id", receiver}});
                      },
                  .onRemove =
                      [panel = platform::Handle<platform::Group>(group), this] {
                        // The handle is empty once the panel's group has been removed, so a
                        // keyboard that closes after the panel does not touch `this`.
                        if (panel) preventEsc = false;
                      }});
}

void panel_chat::drawRequestCard() {
  platform::Group* own = group.get();
  // The card brings its own back, and the panel's would otherwise show around it.
  back->setVisibility(0, false);
  // An empty conversation tells no direction: the request counts as the other player's.
  const bool sent = !messages.empty() && sameUser(fieldOf(messages.front(), "sender_id"), ownUserId());
  // The height follows the buttons: CANCEL alone ends at 60 + 21 = 81, while ACCEPT below REJECT
  // ends at 83 + 21 = 104, each with a small margin under it.
  const double cardHeight = sent ? 86 : 110;
  requestCard = class_box::create({.width = width,
                                   .height = cardHeight,
                                   .sheetImageName = "blueBoxSheet",
                                   .contentBoundaries = {.up = 3, .right = 3, .down = 3, .left = 3},
                                   .touchBlocker = true},
                                  own);
  platform::Group* card = requestCard->group.get();
  requestTitle =
      pixel_font_box::newTextBox("font_5normal_outlined", sent ? "INVITATION SENT" : "Friend request",
                                 {.displayedLinesNum = 1, .layer = card});
  requestTitleBar = class_box::create(
      {.width = width - 6, .height = 16, .xPosition = 3, .yPosition = 3, .sheetImageName = "whiteBoxSheet"},
      card);
  // The bar was added to the card after the title and would cover it.
  requestTitle->getGroup()->toFront();
  requestTitle->setPosition(width / 2, 11, 0.5, 0.5);
  requestTitle->drawText();
  requestAvatarBox = class_box::create({.width = 24,
                                        .height = 24,
                                        .xPosition = width / 2,
                                        .yPosition = 21,
                                        .anchorX = 0.5,
                                        .sheetImageName = "whiteBoxSheet",
                                        .onEnded = [this](const platform::TouchEvent&) { openIdCard(); },
                                        .outsideBounds = true,
                                        .blockTouchBehind = true},
                                       card);
  // The picture is 22 wide inside a box of 24, which leaves an edge of 1 on each side.
  requestAvatar.make(*requestAvatarBox->group, {.x = 1, .y = 1, .width = 22, .height = 22}, selectedData);
  requestName =
      pixel_font_box::newTextBox("font_7normal_outlined", json::getString(selectedData, "user_name"),
                                 {.displayedLinesNum = 1, .layer = card, .literal = true});
  requestName->setPosition(width / 2, 46, 0.5, 0);
  requestName->drawText();
  // Cancelling and rejecting are the same request to the server; only the caption differs.
  makeRequestButton(sent ? "CANCEL" : "REJECT", "del_14x14", "removeContact", 60);
  if (!sent) makeRequestButton("ACCEPT", "accept_14x14", "acceptContactInvitation", 83);
}

// Needs requestCard to exist. The touch only sends the action, and the card stays until the next
// load replaces it.
void panel_chat::makeRequestButton(const std::string& title, const std::string& icon,
                                   const std::string& action, double top) {
  const Json friendId = fieldOf(selectedData, "user_id");
  requestButtons.push_back(class_button::create(
      {.width = requestButtonWidth,
       .height = requestButtonHeight,
       .xPosition = width / 2,
       .yPosition = top,
       .anchorX = 0.5,
       .imageBackPath = "assets/images/gui/button/green_86x21",
       .imageIconPath = "assets/images/gui/icon/button/" + icon,
       .titleText = title,
       .touchSound = "tap3",
       .onTouch =
           [action, friendId](const platform::TouchEvent&) {
             client::send({{"action", action}, {"space", "user"}, {"friend_id", friendId}});
           }},
      requestCard->group.get()));
}

// The id card opens only after the reply has been merged into selectedData, so it shows the
// completed record. Assigning idReply gives up a request still waiting from an earlier touch.
void panel_chat::openIdCard() {
  preventEsc = true;
  idReply = askIdData(fieldOf(selectedData, "user_id"), selectedData, [this] {
    id::init({.contactData = selectedData, .onRemoveCallback = [panel = group, this] {
                if (panel) preventEsc = false;
              }});
  });
}

void panel_chat::remove() {
  // The destructor calls this again after an explicit remove(), and the second call ends here.
  if (!group) return;
  // The tokens go first so that no reply or push can reach a panel that is partly taken down.
  messagesReply = {};
  messagePush = {};
  idReply = {};
  clearLoad();
  back.reset();
  if (platform::Group* own = group.get()) own->removeSelf();
  group = nullptr;
}
