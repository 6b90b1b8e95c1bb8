// The new-player avatar screen: its box, controls, preview and Confirm.
#include "menu/first_customization/first_customization.h"

#include <algorithm>
#include <utility>

#include "data/avatar_records.h"
#include "data/data.h"
#include "menu/first_customization/avatar_steps.h"
#include "menu/first_customization/name_rules.h"
#include "module/assets/loadsave.h"
#include "module/gui/popup_panel.h"
#include "module/gui/widget.h"
#include "module/language_table.h"
#include "module/net/client.h"
#include "module/pixelFont/pixel_font_box.h"
#include "module/sound/music.h"
#include "module/spriteColors.h"
#include "module/textbox/textboxManager.h"
#include "scene/world/startup_roads.h"

namespace {

// Virtual pixels.
constexpr double panelWidth = 120;
constexpr double panelHeight = 28;
constexpr double panelAbove = 4;  // the name panel's bottom above the box
constexpr double iconSide = 16;
constexpr double topInset = 4;
constexpr double topTextBelow = 22;  // of the flag's and the gender word's middle
constexpr double titleMiddle = 11;
constexpr double previewTop = 64;
// Hair, face and skin rows, in the order used by rowLabels, arrows and the labels in
// refreshTexts(). The hair swatch shares row 0 and the eye swatch row 1.
constexpr std::array<double, 3> rowMiddles{44, 64, 84};
constexpr double labelLeft = 4;
// The arrows stand this far inside the box's quarter and three quarters, so
// the longest row label ("Skin color:") ends before the left arrow.
constexpr double arrowsInward = 26;
constexpr double swatchSide = 12;
constexpr double swatchRight = 4;
constexpr double confirmWidth = 92;
constexpr double confirmHeight = 22;
constexpr double confirmBelow = 3;
constexpr double acceptSide = 14;
constexpr double arrowBelow = 26;  // the turn arrow under the preview's middle
constexpr double arrowAlpha = 0.3;

constexpr std::array<FirstCustomizationTexts, 12> texts{{
    {"EN-US", "Choose your avatar", "Hair", "Eyes", "Skin color", "male", "female", "Confirm",
     "Enter your username!"},
    {"DE", "Wähle deinen Avatar", "Haare", "Augen", "Hautfarbe", "männlich", "weiblich", "Bestätigen",
     "Gib deinen Benutzernamen ein!"},
    {"ES", "Elige tu avatar", "Pelo", "Ojos", "Piel", "hombre", "mujer", "Confirmar",
     "¡Introduce tu nombre de usuario!"},
    {"FR", "Choisis ton avatar", "Cheveux", "Yeux", "Peau", "homme", "femme", "Confirmer",
     "Saisis ton nom d'utilisateur !"},
    {"IT", "Scegli il tuo avatar", "Capelli", "Occhi", "Pelle", "maschio", "femmina", "Conferma",
     "Inserisci il tuo nome utente!"},
    {"NL", "Kies je avatar", "Haar", "Ogen", "Huidskleur", "man", "vrouw", "Bevestigen",
     "Voer je gebruikersnaam in!"},
    {"PT-PT", "Escolhe o teu avatar", "Cabelo", "Olhos", "Pele", "masculino", "feminino", "Confirmar",
     "Introduz o teu nome de utilizador!"},
    {"PT-BR", "Escolha seu avatar", "Cabelo", "Olhos", "Pele", "masculino", "feminino", "Confirmar",
     "Digite seu nome de usuário!"},
    {"RU", "Выбери аватар", "Волосы", "Глаза", "Кожа", "мужской", "женский", "Подтвердить",
     "Введи имя пользователя!"},
    {"SV", "Välj din avatar", "Hår", "Ögon", "Hudfärg", "man", "kvinna", "Bekräfta",
     "Ange ditt användarnamn!"},
    {"PL", "Wybierz awatara", "Włosy", "Oczy", "Skóra", "mężczyzna", "kobieta", "Potwierdź",
     "Wpisz swoją nazwę użytkownika!"},
    {"TR", "Avatarını seç", "Saç", "Gözler", "Ten rengi", "erkek", "kadın", "Onayla", "Kullanıcı adını gir!"},
}};

struct LanguageName {
  std::string_view language, name;
};
constexpr std::array<LanguageName, 13> languageNames{{
    {"EN-US", "English"},
    {"EN-GB", "English"},
    {"DE", "Deutsch"},
    {"ES", "Español"},
    {"FR", "Français"},
    {"IT", "Italiano"},
    {"NL", "Dutch"},
    {"PT-PT", "Português"},
    {"PT-BR", "Brasil"},
    {"RU", "Русский"},
    {"SV", "Svenska"},
    {"PL", "Polski"},
    {"TR", "Türkçe"},
}};

// One step along a wrapping list; a value outside it steps onto its first
// (right) or last (left) entry.
template <size_t N>
int stepThrough(const std::array<int, N>& list, long long now, int step) {
  // `now` stays a long long here, so a huge stored number can't be cut down to an int that happens
  // to match an entry.
  const auto at = std::find(list.begin(), list.end(), now);
  if (at == list.end()) return step > 0 ? list.front() : list.back();
  const auto place = static_cast<long long>(at - list.begin());
  const long long size = static_cast<long long>(N);
  // The remainder of a negative number is negative in C++, so the size is added before the second
  // remainder. In a list of 8, a left step from place 0 gives -1, then 7, the last entry.
  return list[static_cast<size_t>(((place + step) % size + size) % size)];
}

// Hair colour is stored by name, unlike the eye colours, so the name's place in hairColorNames
// plus 1 gives the palette number. A missing or unknown name counts as colour 1. The names must
// keep the palette's order, because the colour popup pairs them by the same index.
platform::Color hairColorOf(const Json& record) {
  const std::string name = json::getString(record, "hair_color");
  const auto& names = spriteColors::hairColorNames;
  const auto at = std::find(names.begin(), names.end(), name);
  const long long index = at == names.end() ? 1 : at - names.begin() + 1;
  return spriteColors::colorAt(spriteColors::hair(), index).value_or(platform::Color{1, 1, 1, 1});
}

// One swatch stands for both eyes and shows the left one, so a choice for the right eye alone
// leaves its colour unchanged. A missing value counts as colour 1, and a number the palette has no
// colour for shows white.
platform::Color eyeColorOf(const Json& record) {
  return spriteColors::colorAt(spriteColors::eyes(), json::getInt(record, "eye_color_left", 1))
      .value_or(platform::Color{1, 1, 1, 1});
}

}  // namespace

