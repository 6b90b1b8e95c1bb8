/*
 * Runs the title screen, from which a player either registers the device as a new game or logs in
 * with an e-mail address and a code. New Game plays an exit animation, then a timer leads to the
 * registration request, with the terms asked first if they are not yet accepted. Continue opens
 * one popup for both login steps, and `mode` tells which step its confirm button performs. The
 * gateway link, the screen awaiting a code reply and the login touch block are kept outside the
 * instance so that static calls can reach them. The link must be set before anything can be sent;
 * without one, requests are only logged.
 */
#include "menu/register/register_screen.h"

#include <algorithm>

#include "data/data.h"
#include "menu/register/register_texts.h"
#include "module/assets/loadsave.h"
#include "module/gui/popup_panel.h"
#include "module/gui/widget.h"
#include "module/hooks.h"
#include "module/input/keyboard/keyboard.h"
#include "module/pixelFont/pixel_font_box.h"
#include "module/sound/music.h"
#include "module/sound/sound_service.h"
#include "module/text_color.h"
#include "module/textbox/textboxManager.h"
#include "platform/console.h"
#include "platform/runtime.h"
#include "platform/utf8.h"

namespace {

namespace console = platform::console;
using pixel_font_box::Align;

constexpr std::string_view termsFile = "terms.json";
// The exit animation and the timer that starts the registration share this value, so the request
// follows the animation.
constexpr double leaveTime = 200;  // ms of New Game's exit
// Counted in characters, not bytes.
constexpr size_t codeLength = 6;

// Held weakly: the socket belongs to its creator, and each use has to lock it and cope with its
// absence.
std::weak_ptr<socket_manager>& gatewayLink() {
  static std::weak_ptr<socket_manager> link;
  return link;
}

// The screen whose code is out; the gateway's reply reaches it through here.
std::weak_ptr<register_screen>& codeSender() {
  static std::weak_ptr<register_screen> screen;
  return screen;
}

// Outlives any single call: `sendCode` puts the block up, and `removeLoginTouchBlock` can take it
// down without having a screen at hand.
std::unique_ptr<class_touch_blocker>& loginTouchBlock() {
  static std::unique_ptr<class_touch_blocker> blocker;
  return blocker;
}

// Without a link the message is dropped with a console line, and the caller is not told.
void send(Json message) {
  if (const auto link = gatewayLink().lock())
    link->send(message);
  else
    console::print("Register: no gateway link for " + json::getString(message, "action"));
}

// Consent is an array whose first element is the boolean true. An empty array, [false] and [1] all
// count as not accepted, and the emptiness test has to come before `front()`.
bool termsAccepted() {
  const Json& record = data().termsAccepted;
  return record.is_array() && !record.empty() && record.front().is_boolean() && record.front().get<bool>();
}

platform::Image* imageAt(platform::Group* parent, const std::string& path, double x, double y, double anchorX,
                         double anchorY) {
  platform::Image* image = platform::newImage(parent, path);
  image->anchorX = anchorX;
  image->anchorY = anchorY;
  image->x = x;
  image->y = y;
  return image;
}

void openOnScreenKeyboard(TextEntry entry) {
  keyboard::init({.maxCharacters = entry.maxCharacters,
                  .initialText = std::move(entry.initialText),
                  .showPasteButton = entry.showPasteButton,
                  .onEnter = std::move(entry.onEnter),
                  .onKeyTouch = std::move(entry.onKeyTouch),
                  .onRemove = std::move(entry.onRemove)});
}

// Starts with the on-screen keyboard and can be swapped at run time through `setKeyboardOpener`.
KeyboardOpener& keyboardOpener() {
  static KeyboardOpener opener = openOnScreenKeyboard;
  return opener;
}

void showText(std::string_view text) {
  textboxManager::loadText({.text = std::string(text)});
}

}  // namespace

// An empty function brings the on-screen keyboard back, so the stored opener can be called without
// a check.
void setKeyboardOpener(KeyboardOpener opener) {
  keyboardOpener() = opener ? std::move(opener) : openOnScreenKeyboard;
}

