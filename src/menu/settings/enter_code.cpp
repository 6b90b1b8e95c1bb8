// The code window of account securing.
#include "menu/settings/enter_code.h"

#include "data/data.h"
#include "menu/settings/secure_account.h"
#include "menu/settings/settings_records.h"
#include "module/gui/widget.h"
#include "module/net/client.h"
#include "module/textbox/textboxManager.h"
#include "platform/utf8.h"

namespace {

// Weak on purpose: it lets current() find the window without keeping it alive, and gives null once
// the object is gone.
std::weak_ptr<enter_code>& instance() {
  static std::weak_ptr<enter_code> open;
  return open;
}

void show(std::string_view text) {
  textboxManager::loadText({.text = std::string(text)});
}

}  // namespace

std::shared_ptr<enter_code> enter_code::current() {
  return instance().lock();
}

// At most one code window stays open: an earlier one is removed first, which also runs its
// whenDone before the new window is built. The local pointer ends here, so the shared pointer that
// build() gives to the menu list is what is passed on.
void enter_code::init(EnterCodeOptions options) {
  if (const auto shown = current()) shown->remove();
  std::shared_ptr<enter_code> made(new enter_code(std::move(options)));
  made->build();
}

enter_code::~enter_code() {
  remove();
}

void enter_code::build() {
  Data& d = data();
  open = true;
  d.menus.push_back(shared_from_this());
  instance() = shared_from_this();
  const SecuringTexts& texts = securingTexts(d.playerLanguage());
  const std::weak_ptr<enter_code> self = weak_from_this();
  // Turns a member function into a callback for the entry window. Each one holds a weak pointer
  // and checks `open`, so a late tap on a closed window does nothing.
  const auto act = [self](void (enter_code::*action)()) {
    return [self, action] {
      if (const auto shown = self.lock(); shown && shown->open) (shown.get()->*action)();
    };
  };
  window = entry_window::create(
      {.title = std::string(texts.codeTitle),
       .label = std::string(texts.codeLabel),
       .onEntry = act(&enter_code::openKeyboard),
       .onEscape = act(&enter_code::remove),
       .left = EntryButton{std::string(texts.cancel), "tap3", act(&enter_code::remove)},
       .right = {std::string(texts.confirm), "tap", act(&enter_code::completeRegister)}});
  show(texts.codeSent);
  // Without a socket the window still opens, only no reply handler is bound.
  if (const auto& link = client::socket())
    replyHandler = link->functionList().bind("registerCompleteEmail", [self](Json& reply) {
      if (const auto shown = self.lock(); shown && shown->open) shown->registerComplete(reply);
    });
}

void enter_code::openKeyboard() {
  const std::weak_ptr<enter_code> self = weak_from_this();
  // The current token is handed in, so reopening the keyboard continues from the code typed so
  // far.
  window->openCodeKeyboard(token, [self](const std::string& text) {
    if (const auto shown = self.lock(); shown && shown->open) shown->token = text;
  });
}

// Checks only the length here; whether the code is right is decided by the reply, so the window
// stays open after sending. A code of five characters is refused without a request.
void enter_code::completeRegister() {
  const SecuringTexts& texts = securingTexts(data().playerLanguage());
  if (platform::utf8::len(token) != codeLength) return show(texts.codeInvalid);
  client::send({{"action", "registerCompleteEmail"}, {"space", "user"}, {"token", token}});
}

void enter_code::registerComplete(const Json& reply) {
  const SecuringTexts& texts = securingTexts(data().playerLanguage());
  const Json* result = json::find(reply, "result_msg");
  const std::string message = result != nullptr ? json::asString(*result).value_or("") : "";
  // A missing or non-text result_msg ends up empty and is treated like a wrong code: the window
  // stays open for another try. An expired code closes it instead, as retyping would not help.
  if (message.empty() || message == "token_wrong") return show(texts.codeInvalid);
  if (message == "token_expired") {
    show(texts.codeExpired);
    return remove();
  }
  const std::weak_ptr<enter_code> self = weak_from_this();
  textboxManager::loadText({.text = std::string(texts.secured), .callback = [self](const DialogAnswer&) {
                              if (const auto shown = self.lock(); shown && shown->open) shown->secured();
                            }});
}

// Runs once the player has answered the success box. The account data is updated before
// afterSecuring, so that callback already sees it, and whenDone follows last through remove().
void enter_code::secured() {
  Data& d = data();
  if (!d.playerData.is_object()) d.playerData = Json::object();
  d.playerData["accountSecured"] = true;
  settings_records::preferences()["email"] = email;
  const auto after = afterSecuring;
  widget::invoke(after);
  remove();
}

void enter_code::remove() {
  if (!open) return;
  // Set before whenDone runs, so a nested remove() from that callback ends at the check above. The
  // window is already released by then.
  open = false;
  const std::shared_ptr<enter_code> keep = shared_from_this();
  window.reset();
  widget::invoke(whenDone);
  data().delistMenu(this);
  replyHandler.reset();
  token.clear();
}
