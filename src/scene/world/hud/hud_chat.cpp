// The chat: the keyboard opened over the world, the typing indicator over the
// player, and the line said in the player's speech bubble and sent as "uChat".
#include "data/data.h"
#include "module/input/keyboard/keyboard.h"
#include "module/net/client.h"
#include "module/sound/music.h"
#include "scene/world/actor/actor.h"
#include "scene/world/hud/hud.h"
#include "scene/world/hud/hud_input.h"

namespace {

constexpr int maxChatCharacters = 160;

void showTyping(bool shown) {
  const actor* player = hud_input::player();
  platform::Sprite* typing =
      player != nullptr && player->overhead ? player->overhead->typingSprite.get() : nullptr;
  if (typing == nullptr) return;
  typing->isVisible = shown;
  shown ? typing->play() : typing->pause();
}

Json userId() {
  const actor* player = hud_input::player();
  return player != nullptr ? player->userId : Json();
}

void sendChat(Json fields) {
  fields["action"] = "uChat";
  fields["space"] = "user";
  fields["userId"] = userId();
  client::send(std::move(fields));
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
  data().isTyping = true;
  showTyping(true);
  const std::weak_ptr<hud> self = weak_from_this();
  keyboard::init({.maxCharacters = maxChatCharacters,
                  .textChacheId = "overWorldChat",
                  .onEnter =
                      [self](const std::string& text) {
                        showTyping(false);
                        if (text.empty()) {
                          sendChat({{"stopTyping", true}});
                        } else {
                          say(text);
                          sendChat({{"text", text}, {"chatSend", true}});
                        }
                        if (const auto own = self.lock()) own->endChat();
                      },
                  .onCancel =
                      [self](const std::string&) {
                        if (const auto own = self.lock()) own->hideTypingPreview();
                        showTyping(false);
                        sendChat({{"stopTyping", true}});
                        if (const auto own = self.lock()) own->endChat();
                      }});
  sendChat({{"typing", true}});
}

void hud::endChat() {
  data().isTyping = false;
  if (removed) return;
  fade("in");
  if (!keyListener.get().isActive()) listen();
}
