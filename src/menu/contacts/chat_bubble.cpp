/*
 * Lays out one chat message as a box with the time above the text and a tail at a lower corner.
 * heightFor measures with the same fonts and messageOptions that build draws with, and build takes
 * its box height from it, so the measured and the drawn height agree. isOwn decides the side: the
 * offset, the box corners and the tail all follow from it.
 */
#include "menu/contacts/chat_bubble.h"

#include <algorithm>
#include <utility>

#include "menu/contacts/user_box.h"
#include "module/pixelFont/pixel_font_box.h"
#include "module/pixelFont/text_measure.h"
#include "scene/world/script/script_fields.h"

using pixel_font_box::Align;

namespace {

constexpr double textTop = 7;
constexpr double textLeft = 3;
constexpr const char* timeFont = "font_4normal";
constexpr const char* messageFont = "font_5normal_box";

pixel_font_box::TextBoxOptions messageOptions(double bubbleWidth) {
  // For a width of 100 the text wraps at 82 inside a box 86 wide: 3 free on the left and 1 on the
  // right.
  return {.width = bubbleWidth - 18,
          .textAlign = Align::Left,
          .wordSpacing = 3,
          .lineHeight = 8,
          .literal = true};
}

std::string messageContent(const Json& message) {
  return json::getString(message, "message_content");
}

}  // namespace

std::string inGrey(std::string_view text) {
  return "<span color={0.5,0.5,0.5}>" + std::string(text) + "</span>";
}

std::string messageTime(const Json& message) {
  const std::string date = json::getString(message, "date");
  // The date and the separator fill positions 0 to 10, so the five characters from 11 are the time
  // and 16 is the shortest length that holds them.
  return date.size() >= 16 ? date.substr(11, 5) : "";
}

std::unique_ptr<chat_bubble> chat_bubble::create(ChatBubbleOptions options, platform::Group& parent) {
  std::unique_ptr<chat_bubble> made(new chat_bubble(std::move(options)));
  made->build(parent);
  return made;
}

chat_bubble::~chat_bubble() {
  remove();
}

double chat_bubble::heightFor(const Json& message, double width) {
  const double timeHeight = pixel_font_box::textHeight(timeFont, inGrey(messageTime(message)));
  const double textHeight =
      pixel_font_box::textHeight(messageFont, messageContent(message), messageOptions(width));
  // A text 16 high gives 7 + 16 + 1 = 24; the time decides the height only when the message text
  // is too short to reach below it.
  return std::max(timeHeight + 1, textTop + textHeight + 1);
}

bool chat_bubble::isOwn() const {
  return sameUser(script_fields::fieldOf(message, "sender_id"), ownUserId());
}

void chat_bubble::build(platform::Group& parent) {
  platform::Group* own = platform::newGroup(&parent);
  group = own;
  // The box is 14 narrower than the width given. At width 100 an own bubble spans 9 to 95 and
  // another player's 5 to 91, which leaves 5 on the outer side for the tail.
  own->x = x + (isOwn() ? 9 : 5);
  own->y = y;
  const double boxWidth = width - 14;
  timeText = pixel_font_box::newTextBox(timeFont, inGrey(messageTime(message)),
                                        {.textAlign = Align::Left, .layer = own});
  pixel_font_box::TextBoxOptions textOptions = messageOptions(width);
  textOptions.layer = own;
  messageText = pixel_font_box::newTextBox(messageFont, messageContent(message), textOptions);
  const double boxHeight = heightFor(message, width);
  back = class_box::create({.width = boxWidth,
                            .height = boxHeight,
                            .sheetImageName = "whiteBoxSheet",
                            .botLeftCorner = !isOwn(),
                            .botRightCorner = isOwn()},
                           own);
  // The box is made after the texts, so it has to be moved behind them or it would cover them.
  back->group->toBack();
  timeText->setPosition(1, 1, 0, 0);
  timeText->drawText();
  messageText->setPosition(textLeft, textTop, 0, 0);
  messageText->drawText();
  tail = platform::newImage(own, isOwn() ? tailRight : tailLeft, isOwn() ? boxWidth : 0, boxHeight);
  // The anchor makes the tail grow outwards from the box: rightwards from its right edge, or
  // leftwards from 0.
  tail->anchorX = isOwn() ? 0 : 1;
  tail->anchorY = 1;
}

double chat_bubble::height() const {
  return back ? back->height : 0;
}

void chat_bubble::remove() {
  timeText.reset();
  messageText.reset();
  back.reset();
  // A plain pointer to an image inside group, so it is cleared along with the group.
  tail = nullptr;
  if (platform::Group* own = group.get()) own->removeSelf();
  group = nullptr;
}
