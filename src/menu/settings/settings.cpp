// The settings window: construction, the title row, the account part, log
// off, Escape and the eight-step close.
#include "menu/settings/settings.h"

#include "data/data.h"
#include "menu/credits/credits.h"
#include "menu/monitor_select/monitor_select.h"
#include "menu/register/pannel_server_list.h"
#include "menu/settings/redeem_code_popup.h"
#include "menu/settings/secure_account.h"
#include "menu/settings/settings_records.h"
#include "menu/settings/settings_rules.h"
#include "module/gui/popup_panel.h"
#include "module/gui/widget.h"
#include "module/net/client.h"
#include "module/net/gateway_manager.h"
#include "module/net/socket_manager.h"
#include "module/pixelFont/pixel_font_box.h"
#include "module/text_color.h"
#include "platform/runtime.h"

namespace {

using pixel_font_box::Align;

// Lays out the settings as a column of boxes in a scroll view and wires each button to its action.
// The make functions append from top to bottom through section, which advances columnHeight, and
// they register their texts so that refreshLanguage can fill them in any language, at the end of
// build and again later. Windows opened from here report back through weak callbacks that undo the
// hiding or the Escape block set for them. Closing goes through remove, which takes the parts down
// before the boxes that hold them.
constexpr double scrollTop = 4;
constexpr double sectionLeft = (settings::width - settings::sectionWidth) / 2;
constexpr double titleHeight = 26;
constexpr double rowHeight = 28;
constexpr double flagSide = 16;
constexpr double buttonHeight = 16;

// Weak, so settingsMenu can find the open window without keeping it alive.
std::weak_ptr<settings>& openWindow() {
  static std::weak_ptr<settings> window;
  return window;
}

}  // namespace

std::shared_ptr<settings> settings::settingsMenu() {
  return openWindow().lock();
}

void settings::install() {
  // Filling the slots lets other code open the settings through the hooks, knowing just the Menu
  // type.
  hooks::slots().tabletApps.settings = [](Menu&,
                                          std::function<void()> onRemoveCallback) -> std::shared_ptr<Menu> {
    return create({.onRemoveCallback = std::move(onRemoveCallback)});
  };
  // The pointer is borrowed: it is null without a window or an open server list, and it ends when
  // that list is closed.
  hooks::slots().serverList.settingsPanel = []() -> hooks::ServerListPanel* {
    const auto window = settingsMenu();
    return window ? window->panelServerList.get() : nullptr;
  };
}

std::shared_ptr<settings> settings::create(SettingsOptions options) {
  std::shared_ptr<settings> window(new settings(std::move(options)));
  // Has to follow the shared_ptr, since build calls shared_from_this and weak_from_this.
  window->build();
  return window;
}

settings::~settings() {
  remove();
}

void settings::build() {
  Data& d = data();
  open = true;
  // Remembers the texts of the language at opening. askLogOff reads these, so its question keeps
  // that language even after a switch.
  openedTexts = &settingsTexts(d.playerLanguage());
  d.menus.push_back(shared_from_this());
  group = platform::newGroup(nullptr);
  group->xScale = group->yScale = d.scaleN;
  backdrop = class_touch_blocker::create(
      {.background = "black", .touchCallback = whileOpen(&settings::remove)}, group.get());
  frame = popup_panel::makeCentredBack(width, height, group.get());
  ::scrollView& view = ::scrollView::create({.left = 0,
                                             .top = scrollTop,
                                             .width = width,
                                             .height = scrollHeight,
                                             .hideBackground = true,
                                             .horizontalScrollDisabled = true,
                                             .friction = 0.1},
                                            frame->group.get());
  scroll = &view;
  // The column is built in the frame's group first and moved into the scroll view by insert below,
  // once its height is known.
  content = platform::newGroup(frame->group.get());
  // The order of these calls is the order on screen. The title row has to come first, because
  // refreshLanguage takes sections.front() as its box. A part left out leaves no gap, as the
  // height grows in section alone.
  makeTitleRow();
  makeVolume();
  if (d.monitors) makeImage();
  if (d.isMobile) makeKeyboard();
  makeAccount();
  makeRedeem();
  makeLinks();
  makeSupport();
  makeLegal();
  makeCredits();
  // Not registered as a label, so a language change leaves the version line as it is.
  version = pixel_font_box::newTextBox("font_5normal", "Ver: " + settings_records::versionText(d.clientVer),
                                       {.layer = content.get()});
  version->setPosition(width / 2, columnHeight + 1, 0.5, 0);
  version->drawText();
  view.insert(*content);
  // Adds up to columnHeight + sectionGap + 1. The version text starts at columnHeight + 1, so it
  // gets sectionGap units of room.
  view.setScrollHeight(columnHeight + 8 + sectionGap - 7);
  // Labels and text buttons are created without their words, so this has to run after the last of
  // them is made.
  refreshLanguage();
  // The listener holds a plain this, so remove has to drop the subscription before the window
  // goes.
  onKeyEvent =
      platform::runtime().addKeyListener([this](const platform::KeyEvent& event) { return key(event); });
  openWindow() = shared_from_this();
}

