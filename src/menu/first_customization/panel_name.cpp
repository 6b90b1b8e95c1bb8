// The name panel, its entry checks and the world script's rename.
#include "menu/first_customization/panel_name.h"

#include <array>
#include <utility>

#include "data/data.h"
#include "data/item_records.h"
#include "menu/first_customization/name_rules.h"
#include "menu/inventory/panel_funds.h"
#include "module/gui/widget.h"
#include "module/input/keyboard/keyboard.h"
#include "module/language_table.h"
#include "module/pixelFont/pixel_font_box.h"
#include "module/text_color.h"
#include "module/textbox/textboxManager.h"
#include "scene/world/actor/actor.h"
#include "scene/world/actor/actor_registry.h"
#include "scene/world/script/script_screens.h"

namespace {

// Virtual pixels.
constexpr double inset = 2;  // of the name box inside the outer box
// Used twice: as the title's distance from the top left and as the name's distance from the
// bottom.
constexpr double titleInset = 2;
constexpr double editSide = 11;
constexpr double editRight = 3;
constexpr double confirmBelow = 4;
// The free and the paid button differ in width to match their images, 92x22 and 114x22.
constexpr double freeWidth = 92;
constexpr double paidWidth = 114;
constexpr double buttonHeight = 22;
constexpr double acceptSide = 14;
constexpr double coinSide = 9;
constexpr double closeSide = 22;
constexpr double closeInset = 4;
constexpr double closeIconSide = 14;
constexpr double backdropAlpha = 0.5;

// Each row follows the field order of NamePanelTexts: language, title, confirm, unauthorized,
// cannotBeUsed, enterName. All fields have the same type, so a swapped pair would compile and show
// the wrong message.
constexpr std::array<NamePanelTexts, 12> texts{{
    {"EN-US", "Your name:", "Confirm", "The name contains unauthorized characters.",
     "This name cannot be used.", "Enter your username!"},
    {"DE", "Dein Name:", "Bestätigen", "Der Name enthält unerlaubte Zeichen.",
     "Dieser Name kann nicht verwendet werden.", "Gib deinen Benutzernamen ein!"},
    {"ES", "Tu nombre:", "Confirmar", "El nombre contiene caracteres no permitidos.",
     "Este nombre no se puede usar.", "¡Introduce tu nombre de usuario!"},
    {"FR", "Ton nom :", "Confirmer", "Le nom contient des caractères non autorisés.",
     "Ce nom ne peut pas être utilisé.", "Saisis ton nom d'utilisateur !"},
    {"IT", "Il tuo nome:", "Conferma", "Il nome contiene caratteri non consentiti.",
     "Questo nome non può essere usato.", "Inserisci il tuo nome utente!"},
    {"NL", "Jouw naam:", "Bevestigen", "De naam bevat niet-toegestane tekens.",
     "Deze naam kan niet worden gebruikt.", "Voer je gebruikersnaam in!"},
    {"PT-PT", "O teu nome:", "Confirmar", "O nome contém caracteres não autorizados.",
     "Este nome não pode ser usado.", "Introduz o teu nome de utilizador!"},
    {"PT-BR", "Seu nome:", "Confirmar", "O nome contém caracteres não autorizados.",
     "Este nome não pode ser usado.", "Digite seu nome de usuário!"},
    {"RU", "Твоё имя:", "Подтвердить", "Имя содержит недопустимые символы.", "Это имя нельзя использовать.",
     "Введи имя пользователя!"},
    {"SV", "Ditt namn:", "Bekräfta", "Namnet innehåller otillåtna tecken.",
     "Det här namnet kan inte användas.", "Ange ditt användarnamn!"},
    {"PL", "Twoje imię:", "Potwierdź", "Nazwa zawiera niedozwolone znaki.", "Tej nazwy nie można użyć.",
     "Wpisz swoją nazwę użytkownika!"},
    {"TR", "Adın:", "Onayla", "İsim izin verilmeyen karakterler içeriyor.", "Bu isim kullanılamaz.",
     "Kullanıcı adını gir!"},
}};

// Looks the language up at each call, which is why refreshTitle() needs no argument after a
// language change.
const NamePanelTexts& words() {
  return namePanelTexts(data().playerLanguage());
}

void say(std::string_view text) {
  textboxManager::loadText({.text = std::string(text)});
}

// Gives an empty string when the record has no "misc"; build() turns that into the "..."
// placeholder.
std::string storedName() {
  const Json* misc = json::find(data().playerData, "misc");
  return misc != nullptr ? json::getString(*misc, "user_name") : std::string();
}

// Read from data at each use: for the button's title, for the test at opening whether the balance
// suffices, and for the payment itself.
long long price() {
  return static_cast<long long>(data().nameChangePrice);
}

}  // namespace

