// The chat: the keyboard opened over the world, the typing indicator over the
// player, and the line said in the player's speech bubble and sent as "uChat".
#include "data/data.h"
#include "module/sound/music.h"
#include "scene/world/actor/actor.h"
#include "scene/world/hud/chat_keyboard.h"
#include "scene/world/hud/hud.h"
#include "scene/world/hud/hud_input.h"

namespace {

void showTyping(bool shown) {
  const actor* player = hud_input::player();
  platform::Sprite* typing =
      player != nullptr && player->overhead ? player->overhead->typingSprite.get() : nullptr;
  if (typing == nullptr) return;
  typing->isVisible = shown;
  shown ? typing->play() : typing->pause();
}

void say(const std::string& text) {
  actor* player = hud_input::player();
  if (player == nullptr) return;
  music::playSound("chat", {.actor = player});
  player->talk({.text = text, .tapStop = true, .literal = true});
}

}  // namespace

void hud::callChatKeyboard() {
  keyListener.reset();  // keyEventActive stays: the keyboard gives the keys back
  const std::weak_ptr<hud> self = weak_from_this();
  chat_keyboard::open({.showTyping = showTyping,
                       .say = say,
                       .onCancel =
                           [self] {
                             if (const auto own = self.lock()) own->hideTypingPreview();
                           },
                       .onClosed =
                           [self] {
                             if (const auto own = self.lock()) own->endChat();
                           }});
}

void hud::endChat() {
  data().isTyping = false;
  if (removed) return;
  fade("in");
  if (!keyListener.get().isActive()) listen();
}