const FirstCustomizationTexts& firstCustomizationTexts(std::string_view language) {
  return language_table::pick(texts, language);
}

std::string_view languageName(std::string_view language) {
  return language_table::pick(languageNames, language).name;
}

// build() needs shared_from_this(), so a shared_ptr must own the screen before it runs.
std::shared_ptr<first_customization> first_customization::create(FirstCustomizationOptions options) {
  std::shared_ptr<first_customization> screen(new first_customization(std::move(options)));
  screen->build();
  return screen;
}

void first_customization::install() {
  startup::roadSlots().firstCustomization = [](std::function<void()> onRemove) {
    // The returned pointer is dropped here, so the entry that build() adds to data().menus is what
    // is left to hold the screen.
    create({.firstTime = true, .onRemoveCallback = std::move(onRemove)});
  };
}

// Covers a screen destroyed while still open. After a normal remove() the `open` flag makes this
// call return at once.
first_customization::~first_customization() {
  remove();
}

// Looked up anew on each call, so a changed player language takes effect at the next refresh
// without anything to reset.
const FirstCustomizationTexts& first_customization::words() const {
  return firstCustomizationTexts(data().playerLanguage());
}

// The order matters: the box must exist before the preview, rows and swatches that are placed in
// its group, and the working copy must be filled before setView() and the refresh calls read it.
// The refresh calls come last and fill in the texts, the top row's buttons and the swatches.
void first_customization::build() {
  Data& d = data();
  open = true;
  d.menus.push_back(shared_from_this());
  platform::Group* own = platform::newGroup(nullptr);
  own->xScale = own->yScale = d.scaleN;
  group = own;
  background = platform::newImage(own, "menu/register/background.png", d.displayCenterX, d.displayCenterY);
  // Confirm is the only way on, so a tap beside the box does nothing.
  backdrop = class_touch_blocker::create(
      {.background = "black", .width = d.displayWidth, .height = d.displayHeight}, own);
  // A deep copy, so every change of hair, face, skin, gender or colour stays on this screen until
  // confirm() stores it. A player without a customization record starts from an empty object.
  customData = Data::deepCopy(json::getObject(d.playerData, "customization"));
  if (!customData.is_object()) customData = Json::object();
  const double boxTop = d.displayCenterY - boxHeight / 2;
  // Anchored at its bottom edge, the panel ends 4 above the box: the box is 112 high, so that is
  // 56 + 4 = 60 above the screen's middle.
  namePanel = panel_name::create({.xPosition = d.displayCenterX,
                                  .yPosition = boxTop - panelAbove,
                                  .anchorX = 0.5,
                                  .anchorY = 1,
                                  .width = panelWidth,
                                  .height = panelHeight},
                                 own);
  box = popup_panel::makeCentredBack(boxWidth, boxHeight, own);
  titleText = pixel_font_box::newTextBox("font_7normal_outlined", {}, {.layer = box->group.get()});
  setView();
  makeRows();
  makeConfirm();
  makeTurnArrow();
  refreshLanguage();
  refreshGender();
  refreshHairColor();
  refreshEyeColor();
}