const NamePanelTexts& namePanelTexts(std::string_view language) {
  return language_table::pick(texts, language);
}

std::shared_ptr<panel_name> panel_name::create(PanelNameOptions options, platform::Group* parent) {
  // Ownership comes first, since build() lists the panel through shared_from_this().
  std::shared_ptr<panel_name> panel(new panel_name(std::move(options)));
  panel->build(parent);
  return panel;
}

void panel_name::install() {
  // The pointer returned by create() is dropped here; the panel stays alive through the list of
  // open menus that build() adds it to.
  script_screens::slots().panelName = [](script_screens::NamePanelOptions options) {
    const Data& d = data();
    // Centred whatever the scale: the step's own numbers mix screen and scaled units.
    create({.xPosition = d.displayCenterX * d.scaleN,
            .yPosition = d.displayCenterY * d.scaleN,
            .anchorX = 0.5,
            .anchorY = 1,
            .width = options.width,
            .height = options.height,
            .calledFromEvent = options.calledFromEvent,
            .payed = options.payed,
            .onConfirm = std::move(options.onConfirm),
            .onCancel = std::move(options.onCancel)});
  };
}

panel_name::~panel_name() {
  // Does nothing for a panel that was closed before; otherwise it takes the display objects down
  // with the panel.
  remove();
}

namespace {

// Changes the local player record only. Nothing is sent from here; the caller of the panel gets
// the name through onConfirm. Missing or non-object levels are replaced by empty objects first.
void storeName(const std::string& name) {
  Json& player = data().playerData;
  if (!player.is_object()) player = Json::object();
  if (!player["misc"].is_object()) player["misc"] = Json::object();
  player["misc"]["user_name"] = name;
}

}  // namespace

// The order matters: initName and entryText are set before a tap can open the keyboard, and the
// group gets its scale before setPosition() reads it.
void panel_name::build(platform::Group* parent) {
  Data& d = data();
  open = true;
  d.menus.push_back(shared_from_this());
  // Outside a world script initName stays empty, so the comparison in the name rules then refuses
  // an empty entry but not the name the player already has.
  if (calledFromEvent) {
    backdrop = class_touch_blocker::create({.background = "black", .alpha = backdropAlpha});
    const actor* player = actor_registry::player();
    initName = player != nullptr ? player->onlineName : std::string();
  }
  if (payed) makeCloseButton();
  const std::string stored = storedName();
  // The condition is "script rename, or nothing stored". A stored "Ann" is shown as "Ann" on the
  // avatar screen, but a script rename starts with "..." whatever is stored.
  displayedName = calledFromEvent || stored.empty() ? "..." : stored;
  entryText = displayedName;
  platform::Group* own = platform::newGroup(parent);
  // Only a panel without a parent scales itself; inside a parent its sizes stay in the parent's
  // units.
  if (parent == nullptr) own->xScale = own->yScale = d.scaleN;
  group = own;
  makeBoxes();
  // Without onConfirm there is no button, and an entry that passes is just kept in acceptedName
  // for the opener to read.
  if (onConfirm) makeConfirm();
  setPosition(xPosition, yPosition, anchorX, anchorY);
}

