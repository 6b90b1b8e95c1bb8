// The trade's chat: the chat button and the "c" key open the shared chat
// keyboard, the player's lines show in the left bubble and the partner's in
// the right, and a typing indicator over each side shows who is typing.
#include "data/data.h"
#include "menu/trade/trade.h"
#include "menu/trade/trade_final_popup.h"
#include "module/sound/music.h"
#include "module/textbox/textboxClass.h"
#include "scene/world/actor/actor.h"
#include "scene/world/actor/actor_overhead.h"
#include "scene/world/actor/actor_registry.h"
#include "scene/world/hud/chat_keyboard.h"

namespace {

using trade_offers::Side;

constexpr double chatSide = 25;
constexpr double chatAlpha = 0.7;
constexpr double bubbleMargin = 10;
constexpr double bubbleSide = 159;
constexpr double typingAbovePanels = 7;

// A null sprite is skipped, so callers can pass a handle's content unchecked. The animation is
// paused while the sprite is hidden and goes on when it shows again.
void showSprite(platform::Sprite* sprite, bool shown) {
  if (sprite == nullptr) return;
  sprite->isVisible = shown;
  shown ? sprite->play() : sprite->pause();
}

// Anchored at the bottom centre, so the point set by placeTyping is where the indicator stands,
// not its corner. It starts hidden; only the keyboard's showTyping shows the left one.
platform::Sprite* typingSprite(platform::Group& layer) {
  platform::Sprite* sprite =
      platform::newSprite(&layer, actor_overhead::typingSheet(), {actor_overhead::typingAnimationSequence()});
  sprite->anchorX = 0.5;
  sprite->anchorY = 1;
  sprite->isVisible = false;
  return sprite;
}

}  // namespace

// Buttons, bubbles and indicators share one layer directly in the full-screen group, so that
// showFinalPopup can lift the whole chat over the confirmation with one call. placeTyping comes
// last because it needs both sprites.
void trade::buildChat() {
  platform::Group* layer = platform::newGroup(group.get());
  chatGroup = layer;
  chatButton = class_button::create({.width = chatSide,
                                     .height = chatSide,
                                     .xPosition = 3,
                                     .yPosition = 32,
                                     .alpha = chatAlpha,
                                     .imageBackPath = "module/hud/images/chat_icon",
                                     .border = platform::Size{30, 20},
                                     .onTouch = [this](const platform::TouchEvent&) { callChatKeyboard(); }},
                                    layer);
  for (auto [bubble, direction] : {std::pair{&chatBubbleLeft, "LEFT"}, std::pair{&chatBubbleRight, "RIGHT"}})
    *bubble = textboxClass::create(
        {.anchorX = 0, .anchorY = 1, .alpha = 0, .inTradeMenu = true, .direction = direction}, layer);
  typingSpriteLeft = typingSprite(*layer);
  partnerTyping = typingSprite(*layer);
  placeTyping();
}

void trade::placeTyping() {
  for (const Side side : {Side::own, Side::partner}) {
    platform::Sprite* sprite = (side == Side::own ? typingSpriteLeft : partnerTyping).get();
    if (sprite == nullptr || panel(side) == nullptr) continue;
    // The chat layer is not inside the 196 x 94 box, so the box's own position is added by hand.
    // With yPosition 20 the indicator's foot stands at y 13.
    platform::Point at{xPosition + panel(side)->xPosition + trade_panel::width / 2,
                       yPosition - typingAbovePanels};
    // The popup gives its point in the coordinates of the same full-screen group, so it replaces
    // the panel position without conversion.
    if (showFinalPopupGroup) at = showFinalPopupGroup->typingAt(side);
    sprite->x = at.x;
    sprite->y = at.y;
  }
}

void trade::callChatKeyboard() {
  if (!built || !isOpen()) return;
  onKeyEvent.reset();  // Escape and "c" wait for the keyboard
  // The keyboard's callbacks hold the screen weakly: if the screen has gone meanwhile, they find
  // nothing to act on instead of a dead object.
  const std::weak_ptr<trade> self = weak_from_this();
  chat_keyboard::open({.fields = {{"trade", true}},
                       .showTyping =
                           [self](bool shown) {
                             if (const auto screen = self.lock())
                               showSprite(screen->typingSpriteLeft.get(), shown);
                           },
                       .say =
                           [self](const std::string& line) {
                             if (actor* player = actor_registry::player())
                               music::playSound("chat", {.actor = player});
                             if (const auto screen = self.lock()) screen->callChatBubble("left", line);
                           },
                       .onClosed =
                           [self] {
                             // A closed screen may still be owned by someone, so lock alone is not
                             // enough; without isOpen it would start taking keys again.
                             if (const auto screen = self.lock(); screen && screen->isOpen())
                               screen->listen();
                           }});
}

// A side other than "left" or "right" finds no bubble and the line is dropped, as it is before
// buildChat and after removeChat.
void trade::callChatBubble(std::string_view side, const std::string& text) {
  const bool left = side == "left";
  textboxClass* bubble = left ? chatBubbleLeft.get() : side == "right" ? chatBubbleRight.get() : nullptr;
  if (bubble == nullptr || !isOpen()) return;
  bubble->loadText({.text = text,
                    .tapStop = true,
                    .autoAdvance = true,
                    .direction = left ? "LEFT" : "RIGHT",
                    .literal = true});
  const Data& d = data();
  if (platform::Group* shown = bubble->group.get()) {
    // On a display 240 wide the right bubble starts at 240 - 159 - 10 = 71, which leaves the same
    // margin of 10 as on the left.
    shown->x = left ? bubbleMargin : d.displayWidth - bubbleSide - bubbleMargin;
    shown->y = d.displayHeight / 2;
  }
}

// The owning objects go before the layer they were built in. The typing sprites have no owner here
// and leave with the layer.
void trade::removeChat() {
  chatButton.reset();
  chatBubbleLeft.reset();
  chatBubbleRight.reset();
  if (platform::Group* layer = chatGroup.get()) layer->removeSelf();
  chatGroup = nullptr;
}