void first_customization::makeRows() {
  platform::Group* inner = box->group.get();
  // The entries follow rowMiddles. The array is local, so each arrow's handler below takes its own
  // copy of the function.
  const std::array<std::function<void(int)>, 3> steps{[this](int step) { stepHair(step); },
                                                      [this](int step) { stepFace(step); },
                                                      [this](int step) { stepSkin(step); }};
  for (size_t row = 0; row < rowMiddles.size(); ++row) {
    rowLabels[row] = pixel_font_box::newTextBox("font_4normal", {}, {.layer = inner});
    for (int side = 0; side < 2; ++side) {
      const int step = side == 0 ? -1 : 1;
      // Left and right arrows of a row are neighbours in the array: the skin row's right arrow is
      // 2 * 2 + 1 = 5. Their middles are at x 45 + 26 = 71 and 135 - 26 = 109, which leaves the
      // preview at x 90 halfway between them.
      arrows[2 * row + side] = class_button::create(
          {.width = iconSide,
           .height = iconSide,
           .xPosition = side == 0 ? boxWidth / 4 + arrowsInward : boxWidth * 3 / 4 - arrowsInward,
           .yPosition = rowMiddles[row],
           .anchorX = 0.5,
           .anchorY = 0.5,
           .imageBackPath = "assets/images/gui/button/green_16x16",
           .pushable = true,
           .imageIconPath = side == 0 ? "assets/images/gui/icon/button/direction_left"
                                      : "assets/images/gui/icon/button/direction_right",
           .onTouch = [action = steps[row], step](const platform::TouchEvent&) { action(step); }},
          inner);
    }
  }
}

