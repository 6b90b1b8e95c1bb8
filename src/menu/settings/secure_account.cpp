// The e-mail window of account securing.
#include "menu/settings/secure_account.h"

#include <array>

#include "data/data.h"
#include "menu/register/register_screen.h"
#include "menu/settings/enter_code.h"
#include "menu/settings/settings_records.h"
#include "module/gui/widget.h"
#include "module/net/client.h"
#include "module/textbox/textboxManager.h"
#include "platform/utf8.h"

namespace {

// Takes an e-mail address, asks the server to register it and hands over to the code window. Typed
// text reaches email through typed, and confirmSecuring checks it, sends it and makes this window
// transparent instead of closing it. The code window's whenDone then calls remove, so both steps
// end together and the opener's whenDone runs once. A static weak pointer keeps track of the
// current window, so that a new init can close the old one.
constexpr std::string_view codeSentText =
    "We have sent you an email with a VERIFICATION CODE./nCheck your SPAM folder if you can't find the email "
    "with "
    "your code.";

// Kept apart from the table so that the EN-GB row can reuse its texts. The fields are filled by
// position, in the order of SecuringTexts.
constexpr SecuringTexts english{"EN-US",
                                "SECURE YOUR ACCOUNT",
                                "YOUR E-MAIL:",
                                "CANCEL",
                                "Please enter your email address.",
                                "ENTER VERIFICATION CODE",
                                "VERIFICATION CODE:",
                                "CONFIRM",
                                codeSentText,
                                "Invalid verification code.",
                                "Your verification code has expired. Please try again.",
                                "Congratulations, your account has been secured."};

// The first row doubles as the fallback of securingTexts, so English has to stay in front.
constexpr std::array<SecuringTexts, 3> table{{
    english,
    {"EN-GB", english.title, english.emailLabel, english.cancel, english.noEmail, english.codeTitle,
     english.codeLabel, english.confirm, english.codeSent, english.codeInvalid, english.codeExpired,
     english.secured},
    {"DE", "KONTO SICHERN", "DEINE E-MAIL:", "ABBRECHEN", "Bitte gib deine E-Mail-Adresse ein.",
     "BESTÄTIGUNGSCODE EINGEBEN", "BESTÄTIGUNGSCODE:", "BESTÄTIGEN",
     "Wir haben dir eine E-Mail mit einem BESTÄTIGUNGSCODE geschickt./nSieh im SPAM-Ordner nach, wenn du sie "
     "nicht "
     "findest.",
     "Ungültiger Bestätigungscode.", "Dein Bestätigungscode ist abgelaufen. Bitte versuch es noch einmal.",
     "Glückwunsch, dein Konto ist jetzt gesichert."},
}};

// Weak, so it doesn't keep a closed window alive. It isn't cleared on close, which does no harm in
// init: remove returns early on a closed window.
std::weak_ptr<secure_account>& instance() {
  static std::weak_ptr<secure_account> open;
  return open;
}

}  // namespace

// Needs an exact match: "EN-GB" finds the second row, while "FR" falls back to the first. The
// reference points into a constant table and stays valid for the whole run.
const SecuringTexts& securingTexts(std::string_view language) {
  for (const SecuringTexts& row : table)
    if (row.language == language) return row;
  return table.front();
}

std::shared_ptr<secure_account> secure_account::current() {
  return instance().lock();
}

void secure_account::init(SecureAccountOptions options) {
  // The old window has to close before the new one is built. Its remove shows the menus again,
  // which would otherwise undo the hiding done in build.
  if (const auto shown = current()) shown->remove();
  std::shared_ptr<secure_account> made(new secure_account(std::move(options)));
  made->build();
}

secure_account::~secure_account() {
  remove();
}

void secure_account::build() {
  Data& d = data();
  open = true;
  settings_records::showMenus(false);
  // This entry keeps the window alive once init returns: init drops its own pointer, and instance
  // and the callbacks below are weak.
  d.menus.push_back(shared_from_this());
  instance() = shared_from_this();
  const SecuringTexts& texts = securingTexts(d.playerLanguage());
  const std::weak_ptr<secure_account> self = weak_from_this();
  const auto act = [self](void (secure_account::*action)()) {
    return [self, action] {
      if (const auto shown = self.lock(); shown && shown->open) (shown.get()->*action)();
    };
  };
  window = entry_window::create(
      {.title = std::string(texts.title),
       .label = std::string(texts.emailLabel),
       .onEntry = act(&secure_account::openKeyboard),
       .onEscape =
           [self] {
             // Escape is ignored here while the code window is up, since this window is still open
             // underneath, merely transparent.
             if (const auto shown = self.lock(); shown && !shown->codeOpen) shown->remove();
           },
       .left = EntryButton{std::string(texts.cancel), "tap3", act(&secure_account::remove)},
       .right = {std::string(texts.title), "tap", act(&secure_account::confirmSecuring)}});
}

void secure_account::openKeyboard() {
  const std::weak_ptr<secure_account> self = weak_from_this();
  // The same callback serves key touches and Enter, so email follows the typing and can be
  // confirmed without Enter.
  const auto take = [self](const std::string& text) {
    if (const auto shown = self.lock(); shown && shown->open) shown->typed(text);
  };
  window->openKeyboard({.maxCharacters = maxCharacters,
                        .initialText = email,
                        .showPasteButton = true,
                        .onEnter = take,
                        .onKeyTouch = take});
}

void secure_account::typed(const std::string& text) {
  // The lower-cased text is stored and shown: "ABC" appears as "abc", and that form is sent.
  email = platform::utf8::lower(text);
  window->showInput(email);
}

void secure_account::confirmSecuring() {
  const SecuringTexts& texts = securingTexts(data().playerLanguage());
  // An empty and a refused address get the same message, and the window stays open for another
  // try.
  if (email.empty() || !acceptsEmail(email))
    return textboxManager::loadText({.text = std::string(texts.noEmail)});
  // Sent without waiting for an answer; the code window opens right away.
  client::send(
      {{"action", "registerEmail"}, {"space", "user"}, {"deviceId", data().deviceName()}, {"email", email}});
  window->setAlpha(0);
  // Set before the code window exists, so Escape is already out of this window's hands when that
  // one appears.
  codeOpen = true;
  const std::weak_ptr<secure_account> self = weak_from_this();
  enter_code::init({.whenDone =
                        [self] {
                          // Closing the code window, for whatever reason it reports whenDone,
                          // closes this one too.
                          if (const auto shown = self.lock()) shown->remove();
                        },
                    .afterSecuring = afterSecuring,
                    .email = email});
}

void secure_account::remove() {
  if (!open) return;
  open = false;
  // Keeps the object alive past delistMenu, which may drop the last reference. With open already
  // false, a whenDone that calls back into remove returns at once.
  const std::shared_ptr<secure_account> keep = shared_from_this();
  window.reset();
  widget::invoke(whenDone);
  email.clear();
  data().delistMenu(this);
  settings_records::showMenus(true);
}