bool acceptsEmail(std::string_view text) {
  const size_t at = text.find('@');
  // Exactly one @ is allowed, and something must stand before it.
  if (at == std::string_view::npos || at == 0 || text.find('@', at + 1) != std::string_view::npos)
    return false;
  const std::string_view domain = text.substr(at + 1);
  const size_t dot = domain.find('.');
  // `back()` is reached only after a dot was found, so the domain is not empty there.
  if (dot == std::string_view::npos || dot == 0 || domain.back() == '.') return false;
  return std::none_of(text.begin(), text.end(), [](char c) {
    // Where char is signed, bytes of non-ASCII letters are negative and would be taken for control
    // characters without this cast.
    const auto byte = static_cast<unsigned char>(c);
    return byte <= ' ' || byte == 0x7f;
  });
}

// ---- the screen ----

void register_screen::setSocket(std::shared_ptr<socket_manager> link) {
  gatewayLink() = link;
}

void register_screen::removeLoginTouchBlock() {
  loginTouchBlock().reset();
}

// `build` enters the screen in the open menus through `shared_from_this`, so the shared_ptr must
// exist before it runs.
std::shared_ptr<register_screen> register_screen::init() {
  std::shared_ptr<register_screen> made(new register_screen());
  made->build();
  return made;
}

// Does nothing after an ordinary removal, because `open` is already false.
register_screen::~register_screen() {
  remove();
}

void register_screen::build() {
  open = true;
  Data& d = data();
  // This entry shares ownership, so the screen lives on until `remove` erases it.
  d.menus.push_back(shared_from_this());
  // Fixed when the screen opens; the terms and login popups use the same value later.
  language = d.presetLanguage.empty() ? "EN-US" : d.presetLanguage;
  platform::Group* own = platform::newGroup(nullptr);
  group = own;
  own->xScale = own->yScale = d.scaleN;
  // Preselects the first server, so that the corner button can show a real id.
  if (d.lastServerId.empty() && !d.serverData.empty()) d.lastServerId = d.serverData.begin().key();
  music::play("intro");
  // Has to agree with the music call above, since `toggleMusic` decides by this flag alone.
  titleMusicOn = true;
  drawTitle();
  const RegisterTexts& words = registerTexts(language);
  makeTitleButton(newGameButton, words.newGame, 110, d.displayHeight * 0.6, [this] { leave(); });
  makeTitleButton(continueButton, words.continueGame, 100, d.displayHeight * 0.7, [this] {
    sound_service::playSound("tap");
    callContinuePopup();
  });
  makeEvos();
  makeCorners();
  // Comes last because the terms popup may open here and then moves the mute group, which
  // `makeCorners` creates, to the front.
  checkTerms();
}

void register_screen::drawTitle() {
  const Data& d = data();
  platform::Group* own = group.get();
  background = platform::newImage(own, "menu/register/background.png", d.displayCenterX, d.displayCenterY);
  // Taken from the image height, not the display height, so the shadow sits on the lower edge of
  // the picture even where that lies off the screen.
  const double backgroundBottom = d.displayCenterY + background->height / 2;
  shadow = imageAt(own, "menu/register/images/title_shadow_01.png", d.displayWidth, backgroundBottom, 1, 1);
  const double logoX = d.displayWidth * 0.05;
  const double logoY = d.displayHeight * 0.1;
  // Created before the logo to lie behind it, yet its height on the screen depends on the logo's
  // size, so y is corrected once the logo is loaded.
  band = platform::newRect(own, d.displayCenterX, 0, d.displayWidth, 45);
  band->setFillColor(0, 0, 0, 0.75);
  logo = imageAt(own, "menu/register/images/vexmora_logo_2.png", logoX, logoY, 0, 0);
  band->y = logoY + logo->height / 2 - 1;
}