// The button belongs to the screen's own group and not to the box, because it stands below the
// box, 56 + 3 = 59 under the screen's middle. Its text is set again by refreshTexts() when the
// language changes.
void first_customization::makeConfirm() {
  const Data& d = data();
  confirmButton = class_button::create({.width = confirmWidth,
                                        .height = confirmHeight,
                                        .xPosition = d.displayCenterX,
                                        .yPosition = d.displayCenterY + boxHeight / 2 + confirmBelow,
                                        .anchorX = 0.5,
                                        .imageBackPath = "assets/images/gui/button/green_92x22",
                                        .pushable = true,
                                        .imageIconPath = "assets/images/button/icons/accept",
                                        .iconWidth = acceptSide,
                                        .iconHeight = acceptSide,
                                        .titleText = std::string(words().confirm),
                                        .onTouch = [this](const platform::TouchEvent&) { confirm(); }},
                                       group.get());
}

void first_customization::makeTurnArrow() {
  platform::Image* arrow = platform::newImage(box->group.get(), "menu/first_customization/turn.png",
                                              boxWidth / 2, previewTop + arrowBelow);
  arrow->alpha = arrowAlpha;
  // Only the end of a touch turns the avatar, so a tap counts once although the listener also gets
  // the other phases.
  arrow->addTouchListener([this](const platform::TouchEvent& event) {
    if (event.phase == platform::TouchPhase::Ended) turn();
    return true;
  });
  turnArrow = arrow;
}

// Runs again after each language change: the flag image is fixed when the button is made, so a new
// button replaces the old one.
void first_customization::makeTopRow() {
  platform::Group* inner = box->group.get();
  const std::string language = data().playerLanguage();
  flagButton = class_button::create({.width = iconSide,
                                     .height = iconSide,
                                     .xPosition = topInset,
                                     .yPosition = topInset,
                                     .imageBackPath = language_popup::flagImage(language),
                                     .onTouch =
                                         [this](const platform::TouchEvent&) {
                                           // Only a weak pointer is kept, so the popup may close
                                           // by itself; remove() closes it if it is still there.
                                           languagePopup = language_popup::create({.selfRef = this});
                                         }},
                                    inner);
}

// `rowY` is the row's middle, while the swatch is placed by its top left corner: the hair row at
// 44 gives y 44 - 6 = 38 and x 180 - 4 - 12 = 164. The colour is given at creation, so a new
// colour means a new swatch.
std::unique_ptr<class_button> first_customization::makeSwatch(double rowY, platform::Color color,
                                                              std::string mode) {
  return class_button::create(
      {.width = swatchSide,
       .height = swatchSide,
       .xPosition = boxWidth - swatchRight - swatchSide,
       .yPosition = rowY - swatchSide / 2,
       .imageBackPath = "assets/images/gui/colors/base",
       .setColor = color,
       .onTouch = [this, mode = std::move(mode)](const platform::TouchEvent&) { openColors(mode); }},
      box->group.get());
}

// The popup writes straight into customData through a raw pointer and calls back through selfRef.
// It must therefore not outlive this screen, which is why remove() closes it. No hairdresser
// record is passed, so eye colours go into the working copy alone.
void first_customization::openColors(std::string mode) {
  colorPopup = color_popup::create({.mode = std::move(mode), .customData = &customData, .selfRef = this});
}

// Any gender other than "female" uses the male list. A stored hair outside the list, such as one
// of the other gender's, steps onto the list's first or last entry; from 51, a left step in the
// female list wraps to 47.
void first_customization::stepHair(int step) {
  const long long now = json::getInt(customData, "hair");
  customData["hair"] = json::getString(customData, "gender") == "female"
                           ? stepThrough(femaleStartHairs, now, step)
                           : stepThrough(maleStartHairs, now, step);
  setView();
}

// Faces run from 1 to 25: right from 25 gives 1, left from 1 gives 25. A missing value counts as
// face 1, so the first step right gives 2.
void first_customization::stepFace(int step) {
  customData["mimic"] = avatar_steps::wrap(json::getInt(customData, "mimic", 1), step, faces);
  setView();
}

void first_customization::stepSkin(int step) {
  customData["skin_color"] = avatar_steps::wrap(json::getInt(customData, "skin_color", 1), step, skins);
  setView();
}

