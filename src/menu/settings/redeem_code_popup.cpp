// The redeem-code popup.
#include "menu/settings/redeem_code_popup.h"

#include <array>

#include "data/data.h"
#include "data/item_records.h"
#include "menu/settings/settings_records.h"
#include "module/grantPopup.h"
#include "module/gui/widget.h"
#include "module/language_table.h"
#include "module/net/client.h"
#include "module/sound/sound_service.h"
#include "module/textbox/textboxManager.h"
#include "platform/console.h"

namespace {

// Sends a typed code to the server and walks the player through the outcome. The entry window
// fills token, confirm sends it and puts up a blocker, and then either redeemResponse or the
// timer's giveUp takes the blocker down. A success credits the currencies first and then shows the
// rewards one after another, each popup's close starting the next, until showReward runs past the
// end and closes the popup. Callbacks hold weak pointers and test open, so late answers and taps
// find nothing to do.
struct RedeemTexts {
  std::string_view language, title, confirm, noCode, wrongCode, userLocked, success;
};

// Rows are filled by position and the fields share one type, so a swapped pair of texts still
// compiles. Keep the order of RedeemTexts.
constexpr std::array<RedeemTexts, 2> table{{
    {"EN-US", "REDEEM CODE", "CONFIRM", "Please enter a redemption code.", "Invalid code.",
     "Too many attempts. User temporarily locked. Try again in 5 minutes.",
     "Sucess! Adding funds to your account."},
    {"DE", "CODE EINLÖSEN", "BESTÄTIGEN", "Bitte gib einen Code ein.", "Ungültiger Code.",
     "Zu viele Versuche. Nutzer vorübergehend gesperrt. Versuch es in 5 Minuten wieder.",
     "Erfolg! Dein Konto wird aufgeladen."},
}};

// An unknown reason gives an empty view, and redeemResponse then resets the entry without a
// message.
std::string_view reasonText(const RedeemTexts& texts, const std::string& reason) {
  if (reason == "codeMissing") return texts.noCode;
  if (reason == "wrongCode") return texts.wrongCode;
  if (reason == "userLocked") return texts.userLocked;
  return {};
}

Json field(const Json& record, std::string_view key) {
  const Json* value = json::find(record, key);
  return value != nullptr ? *value : Json();
}

// The reward's variant, else its species' sprite.
Json evoSprite(const Json& reward) {
  // A variant in the reward wins over the catalogue. Without one, evo_id is the catalogue key and
  // the species' sprite_id is taken; an id that isn't listed gives a default Json.
  if (const Json* variant = json::find(reward, "variant")) return *variant;
  const Json& catalog = data().evoCatalog;
  const Json* species = json::find(catalog, json::asString(field(reward, "evo_id")).value_or(""));
  return species != nullptr ? field(*species, "sprite_id") : Json();
}

}  // namespace

// Returns a reference to a static, so a counter can be assigned or cleared from outside. It may be
// empty, which is why credit tests it before the call.
std::function<void(const std::string& text)>& redeem_code_popup::moneyText1() {
  static std::function<void(const std::string&)> counter;
  return counter;
}

std::function<void(const std::string& text)>& redeem_code_popup::moneyText2() {
  static std::function<void(const std::string&)> counter;
  return counter;
}

std::shared_ptr<redeem_code_popup> redeem_code_popup::call(RedeemCodeOptions options) {
  // The shared_ptr has to exist before build, because build calls shared_from_this.
  std::shared_ptr<redeem_code_popup> popup(new redeem_code_popup(std::move(options)));
  popup->build();
  return popup;
}

redeem_code_popup::~redeem_code_popup() {
  remove();
}

void redeem_code_popup::build() {
  Data& d = data();
  open = true;
  language = d.playerLanguage();
  // The menus are hidden before this popup joins the list, so the call can't meet the popup itself
  // there.
  settings_records::showMenus(false);
  d.menus.push_back(shared_from_this());
  const RedeemTexts& texts = language_table::pick(table, language);
  const std::weak_ptr<redeem_code_popup> self = weak_from_this();
  // Turns a member function into a callback that runs while the popup is open. The weak pointer
  // matters: the popup owns the window and the window owns these callbacks, so a shared one would
  // keep both alive in a circle.
  const auto act = [self](void (redeem_code_popup::*action)()) {
    return [self, action] {
      if (const auto shown = self.lock(); shown && shown->open) (shown.get()->*action)();
    };
  };
  window =
      entry_window::create({.width = width,
                            .height = height - 10,
                            .title = std::string(texts.title),
                            .label = std::string(texts.title) + ":",
                            .input = input,
                            .onEntry = act(&redeem_code_popup::openKeyboard),
                            .onBackdrop = act(&redeem_code_popup::closeByPlayer),
                            .onEscape = act(&redeem_code_popup::closeByPlayer),
                            .right = {std::string(texts.confirm), "tap", act(&redeem_code_popup::confirm)}});
  // Without a connection no handler is bound, and the popup still opens.
  if (const auto& link = client::socket())
    replyHandler = link->functionList().bind("redeemResponse", [self](Json& reply) {
      if (const auto shown = self.lock(); shown && shown->open) shown->redeemResponse(reply);
    });
}