// A two-piece title button that acts on a release inside the piece it was
// pressed on.
void register_screen::makeTitleButton(TitleButton& button, std::string_view label, double width, double y,
                                      std::function<void()> action) {
  platform::Group* own = group.get();
  // The left piece is stretched to the given width and the right one begins where it ends: for New
  // Game, 0 to 110 and then from 110 on.
  button.left = imageAt(own, "menu/register/images/button_left.png", 0, y, 0, 0.5);
  button.left->width = width;
  button.right = imageAt(own, "menu/register/images/button_right.png", width, y, 0, 0.5);
  button.label = pixel_font_box::newTextBox("font_7normal", label, {.letterSpacing = 1, .layer = own});
  button.label->setPosition(10, y, 0, 0.5);
  button.label->drawText();
  // Handles instead of plain pointers, because the images may be gone by the time a touch arrives;
  // the null check below relies on that.
  const auto setAlpha = [left = platform::Handle<platform::Image>(button.left),
                         right = platform::Handle<platform::Image>(button.right)](double alpha) {
    for (platform::Image* piece : {left.get(), right.get()})
      if (piece != nullptr) piece->alpha = alpha;
  };
  // Each piece has its own listener and tests its own bounds, but both fade together.
  for (platform::Image* piece : {button.left, button.right}) {
    piece->addTouchListener([piece, setAlpha, action](const platform::TouchEvent& event) {
      const bool inside = piece->contentBounds().contains({event.x, event.y});
      switch (event.phase) {
        case platform::TouchPhase::Began:
          // With the focus set, the later phases of this touch come to this piece even when the
          // finger has left it.
          platform::setFocus(piece, event.id);
          setAlpha(0.5);
          sound_service::playSound("tap");
          break;
        case platform::TouchPhase::Moved:
          // Sliding off gives up the press: the look is restored and the focus released.
          if (!inside) {
            setAlpha(1);
            platform::setFocus(nullptr, event.id);
          }
          break;
        case platform::TouchPhase::Ended:
        case platform::TouchPhase::Cancelled:
          setAlpha(1);
          platform::setFocus(nullptr, event.id);
          // Runs after the opacity and focus are restored, since the action may change or close
          // the screen. A cancelled touch restores them too but does not act.
          if (inside && event.phase == platform::TouchPhase::Ended) action();
          break;
      }
      return true;
    });
  }
}

void register_screen::makeEvos() {
  const Data& d = data();
  const double w = d.displayWidth;
  const double h = d.displayHeight;
  struct Place {
    const char* path;
    double x, y, delay;
  };
  // The coordinates are resting places. Each image starts one display width further right: at a
  // width of 480, the first slides from 864 to 384. The delays stagger the three by 100 ms.
  for (const Place& place : {Place{"menu/register/images/mon_03.png", 0.8 * w, 0.6 * h, 0},
                             Place{"menu/register/images/mon_02.png", 0.6 * w, 0.7 * h, 100},
                             Place{"menu/register/images/mon_01.png", 0.7 * w, 0.8 * h, 200}}) {
    platform::Image* evo = platform::newImage(group.get(), place.path, place.x + w, place.y);
    evos.push_back(evo);
    // The transition is kept in `slideIns` so that leaving or removing the screen can drop it.
    slideIns.emplace_back(platform::transition::to(evo, {.time = 600, .delay = place.delay, .x = place.x}));
  }
}

void register_screen::makeCorners() {
  const Data& d = data();
  serverButton = class_button::create({.width = 44,
                                       .height = 21,
                                       .xPosition = d.displayWidth - 4,
                                       .yPosition = d.displayHeight - 4,
                                       .anchorX = 1,
                                       .anchorY = 1,
                                       .imageBackPath = "assets/images/gui/button/green_44x21",
                                       .pushable = true,
                                       .imageIconPath = "assets/images/button/icons/world",
                                       .titleText = d.lastServerId.empty() ? "101" : d.lastServerId,
                                       .titleFont = "font_4normal",
                                       .onTouch = [this](const platform::TouchEvent&) { openServerList(); }},
                                      group.get());
  // A group of its own without a parent, so that it can be raised above popups and the server
  // list. It therefore needs the scale set again.
  platform::Group* mute = platform::newGroup(nullptr);
  muteGroup = mute;
  mute->xScale = mute->yScale = d.scaleN;
  muteButton = class_button::create({.xPosition = d.displayWidth - 3,
                                     .yPosition = 3,
                                     .anchorX = 1,
                                     .imageBackPath = "assets/images/gui/button/green_22x22",
                                     .pushable = true,
                                     .imageIconPath = "assets/images/button/icons/volumeOn",
                                     .onTouch = [this](const platform::TouchEvent&) { toggleMusic(); }},
                                    mute);
  versionText = pixel_font_box::newTextBox(
      "font_4normal", "<span color={0.9,0.9,0.9}>Ver: " + json::dump(Json(d.clientVer)) + "</span>",
      {.textAlign = Align::Left, .layer = group.get()});
  versionText->setPosition(4, d.displayHeight - 4, 0, 1);
  versionText->drawText();
}