void first_customization::switchGender() {
  // Only a stored "male" turns to "female"; any other value, or none, becomes "male".
  const bool toFemale = json::getString(customData, "gender") == "male";
  customData["gender"] = toFemale ? "female" : "male";
  // The two start lists share no hair, so the old hair can't be kept and the new list's first one
  // is taken. The clothes numbers are the two starting clothes in first_files.h, whose images the
  // app carries.
  customData["hair"] = toFemale ? femaleStartHairs.front() : maleStartHairs.front();
  customData["clothes"] = toFemale ? 159 : 23;
  // Also redraws the preview through setView(), so the new hair and clothes need no call of their
  // own.
  refreshGender();
}

void first_customization::turn() {
  music::playSound("tap");
  // Goes 1, 2, 3, 4 and back to 1, as 4 % 4 + 1 = 1. The value is kept in the member, so a later
  // setView() draws the changed avatar facing the same way.
  direction = direction % 4 + 1;
  turnSprite();
}

// Called after each change to the working copy. The preview group and its touch listener are made
// once and then reused, and only the sprite layers are created again from customData. The box must
// exist by the first call.
void first_customization::setView() {
  if (!previewGroup) {
    platform::Group* preview = platform::newGroup(box->group.get());
    preview->x = boxWidth / 2;
    preview->y = previewTop;
    preview->addTouchListener([this](const platform::TouchEvent& event) {
      if (event.phase == platform::TouchPhase::Ended) turn();
      return true;
    });
    previewGroup = preview;
  }
  avatar::createSpriteLayers(*this, customData, *previewGroup, {.animate = true, .direction = direction});
}

// Turns the existing layers by switching each to the sequence for the new direction, such as
// "5-2", instead of creating them again as setView() does.
void first_customization::turnSprite() {
  const std::string idle = "5-" + std::to_string(direction);
  for (platform::Sprite* layer : layers()) {
    layer->setSequence(idle);
    layer->play();
  }
}

// The gender's image is part of the button, so the button is made anew. A record without a gender
// shows the male image, matching the word that refreshTexts() picks.
void first_customization::refreshGender() {
  genderButton = class_button::create(
      {.width = iconSide,
       .height = iconSide,
       .xPosition = boxWidth - topInset - iconSide,
       .yPosition = topInset,
       .imageBackPath = "assets/images/gui/gender/" + json::getString(customData, "gender", "male"),
       .onTouch = [this](const platform::TouchEvent&) { switchGender(); }},
      box->group.get());
  setView();
  refreshTexts();
}

// Everything here reads data().playerLanguage(), so the new language must be stored there before
// this is called.
void first_customization::refreshLanguage() {
  makeTopRow();
  if (namePanel) namePanel->refreshTitle();
  refreshTexts();
}

void first_customization::refreshTexts() {
  const FirstCustomizationTexts& shown = words();
  platform::Group* inner = box->group.get();
  const auto write = [inner](std::unique_ptr<pixel_font_box::TextBox>& text, std::string_view font,
                             const std::string& value) {
    // A text box is made on first use and only rewritten afterwards, so `font` counts just for the
    // first call. The title and row labels already exist when build() gets here.
    if (!text) text = pixel_font_box::newTextBox(font, {}, {.layer = inner});
    text->setText(value);
    text->drawText();
  };
  write(titleText, "font_7normal_outlined", std::string(shown.title));
  titleText->setPosition(boxWidth / 2, titleMiddle, 0.5, 0.5);
  write(languageText, "font_4normal", std::string(languageName(data().playerLanguage())));
  // The words are centred under their buttons: the flag's middle is at x 4 + 8 = 12 and the gender
  // button's at 180 - 4 - 8 = 168.
  languageText->setPosition(topInset + iconSide / 2, topTextBelow, 0.5, 0.5);
  const bool female = json::getString(customData, "gender") == "female";
  write(genderText, "font_4normal", std::string(female ? shown.female : shown.male));
  genderText->setPosition(boxWidth - topInset - iconSide / 2, topTextBelow, 0.5, 0.5);
  const std::array<std::string_view, 3> labels{shown.hair, shown.eyes, shown.skin};
  for (size_t row = 0; row < labels.size(); ++row) {
    write(rowLabels[row], "font_4normal", std::string(labels[row]) + ":");
    rowLabels[row]->setPosition(labelLeft, rowMiddles[row], 0, 0.5);
  }
  if (confirmButton) confirmButton->updateText(std::string(shown.confirm));
}