// Reads the anchor point before the text changes and puts it back afterwards, so a text of another
// width grows around the same spot: a title centred on x 100 stays centred on 100. A box without a
// position is left where it is.
void settings::rewrite(pixel_font_box::TextBox& box, const std::string& text, double anchorX) {
  const std::optional<platform::Point> at = box.getPosition(anchorX, 0.5);
  box.setText(text);
  if (at) box.setPosition(at->x, at->y, anchorX, 0.5);
  box.drawText();
}

// Wraps a member function for use as a callback. It holds the window weakly, because the window
// owns the buttons that store it, and does nothing after the window has closed.
std::function<void()> settings::whileOpen(void (settings::*action)()) {
  const std::weak_ptr<settings> self = weak_from_this();
  return [self, action] {
    if (const auto window = self.lock(); window && window->open) (window.get()->*action)();
  };
}

// Places a box at the current columnHeight and then moves that on: a 26-high box at 0 puts the
// next one at 26 + sectionGap. The returned reference stays valid as more sections are added,
// since the vector stores pointers; accountSection relies on this. A null text gives a box without
// a label.
class_box& settings::section(double boxHeight, Text text) {
  sections.push_back(class_box::create({.width = sectionWidth,
                                        .height = boxHeight,
                                        .xPosition = sectionLeft,
                                        .yPosition = columnHeight,
                                        .sheetImageName = "whiteBoxSheet"},
                                       content.get()));
  columnHeight += boxHeight + sectionGap;
  class_box& box = *sections.back();
  if (text != nullptr) label(*box.group, text, 5, boxHeight / 2);
  return box;
}

pixel_font_box::TextBox& settings::label(platform::Group& parent, Text text, double x, double y,
                                         double anchorX) {
  auto made = pixel_font_box::newTextBox("font_5normal", "", {.textAlign = Align::Left, .layer = &parent});
  made->setPosition(x, y, anchorX, 0.5);
  // Labels keeps a plain pointer for refreshLanguage while ownedLabels owns the box, so the two
  // lists have to be cleared together. A label made after refreshLanguage stays blank until the
  // next refresh.
  labels.push_back({made.get(), text, anchorX});
  pixel_font_box::TextBox& shown = *made;
  ownedLabels.push_back(std::move(made));
  return shown;
}

std::unique_ptr<class_button> settings::textButton(platform::Group& parent, Text text, double x, double y,
                                                   std::function<void()> press, double buttonWidth) {
  // The width becomes part of the image path, for example 52 gives green_52x16, so a new width
  // needs an image of that size. The press callback is called unchecked and mustn't be empty.
  auto button =
      class_button::create({.width = buttonWidth,
                            .height = buttonHeight,
                            .xPosition = x,
                            .yPosition = y,
                            .anchorX = 0.5,
                            .anchorY = 0.5,
                            .imageBackPath = "assets/images/gui/button/green_" +
                                             std::to_string(static_cast<int>(buttonWidth)) + "x16",
                            .pushable = true,
                            .titleText = " ",
                            .onTouch = [press = std::move(press)](const platform::TouchEvent&) { press(); }},
                           &parent);
  // A button with a null text isn't refreshed by this list; its caller has to set the words, as
  // makeEmailPart does for log off.
  if (text != nullptr) buttonTexts.emplace_back(button.get(), text);
  return button;
}

std::unique_ptr<class_button> settings::iconButton(platform::Group& parent, const std::string& icon, double x,
                                                   double y, std::function<void()> press, double iconSide) {
  return class_button::create(
      {.width = 16,
       .height = 16,
       .xPosition = x,
       .yPosition = y,
       .anchorX = 0.5,
       .anchorY = 0.5,
       .imageBackPath = "assets/images/gui/button/green_16x16",
       .pushable = true,
       .imageIconPath = "assets/images/button/icons/" + icon,
       .iconWidth = iconSide,
       .iconHeight = iconSide,
       .onTouch = [press = std::move(press)](const platform::TouchEvent&) { press(); }},
      &parent);
}

// ---- the title row ----

void settings::makeTitleRow() {
  class_box& box = section(titleHeight);
  label(*box.group, &SettingsTexts::title, sectionWidth / 2, titleHeight / 2, 0.5)
      .setTextAlign(Align::Center);
  // Anchored on its right edge, 4 units inside the box. The server id is read once, when the
  // button is made.
  worldButton = class_button::create(
      {.width = 44,
       .height = 21,
       .xPosition = sectionWidth - 4,
       .yPosition = titleHeight / 2,
       .anchorX = 1,
       .anchorY = 0.5,
       .imageBackPath = "assets/images/gui/button/green_44x21",
       .pushable = true,
       .imageIconPath = "assets/images/button/icons/world",
       .iconWidth = 9,
       .iconHeight = 9,
       .titleText = " " + data().currentServerId,
       .onTouch = [press = whileOpen(&settings::openWorldList)](const platform::TouchEvent&) { press(); }},
      box.group.get());
}