// ---- the terms ----

void register_screen::checkTerms() {
  Data& d = data();
  // A missing or unreadable file becomes an empty array, which counts as not accepted.
  d.termsAccepted = loadsave::loadTable(termsFile).value_or(Json::array());
  if (!termsAccepted()) openTerms({});
}

// The terms popup; Accept stores the consent and goes on with `afterAccept`.
void register_screen::openTerms(std::function<void()> afterAccept) {
  // Closes an earlier popup, so only one is open and only the latest `afterAccept` can run.
  if (popupTerms) popupTerms->remove();
  // The popup may report back after the screen has gone, so cancelling locks this first.
  const std::weak_ptr<register_screen> self = weak_from_this();
  popupTerms = popup_terms::create({.language = language,
                                    .onAccept =
                                        [afterAccept] {
                                          data().termsAccepted = Json::array({true});
                                          // A failed write is only logged: the consent still holds
                                          // in memory for this run.
                                          if (!loadsave::saveTable(data().termsAccepted, termsFile))
                                            console::print("Register: the terms could not be stored");
                                          if (afterAccept) afterAccept();
                                        },
                                    .onCancel =
                                        [self] {
                                          if (const auto screen = self.lock()) screen->popupTerms.reset();
                                        },
                                    .preventRemove = true});
  // The popup was created later and would cover the mute button.
  if (platform::Group* mute = muteGroup.get()) mute->toFront();
}

// ---- mute and server choice ----

void register_screen::toggleMusic() {
  if (titleMusicOn)
    music::pause();
  else
    music::play("intro");
  // Flipped before the icon is chosen, so the icon shows the new state.
  titleMusicOn = !titleMusicOn;
  muteButton->changeButtonIcon(titleMusicOn ? "assets/images/button/icons/volumeOn"
                                            : "assets/images/button/icons/volumeOff");
}

void register_screen::openServerList() {
  // The pointer is weak because the menu list owns the panel; a panel still open is closed before
  // a new one takes its place.
  if (const auto open = pannelServerList.lock()) open->remove();
  // The panel has already written the choice to the shared record, so the callback only refreshes
  // the label. It captures `this` directly, which holds because `remove` closes the panel.
  pannelServerList = pannel_server_list::init({.mode = "select", .onSelection = [this] {
                                                 if (serverButton)
                                                   serverButton->updateText(data().lastServerId);
                                               }});
  if (platform::Group* mute = muteGroup.get()) mute->toFront();
}

// ---- New Game ----