// Called by build() and by the colour popup after it has written the new colour, since the swatch
// takes its colour from the working copy.
void first_customization::refreshHairColor() {
  hairSwatch = makeSwatch(rowMiddles[0], hairColorOf(customData), "hair");
}

void first_customization::refreshEyeColor() {
  eyeSwatch = makeSwatch(rowMiddles[1], eyeColorOf(customData), "eyes");
}

void first_customization::confirm() {
  // Without an accepted name, or with one that is still a placeholder, the player is asked for a
  // name and the screen stays open. Nothing has been sent or stored at that point.
  const std::optional<std::string> name = namePanel ? namePanel->acceptedName : std::nullopt;
  if (!name || name_rules::isPlaceholder(*name)) {
    textboxManager::loadText({.text = std::string(words().enterName)});
    return;
  }
  Json& player = data().playerData;
  if (!player["misc"].is_object()) player["misc"] = Json::object();
  player["misc"]["user_name"] = *name;
  client::send({{"action", "userUpdateName"}, {"space", "user"}, {"userName", *name}});
  // The message is built from the working copy, then given its action and space. It goes out after
  // the name, and neither send is waited on for an answer here.
  Json look = avatar_records::lookBody(customData);
  look["action"] = "updateUserCustomization";
  look["space"] = "user";
  client::send(std::move(look));
  // Only now does the player's own record take over the look; it gets its own copy, apart from the
  // one this screen edits.
  avatar_records::setPlayerLook(Data::deepCopy(customData));
  loadsave::deleteFile("onRegister.json", platform::Folder::documents);
  // Must be set before remove(), which calls onRemoveCallback only when it is set.
  confirmed = true;
  remove();
}

// Removing the group takes the preview and its touch listener off the screen. The handle is
// cleared so that a later setView() would make a new group.
void first_customization::removeSprite() {
  if (platform::Group* preview = previewGroup.get()) preview->removeSelf();
  previewGroup = nullptr;
}

// Also runs when the screen is taken down without Confirm; the teardown is then the same but the
// callback is skipped.
void first_customization::remove() {
  if (!open) return;
  // Cleared first, so that a call coming back from the callback or a popup returns at once.
  open = false;
  // Keeps the object alive to the end of the function, as delistMenu() or the callback may drop
  // the last other owner.
  const std::shared_ptr<first_customization> keep = weak_from_this().lock();  // none while destroyed
  if (confirmed) widget::invoke(onRemoveCallback);
  // The popups go before the rest because they hold pointers to this screen and, for the colours,
  // to customData.
  if (const auto popup = colorPopup.lock()) popup->remove();
  if (const auto popup = languagePopup.lock()) popup->remove();
  removeSprite();
  if (namePanel) namePanel->remove();
  namePanel.reset();
  // The parts are released before the box, and the box before the group it was made in.
  for (auto& arrow : arrows) arrow.reset();
  for (auto& label : rowLabels) label.reset();
  hairSwatch.reset();
  eyeSwatch.reset();
  flagButton.reset();
  genderButton.reset();
  languageText.reset();
  titleText.reset();
  genderText.reset();
  confirmButton.reset();
  box.reset();
  backdrop.reset();
  // A plain pointer to an image inside the group, so it is cleared before the group goes and would
  // leave it dangling.
  background = nullptr;
  if (platform::Group* own = group.get()) own->removeSelf();
  group = nullptr;
  data().delistMenu(this);
}