// The backdrop and Escape wait for a pending answer and for the rewards.
void redeem_code_popup::closeByPlayer() {
  // The two tests cover different stretches: the blocker stands from confirm to the answer, and
  // granting takes over from a success to the end.
  if (!isWaiting() && !granting) remove();
}

void redeem_code_popup::openKeyboard() {
  const std::weak_ptr<redeem_code_popup> self = weak_from_this();
  window->openCodeKeyboard(token.value_or(""), [self](const std::string& text) {
    if (const auto shown = self.lock(); shown && shown->open) shown->token = text;
  });
}

void redeem_code_popup::confirm() {
  if (!token)
    return textboxManager::loadText({.text = std::string(language_table::pick(table, language).noCode)});
  // The blocker is also the waiting flag, since isWaiting tests it, so it goes up before the
  // request leaves.
  blocker = class_touch_blocker::create({});
  const std::weak_ptr<redeem_code_popup> self = weak_from_this();
  waitTimer = platform::timer::performWithDelay(replyWaitMs, [self](const platform::TimerEvent&) {
    if (const auto shown = self.lock(); shown && shown->open) shown->giveUp();
  });
  client::send({{"action", "redeemCode"}, {"space", "user"}, {"code", *token}});
}

// Runs 15000 ms after confirm if no answer came. The token is kept, so confirming again sends the
// same code. The reply handler stays bound too, and a late answer is still processed while the
// popup is open.
void redeem_code_popup::giveUp() {
  platform::console::print("redeemCode: no answer, the code can be sent again");
  blocker.reset();
  window->showInput(input);
}

void redeem_code_popup::redeemResponse(const Json& reply) {
  // Both go first, whatever the answer: the player gets the popup back after a refusal, and giveUp
  // can't fire for a request already answered.
  blocker.reset();
  waitTimer.reset();
  const RedeemTexts& texts = language_table::pick(table, language);
  if (!json::getBool(reply, "success")) {
    if (const std::string_view text = reasonText(texts, json::getString(reply, "reason")); !text.empty())
      textboxManager::loadText({.text = std::string(text)});
    return window->showInput(input);
  }
  // The blocker is already gone here, so without this flag Escape or the backdrop could close the
  // popup before the rewards were shown.
  granting = true;
  const Json rewards = json::getArray(reply, "rewardList");
  // Credited before any dialog opens, so the money doesn't depend on the player clicking through
  // the reward popups.
  credit(rewards);
  sound_service::playSound("collectItem");
  const std::weak_ptr<redeem_code_popup> self = weak_from_this();
  textboxManager::loadText(
      {.text = std::string(texts.success), .callback = [self, rewards](const DialogAnswer&) {
         if (const auto shown = self.lock(); shown && shown->open) shown->showReward(rewards, 0);
       }});
}

void redeem_code_popup::credit(const Json& rewards) {
  for (const Json* reward : json::listed(rewards)) {
    const long long id = json::getInt(*reward, "id");
    // Just the two currencies are booked on the device; other rewards pass through to showReward.
    // The counter gets the balance read after the booking, not the amount: if an amount of 50
    // brings the balance to 150, it shows "150".
    if (id != item_records::dAroz && id != item_records::roduv) continue;
    item_records::add(id, json::getInt(*reward, "amount"));
    const auto& counter = id == item_records::dAroz ? moneyText1() : moneyText2();
    if (counter) counter(std::to_string(item_records::balance(id)));
  }
}

// With two rewards this runs for index 0, 1 and 2, and the last call closes the popup. An empty
// list closes it at once.
void redeem_code_popup::showReward(Json rewards, size_t index) {
  const std::vector<const Json*> list = json::listed(rewards);
  if (index >= list.size()) return remove();
  const Json& reward = *list[index];
  const std::weak_ptr<redeem_code_popup> self = weak_from_this();
  // The callback carries its own copy of rewards, because the pointers in list refer to this
  // call's parameter and end with it.
  auto next = [self, rewards, index] {
    if (const auto shown = self.lock(); shown && shown->open) shown->showReward(rewards, index + 1);
  };
  if (json::getString(reward, "type") == "evo") {
    grantPopup::create({.theType = "mon",
                        .evoId = field(reward, "evo_id"),
                        .spriteId = evoSprite(reward),
                        .text = "get",
                        .onClose = std::move(next)});
    return;
  }
  grantPopup::create({.itemId = field(reward, "id"),
                      .quantity = field(reward, "amount"),
                      .text = "get",
                      .onClose = std::move(next)});
}

void redeem_code_popup::remove() {
  if (!open) return;
  // Cleared first, so a nested call from onEnd returns at once. The extra shared_ptr keeps the
  // object alive when delistMenu drops the list's reference, as members are still used after it.
  open = false;
  const std::shared_ptr<redeem_code_popup> keep = shared_from_this();
  window.reset();
  widget::invoke(onEnd);
  data().delistMenu(this);
  replyHandler.reset();
  waitTimer.reset();
  blocker.reset();
  settings_records::showMenus(true);
}