void register_screen::leave() {
  const Data& d = data();
  sound_service::playSound("newgame");
  // The last entry slide would run until 800 ms, and the exit moves below change the same x.
  slideIns.clear();
  // Has no parent, so it stays in place while the parts of the screen move away; it turns from
  // clear to black in the same time.
  leaveBlocker = class_touch_blocker::create({.background = "black"}, nullptr);
  leaveBlocker->group->alpha = 0;
  platform::transition::to(leaveBlocker->group.get(), {.time = leaveTime, .alpha = 1});
  // Takes the options by value, as each call writes its own time into them. Missing objects are
  // skipped.
  const auto away = [](platform::DisplayObject* object, double time, platform::TransitionOptions motion) {
    if (object == nullptr) return;
    motion.time = time;
    platform::transition::to(object, std::move(motion));
  };
  const double right = d.displayWidth + 200;
  for (const TitleButton* button : {&newGameButton, &continueButton}) {
    away(button->left, leaveTime, {.x = -200});
    // Keeps the two pieces joined: with a left width of 110 the targets are -200 and -90, both 200
    // to the left of where they stood.
    away(button->right, leaveTime, {.x = -200 + button->left->width});
    away(button->label->getGroup(), leaveTime, {.x = -200});
  }
  away(logo, leaveTime / 2, {.x = -200});
  for (platform::Image* evo : evos) away(evo, leaveTime, {.x = right});
  away(serverButton->group.get(), leaveTime, {.x = right});
  // The mute group lies outside the scaled screen group, so its target has to be multiplied by the
  // scale here.
  away(muteGroup.get(), leaveTime / 2, {.x = right * d.scaleN});
  away(versionText->getGroup(), leaveTime, {.y = d.displayHeight + 50});
  away(shadow, leaveTime, {.y = d.displayHeight + 200});
  away(band, leaveTime, {.height = 0});
  // Kept in a member so that `remove` can drop the timer before the captured `this` becomes
  // invalid.
  leaveTimer =
      platform::timer::performWithDelay(leaveTime, [this](const platform::TimerEvent&) { newGame(); });
}

void register_screen::newGame() {
  hooks::showStatusBox({.text = "REGISTER"});
  // The screen's own fading black layer shows instead.
  if (data().infoBox) data().infoBox->setBackdropAlpha(0);
  // The request is sent from a timer, after the status box call has returned.
  sendTimer = platform::timer::performWithDelay(1, [this](const platform::TimerEvent&) {
    // A player who cancelled the terms at the start is asked again here, and registration goes on
    // only from the accept callback.
    if (termsAccepted())
      sendRegistration();
    else
      openTerms([this] { sendRegistration(); });
  });
}

// States that the terms are accepted without checking, so it may be called only after consent, as
// both paths in `newGame` do.
void register_screen::sendRegistration() {
  const Data& d = data();
  Json request = d.deviceReport();
  // Merged over the device report, so these values win where a key occurs in both.
  request.update({{"action", "registerUser"},
                  {"deviceId", d.deviceName()},
                  {"termsAccepted", true},
                  {"presetLanguage", d.presetLanguage}});
  send(std::move(request));
}

// ---- removal ----

void register_screen::remove() {
  if (!open) return;
  // Cleared first, so a nested call during the teardown returns at once.
  open = false;
  // Erasing the menu entry at the end may drop the last owner while this function is still
  // running.
  const std::shared_ptr<register_screen> keep = weak_from_this().lock();
  muteButton.reset();
  if (platform::Group* mute = muteGroup.get()) mute->removeSelf();
  // The gateway link ends together with the screen, whatever caused the removal.
  if (const auto link = gatewayLink().lock()) link->closeWithoutNotice();
  closeContinuePopup();
  if (popupTerms) popupTerms->remove();
  if (const auto panel = pannelServerList.lock()) panel->remove();
  // Both timer callbacks hold a plain `this`, so they are dropped before the rest goes.
  leaveTimer.reset();
  sendTimer.reset();
  slideIns.clear();
  // Labels and buttons are released before the group they were drawn in.
  newGameButton.label.reset();
  continueButton.label.reset();
  serverButton.reset();
  versionText.reset();
  leaveBlocker.reset();
  // Only plain pointers are stored here; the images themselves go with the group.
  evos.clear();
  if (platform::Group* own = group.get()) own->removeSelf();
  std::erase_if(data().menus, [this](const std::shared_ptr<Menu>& menu) { return menu.get() == this; });
}

// ---- the e-mail login popup ----

void register_screen::callContinuePopup() {
  // Any open popup goes first, so that the login always starts again at the e-mail step with empty
  // input.
  closeContinuePopup();
  mode = "continue";
  boxInput.clear();
  buildContinuePopup();
}

