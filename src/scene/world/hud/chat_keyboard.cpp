#include "scene/world/hud/chat_keyboard.h"

#include <memory>

#include "data/data.h"
#include "module/input/keyboard/keyboard.h"
#include "module/net/client.h"
#include "scene/world/actor/actor.h"
#include "scene/world/actor/actor_registry.h"

namespace chat_keyboard {

namespace {

void sendWith(const Options& options, Json fields) {
  fields.update(options.fields);
  send(std::move(fields));
}

void close(const Options& options) {
  data().isTyping = false;
  if (options.onClosed) options.onClosed();
}

void typing(const Options& options, bool shown) {
  if (options.showTyping) options.showTyping(shown);
}

}  // namespace

void send(Json fields) {
  const actor* player = actor_registry::player();
  fields["action"] = "uChat";
  fields["space"] = "user";
  fields["userId"] = player != nullptr ? player->userId : Json();
  client::send(std::move(fields));
}

void open(Options options) {
  data().isTyping = true;
  typing(options, true);
  const auto shared = std::make_shared<Options>(std::move(options));
  keyboard::init({.maxCharacters = maxCharacters,
                  .textChacheId = "overWorldChat",
                  .onEnter =
                      [shared](const std::string& text) {
                        typing(*shared, false);
                        if (text.empty()) {
                          sendWith(*shared, {{"stopTyping", true}});
                        } else {
                          if (shared->say) shared->say(text);
                          sendWith(*shared, {{"text", text}, {"chatSend", true}});
                        }
                        close(*shared);
                      },
                  .onCancel =
                      [shared](const std::string&) {
                        if (shared->onCancel) shared->onCancel();
                        typing(*shared, false);
                        sendWith(*shared, {{"stopTyping", true}});
                        close(*shared);
                      }});
  sendWith(*shared, {{"typing", true}});
}

}  // namespace chat_keyboard