void settings::refreshLanguage() {
  const SettingsTexts& texts = settingsTexts(data().playerLanguage());
  class_box& box = *sections.front();
  // The flag is a picture chosen by language, so the button is made anew on each refresh, and the
  // assignment releases the old one.
  flag = class_button::create(
      {.width = flagSide,
       .height = flagSide,
       .xPosition = 4,
       .yPosition = titleHeight / 2,
       .anchorY = 0.5,
       .imageBackPath = language_popup::flagImage(data().playerLanguage()),
       .onTouch = [press = whileOpen(&settings::openLanguages)](const platform::TouchEvent&) { press(); }},
      box.group.get());
  // The stored text is a pointer to a member of SettingsTexts, so the same entry yields the right
  // words from whichever language's texts are applied.
  for (const Label& shown : labels)
    rewrite(*shown.box, inBlack(std::string(texts.*shown.text)), shown.anchorX);
  for (const auto& [button, field] : buttonTexts) button->updateText(std::string(texts.*field));
  // Exists just while the account part shows the e-mail, and it isn't in buttonTexts.
  if (logOffButton) logOffButton->updateText("LOG OFF");
  setCredits();
}

void settings::openLanguages() {
  // An earlier popup is closed first, so two language lists can't be open together.
  if (languagePopup) languagePopup->remove();
  languagePopup = language_popup::create({.selfRef = this});
}

void settings::openWorldList() {
  // The settings are hidden, not closed, so the list's onRemove can bring them back as they were.
  // If they have been closed meanwhile, that callback returns without touching them.
  setHidden(true);
  const std::weak_ptr<settings> self = weak_from_this();
  panelServerList =
      pannel_server_list::init({.mode = "connect", .disconnectOnExit = true, .onRemove = [self] {
                                  const auto window = self.lock();
                                  if (!window || !window->open) return;
                                  window->setHidden(false);
                                  window->panelServerList.reset();
                                }});
}

void settings::setHidden(bool hide) {
  if (group) group->isVisible = !hide;
}

// ---- the account ----

void settings::makeAccount() {
  accountSection = &section(rowHeight, &SettingsTexts::account);
  // The secure button appears when accountSecured is present and false. A missing entry counts as
  // secured through the default of true, so it leads to the e-mail part, as does true.
  if (!json::getBool(data().playerData, "accountSecured", true) &&
      json::has(data().playerData, "accountSecured")) {
    secureButton = textButton(*accountSection->group, &SettingsTexts::secure, 150, rowHeight / 2,
                              whileOpen(&settings::openSecuring), 102);
    return;
  }
  makeEmailPart();
}

// Runs during build for a secured account, or later, right after securing. In the later case
// refreshLanguage has already been through, so the log-off text is set here directly.
void settings::makeEmailPart() {
  platform::Group& box = *accountSection->group;
  emailText = pixel_font_box::newTextBox("font_5normal", "", {.textAlign = Align::Left, .layer = &box});
  showEmail();
  eyeButton = iconButton(box, "eye", 148, rowHeight / 2, whileOpen(&settings::toggleEmail));
  logOffButton = textButton(box, nullptr, 178, rowHeight / 2, whileOpen(&settings::askLogOff), 52);
  logOffButton->updateText("LOG OFF");
}

void settings::showEmail() {
  const std::string email = json::getString(settings_records::preferences(), "email");
  // The stored address is masked while hidden is true. toggleEmail flips the flag and calls this
  // again, so the full text is read anew from the preferences.
  emailText->setText(inBlack(hidden ? settings_rules::maskedEmail(email) : email));
  emailText->setPosition(50, rowHeight / 2, 0, 0.5);
  emailText->drawText();
}

void settings::toggleEmail() {
  hidden = !hidden;
  showEmail();
}

void settings::openSecuring() {
  // Escape now belongs to the securing windows; without the block one key press could close the
  // settings as well. whenDone restores both this and the column.
  blockEscape = true;
  content->isVisible = false;
  const std::weak_ptr<settings> self = weak_from_this();
  secure_account::init({.whenDone =
                            [self] {
                              const auto window = self.lock();
                              if (!window || !window->open) return;
                              window->content->isVisible = true;
                              window->blockEscape = false;
                            },
                        .afterSecuring =
                            [self] {
                              const auto window = self.lock();
                              // The test for secureButton makes a repeated call harmless: the swap
                              // to the e-mail part happens once.
                              if (!window || !window->open || !window->secureButton) return;
                              // The list holds a plain pointer to the button, so its entry goes
                              // before the button does. Otherwise the next refreshLanguage would
                              // write to a destroyed button.
                              std::erase_if(window->buttonTexts, [&](const auto& entry) {
                                return entry.first == window->secureButton.get();
                              });
                              window->secureButton.reset();
                              window->makeEmailPart();
                            }});
}