void register_screen::buildContinuePopup() {
  const Data& d = data();
  const RegisterTexts& words = registerTexts(language);
  // Lives on the heap and is closed as a whole; the reference below stays valid while the widgets
  // are added.
  continuePopup = std::make_unique<ContinuePopup>();
  ContinuePopup& popup = *continuePopup;
  platform::Group* layer = platform::newGroup(group.get());
  popup.group = layer;
  popup.blocker = class_touch_blocker::create(
      {.background = "black", .width = d.displayWidth, .height = d.displayHeight}, layer);
  popup.back = popup_panel::makeCentredBack(popupWidth, popupHeight, layer);
  platform::Group* panel = popup.back->group.get();
  popup.titleBox = class_box::create({.width = popupWidth - 8,
                                      .height = 24,
                                      .xPosition = 4,
                                      .yPosition = 4,
                                      .sheetImageName = "whiteBoxSheet",
                                      .titleText = std::string(words.loginTitle),
                                      .titleFont = "font_7normal_outlined"},
                                     panel);
  popup.inputBox = class_box::create({.width = popupWidth - 8,
                                      .height = 24,
                                      .xPosition = 4,
                                      .yPosition = 32,
                                      .sheetImageName = "whiteBoxSheet",
                                      .titleText = std::string(words.emailLabel) + ":",
                                      .titleColor = "<span color={0,0,0}>",
                                      .titlePosition = "top",
                                      .inputText = "",
                                      .onEnded = [this](const platform::TouchEvent&) { openKeyboard(); }},
                                     panel);
  // The local references are used only while building; the action itself is moved into the button,
  // which outlives this function.
  const auto button = [&](std::string_view title, double centreX, const char* sound,
                          std::function<void()> act) {
    return class_button::create({.width = 92,
                                 .xPosition = centreX,
                                 .yPosition = popupHeight - 3,
                                 .anchorX = 0.5,
                                 .anchorY = 1,
                                 .imageBackPath = "assets/images/gui/button/green_92x22",
                                 .pushable = true,
                                 .titleText = std::string(title),
                                 .touchSound = sound,
                                 .onTouch = [act = std::move(act)](const platform::TouchEvent&) { act(); }},
                                panel);
  };
  popup.leftButton = button(words.cancel, popupWidth / 4, "tap3", [this] { closeContinuePopup(); });
  // The same button serves both steps, since `onContinue` looks at `mode` when it is pressed.
  popup.rightButton = button(words.confirm, popupWidth * 0.75, "tap", [this] { onContinue(); });
  // The listener token is stored in the popup, so closing the popup also ends the listening.
  popup.onKeyEvent = platform::runtime().addKeyListener([this](const platform::KeyEvent& event) {
    // While the keyboard is open, escape must not close the popup beneath it.
    if (event.phase == platform::KeyPhase::Up && event.keyName == "escape" && continuePopup &&
        !continuePopup->keyboardOpen)
      closeContinuePopup();
    return false;
  });
}

void register_screen::openKeyboard() {
  // Repeated touches on the input box must not stack keyboards.
  if (!continuePopup || continuePopup->keyboardOpen) return;
  const KeyboardOpener& open = keyboardOpener();
  // Set before the opener runs: one that calls `onRemove` at once would otherwise leave the flag
  // stuck at true.
  continuePopup->keyboardOpen = true;
  const std::weak_ptr<register_screen> self = weak_from_this();
  // Serves both single keys and enter. Each call brings the whole text, which replaces the
  // previous input.
  const auto typed = [self](const std::string& text) {
    if (const auto screen = self.lock()) screen->showInput(text);
  };
  open({.initialText = boxInput, .onKeyTouch = typed, .onEnter = typed, .onRemove = [self] {
          if (const auto screen = self.lock(); screen && screen->continuePopup)
            screen->continuePopup->keyboardOpen = false;
        }});
}

void register_screen::showInput(const std::string& text) {
  // The keyboard may still report text after the popup has closed.
  if (!continuePopup) return;
  boxInput = mode == "continue" ? platform::utf8::lower(text) : text;
  // The colour markup goes only into the display; `boxInput` stays plain because it is what gets
  // sent.
  continuePopup->inputBox->setText(inBlack(boxInput), class_box::TextField::Input);
}

void register_screen::onContinue() {
  if (mode == "continue")
    requestCode();
  else
    sendCode();
}