void panel_name::makeBoxes() {
  platform::Group* own = group.get();
  // The outer box takes the touch for the whole panel, so a tap on the title, the name or the icon
  // opens the keyboard alike.
  outerBox = class_box::create({.width = width,
                                .height = height,
                                .sheetImageName = "blueBoxSheet",
                                .touchBlocker = true,
                                .onTouchEnd = [this] { openKeyboard(); },
                                .touchSound = "tap"},
                               own);
  nameBox = class_box::create({.width = width - 2 * inset,
                               .height = height - 2 * inset,
                               .xPosition = inset,
                               .yPosition = inset,
                               .sheetImageName = "whiteBoxSheet"},
                              own);
  platform::Group* inner = nameBox->group.get();
  // Positions below are relative to the white box, which is smaller by the inset on both sides: a
  // width of 100 leaves 96.
  const double innerWidth = width - 2 * inset;
  const double innerHeight = height - 2 * inset;
  titleText = pixel_font_box::newTextBox("font_4normal", inBlack(words().title), {.layer = inner});
  titleText->setPosition(titleInset, titleInset, 0, 0);
  titleText->drawText();
  nameText = pixel_font_box::newTextBox("font_7normal_outlined", displayedName, {.layer = inner});
  // Centred across the box and anchored at the bottom edge, so the name grows upwards from 2 above
  // the border.
  nameText->setPosition(innerWidth / 2, innerHeight - titleInset, 0.5, 1);
  nameText->drawText();
  editIcon = platform::newImageRect(inner, "assets/images/gui/icon/button/edit.png", editSide, editSide);
  // x is the icon's centre, hence the half side: with an inner width of 96 it is 96 - 3 - 5.5 =
  // 87.5, and the icon ends 3 before the border.
  editIcon->x = innerWidth - editRight - editSide / 2;
  editIcon->y = innerHeight / 2;
}

// A paid rename puts the price in front: at a price of 50 the German button reads "50 -
// Bestätigen". makeConfirm() and refreshTitle() share this, so both give the same text.
std::string panel_name::confirmTitle() const {
  const std::string word(words().confirm);
  return payed ? std::to_string(price()) + " - " + word : word;
}

void panel_name::makeConfirm() {
  const double buttonWidth = payed ? paidWidth : freeWidth;
  // Decided once, when the panel opens; a balance that changes later does not update it. A balance
  // equal to the price is enough, and a free rename skips the lookup.
  affordable = !payed || item_records::balance(item_records::dAroz) >= price();
  // Centred under the panel and outside its box. A button wider than the panel hangs over evenly:
  // with a width of 100 the paid one starts at 50 - 57 = -7.
  confirmButton = class_button::create(
      {.width = buttonWidth,
       .height = buttonHeight,
       .xPosition = width / 2 - buttonWidth / 2,
       .yPosition = height + confirmBelow,
       .imageBackPath =
           payed ? "assets/images/gui/button/green_114x22" : "assets/images/gui/button/green_92x22",
       .pushable = true,
       .imageIconPath = payed ? "assets/images/money/currency_11" : "assets/images/button/icons/accept",
       .iconWidth = payed ? coinSide : acceptSide,
       .iconHeight = payed ? coinSide : acceptSide,
       .titleText = confirmTitle(),
       .grayScale = !affordable,
       .touchSound = "tap3",
       .onTouch = [this](const platform::TouchEvent&) { confirm(); }},
      group.get());
}

void panel_name::makeCloseButton() {
  const Data& d = data();
  // The button has a group of its own, because it belongs to the corner of the screen and must not
  // move with the panel. remove() therefore has to take this group away separately.
  platform::Group* own = platform::newGroup(nullptr);
  own->xScale = own->yScale = d.scaleN;
  closeGroup = own;
  closeButton = class_button::create({.xPosition = d.displayWidth - closeInset - closeSide,
                                      .yPosition = closeInset,
                                      .pushable = true,
                                      .imageIconPath = "assets/images/button/icons/close",
                                      .iconWidth = closeIconSide,
                                      .iconHeight = closeIconSide,
                                      .onTouch = [this](const platform::TouchEvent&) { cancel(); }},
                                     own);
}

// The checks cover a closed panel, where both parts are gone, and a panel without a Confirm
// button. The shown name does not depend on the language and is left alone.
void panel_name::refreshTitle() {
  if (titleText) {
    titleText->setText(inBlack(words().title));
    titleText->drawText();
  }
  if (confirmButton) confirmButton->updateText(confirmTitle());
}