// ---- log off ----

void settings::askLogOff() {
  // Blocked while the question is open, so Escape can't close the settings beneath it. Cancelling
  // lifts the block.
  blockEscape = true;
  const SettingsTexts& texts = *openedTexts;
  const std::weak_ptr<settings> self = weak_from_this();
  popup = class_popup::create({.title = std::string(texts.logOffTitle),
                               .message = std::string(texts.logOffMessage),
                               .leftButtonText = std::string(texts.yes),
                               .leftButtonFunction =
                                   [self] {
                                     if (const auto window = self.lock(); window && window->open)
                                       window->onlogOff();
                                   },
                               .rightButtonText = std::string(texts.no),
                               .onCancel =
                                   [self] {
                                     if (const auto window = self.lock()) window->blockEscape = false;
                                   }});
}

void settings::onlogOff() {
  Data& d = data();
  // Holds the window until the end, since the steps below tear down the session around it.
  const std::shared_ptr<settings> keep = shared_from_this();
  // The notice has to leave before the connection is closed below. The player data is emptied
  // before the new connection starts, so nothing of the old account is carried into it.
  client::send({{"action", "logOff"}, {"space", "user"}, {"deviceId", d.deviceName()}});
  client::resetStuff();
  if (const auto& link = client::socket()) link->closeWithoutNotice();
  hooks::call(hooks::slots().world.removeHud);
  d.playerData = Json::object();
  gateway_manager::connect();
}

// ---- Escape and the close ----

bool settings::key(const platform::KeyEvent& event) {
  if (event.phase == platform::KeyPhase::Up && event.keyName == "escape" && !blockEscape) {
    // Remove takes the window off the menus, which may drop the last reference, while this
    // function is still running on it.
    const std::shared_ptr<settings> keep = shared_from_this();
    remove();
  }
  return false;
}

void settings::remove() {
  if (!open) return;
  // Cleared before anything else: a nested remove returns at once, and the callbacks of the
  // children closed below see a closed window and leave its parts alone. It also means the
  // settings are sent once per close.
  open = false;
  const std::shared_ptr<settings> keep = shared_from_this();
  Data& d = data();
  removeParts();
  // A newer window may have registered itself meanwhile, and its entry has to stay.
  if (openWindow().lock().get() == this) openWindow().reset();
  onKeyEvent.reset();
  widget::invoke(onRemoveCallback);
  client::send(
      {{"action", "updateSettings"}, {"space", "user"}, {"data", settings_records::outgoingPreferences()}});
  d.delistMenu(this);
  closeChildren();
  // The scroll view holds the column, so it goes after the parts in it and before the frame around
  // it. The pointer to content is then dropped, since its group went with the view.
  if (scroll) scroll->remove();
  content = nullptr;
  sections.clear();
  frame.reset();
  backdrop.reset();
  if (platform::Group* own = group.get()) own->removeSelf();
  group = nullptr;
}

// These parts live in the groups of the sections, so they go before remove clears those. Parts
// that weren't made, such as monitor buttons without monitors, are empty pointers, and resetting
// them does nothing. A new button or text member has to be added here too, or it would outlive its
// section.
void settings::removeParts() {
  for (auto* text : {&musicPercent, &soundPercent, &monitorName, &monitorResolution, &emailText, &version})
    text->reset();
  for (auto* button :
       {&flag, &worldButton, &muteButton, &monitorButton, &zoomOutButton, &zoomInButton, &fullscreenButton,
        &pixelButton, &nativeButton, &secureButton, &eyeButton, &logOffButton, &redeemButton, &discordButton,
        &mailButton, &privacyButton, &termsButton, &rateButton, &creditsButton})
    button->reset();
  musicSlider.reset();
  soundSlider.reset();
  linkButtons.clear();
  creditLine.clear();
  heart = nullptr;
  // The lists of plain pointers are emptied before ownedLabels destroys the boxes they point to.
  labels.clear();
  buttonTexts.clear();
  ownedLabels.clear();
}

void settings::closeChildren() {
  const auto close = [](auto& child) {
    // The member is emptied before the child's remove runs. A callback that resets the same member
    // then finds nothing there, and held keeps the child alive until its remove has returned.
    if (const auto held = std::move(child)) held->remove();
  };
  close(panelServerList);
  close(languagePopup);
  close(popup);
  close(monitorPopup);
  close(monitorList);
  close(creditsScreen);
}