// Runs from the popup's confirm button, so `continuePopup` is set. Empty and malformed input get
// different messages, and neither sends anything.
void register_screen::requestCode() {
  const RegisterTexts& words = registerTexts(language);
  if (boxInput.empty()) return showText(words.noEmail);
  if (!acceptsEmail(boxInput)) return showText(words.refusedEmail);
  ContinuePopup& popup = *continuePopup;
  // Covers the screen until the reply comes, so that the request cannot be sent twice; without a
  // link it is taken away again below.
  popup.waitBlocker = class_touch_blocker::create({}, nullptr);
  const auto link = gatewayLink().lock();
  if (!link) {
    console::print("Register: no gateway link for loginDevice");
    popup.waitBlocker.reset();
    return;
  }
  // Bound before sending, so that no reply can be missed. The token lies in the popup, so closing
  // it also ends the wait for the reply.
  popup.replyHandler = link->functionList().bind("loginDevice", [this](Json&) { onCodeRequested(); });
  link->send({{"action", "loginDevice"}, {"deviceId", data().deviceName()}, {"email", boxInput}});
}

// Turns the open popup from the e-mail step into the code step instead of building a new one.
void register_screen::onCodeRequested() {
  if (!continuePopup) return;
  ContinuePopup& popup = *continuePopup;
  const RegisterTexts& words = registerTexts(language);
  // From here on the confirm button sends a code and typed text keeps its case.
  mode = "continueVerify";
  popup.titleBox->setText(words.codeTitle);
  popup.inputBox->setText(inBlack(std::string(words.codeLabel) + ":"));
  // The address is no longer needed: the code request carries only the device id and the code.
  boxInput.clear();
  popup.inputBox->setText(inBlack(""), class_box::TextField::Input);
  showText(words.codeSent);
  popup.waitBlocker.reset();
}

void register_screen::sendCode() {
  const RegisterTexts& words = registerTexts(language);
  // Six Cyrillic letters take 12 bytes but count as 6 here. Only the length is checked; the
  // gateway judges the code.
  if (platform::utf8::len(boxInput) != codeLength) return showText(words.codeInvalid);
  const auto link = gatewayLink().lock();
  if (!link) {
    console::print("Register: no gateway link for loginCompleteDevice");
    return;
  }
  // Put up only after the link check, so a missing link does not leave the screen covered.
  loginTouchBlock() = class_touch_blocker::create({.background = "black"}, nullptr);
  // Recorded before sending, so that a refusal finds its way back to this screen.
  codeSender() = weak_from_this();
  link->send({{"action", "loginCompleteDevice"}, {"deviceId", data().deviceName()}, {"token", boxInput}});
}

// Static, as the reply comes without a screen; it is ignored once the screen has gone or the popup
// has closed.
void register_screen::onCodeRefused(const std::string& result) {
  if (const auto screen = codeSender().lock(); screen && screen->continuePopup) screen->codeRefused(result);
}

// A refused code leaves the login to the player.
void register_screen::codeRefused(const std::string& result) {
  const RegisterTexts& words = registerTexts(language);
  // Any result other than "token_wrong" shows the expired text, but only "token_expired" also
  // closes the popup.
  showText(result == "token_wrong" ? words.codeInvalid : words.codeExpired);
  if (result == "token_expired") closeContinuePopup();
}

void register_screen::closeContinuePopup() {
  if (!continuePopup) return;
  // Taken out first: the handler token and the blockers go with it.
  const std::unique_ptr<ContinuePopup> popup = std::move(continuePopup);
  boxInput.clear();
  removeLoginTouchBlock();  // an abandoned code request leaves nothing over the screen
  // Key and reply handlers go before the widgets, so that neither can reach a half-removed popup.
  popup->onKeyEvent.reset();
  popup->replyHandler.reset();
  popup->waitBlocker.reset();
  popup->titleBox.reset();
  popup->inputBox.reset();
  popup->leftButton.reset();
  popup->rightButton.reset();
  popup->back.reset();
  popup->blocker.reset();
  // The layer goes last, after the widgets built on it have been released.
  if (platform::Group* layer = popup->group.get()) layer->removeSelf();
}