void panel_name::setPosition(double x, double y, double anchorX, double anchorY) {
  platform::Group* own = group.get();
  if (own == nullptr) return;
  // The size is passed as it appears in the parent's units: a width of 100 at a scale of 3 counts
  // as 300. Without the factor the anchors would be off on a scaled panel.
  widget::setPosition(*own, width * own->xScale, height * own->yScale, {x, y, anchorX, anchorY});
}

void panel_name::setVisibility(double alpha, bool hitTestable) {
  if (platform::Group* own = group.get()) widget::setVisibility(*own, alpha, hitTestable);
}

void panel_name::openKeyboard() {
  // A placeholder is not offered for editing, so the keyboard starts empty. Any other last entry
  // comes back, even a refused one, so the player can correct it.
  const bool placeholder = entryText == "..." || entryText == "Your username";
  // The keyboard may answer after the panel is gone, so the callback holds a weak reference and
  // does not prolong the panel's life.
  std::weak_ptr<panel_name> self = weak_from_this();
  keyboard::init({.maxCharacters = maxCharacters,
                  .initialText = placeholder ? std::string() : entryText,
                  .textChacheId = "userNameCustomization",
                  .onEnter = [self](const std::string& text) {
                    // The lock alone is not enough: a closed panel may still be held elsewhere,
                    // and its nameText is already reset.
                    if (const auto panel = self.lock(); panel && panel->open) panel->enter(text);
                  }});
}

void panel_name::enter(const std::string& text) {
  // Kept before the check, so that openKeyboard() can offer a refused text again.
  entryText = text;
  // A refusal leaves acceptedName and the shown name as they were: after "Ann" was taken, a
  // refused second entry still lets Confirm use "Ann".
  switch (name_rules::check(text, initName)) {
    case name_rules::Entry::unauthorizedCharacters:
      return say(words().unauthorized);
    case name_rules::Entry::cannotBeUsed:
      return say(words().cannotBeUsed);
    case name_rules::Entry::accepted:
      acceptedName = text;
      return showName(text);
  }
}

void panel_name::showName(const std::string& name) {
  displayedName = name;
  nameText->setText(name);
  nameText->drawText();
}

void panel_name::confirm() {
  // The greyed button still receives touches; this is what stops the purchase, without a message.
  if (!affordable) return;
  // The first test guards the dereferences after it. The name shown at opening does not count as
  // accepted, so Confirm without a passed entry asks for a name.
  const bool usable = acceptedName && !name_rules::isPlaceholder(*acceptedName) &&
                      *acceptedName != initName && acceptedName->find("/n") == std::string::npos;
  if (!usable) return say(words().enterName);
  const std::string name = *acceptedName;
  storeName(name);
  if (payed) {
    // Payment comes after all checks, and the funds views are set after it so that they can show
    // the reduced balance.
    item_records::pay(item_records::dAroz, price(), 1);
    panel_funds::setAllView();
  }
  // Callback and name are local copies, because remove() may release the last reference to the
  // panel and its members with it.
  const auto confirmed = onConfirm;
  remove();
  if (confirmed) confirmed(name);
}

// The panel is closed before the callback runs, so onCancel may open another menu without this one
// still being listed. The callback is copied first for the same reason as in confirm().
void panel_name::cancel() {
  const auto cancelled = onCancel;
  remove();
  if (cancelled) cancelled();
}

void panel_name::remove() {
  if (!open) return;
  // Cleared first, so a second call, including the destructor's, finds nothing to do.
  open = false;
  const std::shared_ptr<panel_name> keep = weak_from_this().lock();  // none while destroyed
  // Buttons, texts and boxes go before the groups they were built in.
  confirmButton.reset();
  closeButton.reset();
  titleText.reset();
  nameText.reset();
  nameBox.reset();
  outerBox.reset();
  // The group owns the icon; the bare pointer is cleared before the group is removed and would
  // dangle otherwise.
  editIcon = nullptr;
  if (platform::Group* own = group.get()) own->removeSelf();
  group = nullptr;
  if (platform::Group* own = closeGroup.get()) own->removeSelf();
  closeGroup = nullptr;
  backdrop.reset();
  // Delisting can release the list's reference, so it comes last, with `keep` holding the object
  // until the function ends.
  data().delistMenu(this);
}
