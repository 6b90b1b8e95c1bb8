/*
 * Asks whether an evo should give up a skill and runs the opener's action when the answer is
 * Confirm. The object is made first and built second: a dark backdrop, then a panel group with a
 * title strip, a message strip and a button strip, worded in the player's language. Backdrop,
 * Escape and Confirm all end in the same remove, which tells the opener and then takes the parts
 * down. A flag raised on building and lowered on closing makes a second close, or destruction
 * after a close, do nothing.
 */
#include "menu/mon_detail/skill_unlearn_popup.h"

#include <array>

#include "data/data.h"
#include "module/gui/popup_panel.h"
#include "module/gui/widget.h"
#include "module/hooks.h"
#include "module/language_table.h"
#include "module/pixelFont/pixel_font_box.h"
#include "module/text_color.h"
#include "platform/utf8.h"

namespace {

using pixel_font_box::Align;

constexpr double backdropAlpha = 0.8;
using popup_panel::inset;
// In the default width of 150 a strip of 144 leaves 3 at either side, and the message's 136 leaves
// 4 inside its strip. Four lines of 9 make 36 and fit the strip's 40, so more lines need a taller
// strip too.
constexpr double stripWidth = 144;
constexpr double titleHeight = 16;
constexpr double messageHeight = 40;
constexpr double messageWidth = 136;
constexpr int messageLines = 4;
constexpr double messageLineHeight = 9;
constexpr double buttonStripHeight = 16;
constexpr double buttonWidth = 92;
// Taller than its 16 high strip: centred at 8 it reaches from -3 to 19, 3 beyond the strip above
// and below.
constexpr double buttonHeight = 22;
constexpr double dnaSide = 9;
constexpr double dnaAdjustX = 3;

// "#1" stands for the skill's name.
struct Texts {
  std::string_view language, title, message, confirm;
};

constexpr std::array<Texts, 12> texts{{
    {"EN-US", "UNLEARN #1?",
     "Are you sure you want your Duv to unlearn #1? It will cost one fertility point.", "Confirm"},
    {"DE", "#1 VERLERNEN?", "Soll dein Duv #1 wirklich verlernen? Es kostet einen Fruchtbarkeitspunkt.",
     "Bestätigen"},
    {"ES", "¿OLVIDAR #1?", "¿Seguro que quieres que tu Duv olvide #1? Costará un punto de fertilidad.",
     "Confirmar"},
    {"FR", "OUBLIER #1 ?", "Veux-tu vraiment que ton Duv oublie #1 ? Cela coûtera un point de fertilité.",
     "Confirmer"},
    {"IT", "DISIMPARARE #1?", "Vuoi davvero che il tuo Duv disimpari #1? Costerà un punto fertilità.",
     "Conferma"},
    {"NL", "#1 AFLEREN?", "Weet je zeker dat je Duv #1 moet afleren? Het kost één vruchtbaarheidspunt.",
     "Bevestigen"},
    {"PT-PT", "ESQUECER #1?",
     "Tens a certeza de que queres que o teu Duv esqueça #1? Custará um ponto de fertilidade.", "Confirmar"},
    {"PT-BR", "ESQUECER #1?",
     "Tem certeza de que quer que seu Duv esqueça #1? Custará um ponto de fertilidade.", "Confirmar"},
    {"RU", "ЗАБЫТЬ #1?", "Точно хочешь, чтобы твой Duv забыл #1? Это будет стоить одно очко плодовитости.",
     "Подтвердить"},
    {"SV", "GLÖMMA #1?", "Vill du verkligen att din Duv glömmer #1? Det kostar en fertilitetspoäng.",
     "Bekräfta"},
    {"PL", "ZAPOMNIEĆ #1?", "Czy na pewno twój Duv ma zapomnieć #1? To kosztuje jeden punkt płodności.",
     "Potwierdź"},
    {"TR", "#1 UNUTULSUN MU?",
     "Duv'unun #1 becerisini unutmasını istediğine emin misin? Bir doğurganlık puanına mal olur.", "Onayla"},
}};

// Replaces only the first "#1", so a text can hold one placeholder; a text without it comes back
// unchanged. The 2 is the placeholder's length. "UNLEARN #1?" with "BITE" gives "UNLEARN BITE?".
std::string withName(std::string_view text, std::string_view name) {
  std::string filled(text);
  if (const size_t at = filled.find("#1"); at != std::string::npos) filled.replace(at, 2, name);
  return filled;
}

}  // namespace

SkillUnlearnTexts skillUnlearnTexts(std::string_view language, std::string_view abilityName) {
  const Texts& shown = language_table::pick(texts, language);
  // The titles are in capitals, so the name is raised to match them, while the message keeps it as
  // given.
  return {.title = withName(shown.title, platform::utf8::upper(abilityName)),
          .message = withName(shown.message, abilityName),
          .confirm = std::string(shown.confirm)};
}

std::shared_ptr<skill_unlearn_popup> skill_unlearn_popup::create(SkillUnlearnPopupOptions options,
                                                                 platform::Group* parent) {
  std::shared_ptr<skill_unlearn_popup> made(new skill_unlearn_popup(std::move(options)));
  // Building waits until a shared_ptr owns the object, because build calls shared_from_this, which
  // would throw inside the constructor.
  made->build(parent);
  return made;
}

// No shared_ptr owns the object any more, so the weak lock in remove yields null here, where
// shared_from_this would throw.
skill_unlearn_popup::~skill_unlearn_popup() {
  remove();
}

void skill_unlearn_popup::build(platform::Group* parent) {
  open = true;
  Data& d = data();
  d.menus.push_back(shared_from_this());
  // The backdrop closes it even where Confirm and Escape do not.
  touchBlocker = class_touch_blocker::create(
      {.background = "black", .alpha = backdropAlpha, .touchCallback = [this] { remove(); }}, parent);
  platform::Group* own = platform::newGroup(parent);
  group = own;
  // Inside a parent the popup takes the parent's scale; on the bare stage it has to apply scaleN
  // itself. setPosition relies on the same flag.
  scaled = parent == nullptr;
  if (scaled) own->xScale = own->yScale = d.scaleN;
  back = popup_panel::makeBack(width, height, own);
  const SkillUnlearnTexts words = skillUnlearnTexts(d.playerLanguage(), abilityName);
  makeTexts(words);
  makeConfirm(words.confirm);
  setPosition(xPosition.value_or(d.displayCenterX), yPosition.value_or(d.displayCenterY), anchorX, anchorY);
  onKeyEvent = popup_panel::closeOnEscape([this] { remove(); }, [this] { return preventRemove; });
}

void skill_unlearn_popup::makeTexts(const SkillUnlearnTexts& words) {
  titleBox = class_box::create({.width = stripWidth,
                                .height = titleHeight,
                                .xPosition = width / 2,
                                .yPosition = inset,
                                .anchorX = 0.5,
                                .sheetImageName = "whiteBoxSheet"},
                               group.get());
  titleText = pixel_font_box::newTextBox("font_5normal_outlined", words.title,
                                         {.width = stripWidth,
                                          .layer = titleBox->group.get(),
                                          .literal = true,
                                          .textCutOff = true,
                                          .textCutOffText = "..."});
  titleText->setPosition(stripWidth / 2, titleHeight / 2, 0.5, 0.5);
  titleText->drawText();
  messageBox = class_box::create({.width = stripWidth,
                                  .height = messageHeight,
                                  .xPosition = width / 2,
                                  .yPosition = inset + titleHeight + inset,
                                  .anchorX = 0.5,
                                  .sheetImageName = "whiteBoxSheet"},
                                 group.get());
  messageText = pixel_font_box::newTextBox("font_5normal_box", inBlack(words.message),
                                           {.width = messageWidth,
                                            .lineHeight = messageLineHeight,
                                            .displayedLinesNum = messageLines,
                                            .layer = messageBox->group.get()});
  messageText->setPosition(stripWidth / 2, messageHeight / 2, 0.5, 0.5);
  messageText->drawText();
}

void skill_unlearn_popup::makeConfirm(const std::string& word) {
  buttonBox = class_box::create({.width = stripWidth,
                                 .height = buttonStripHeight,
                                 .xPosition = width / 2,
                                 .yPosition = height - inset - buttonStripHeight,
                                 .anchorX = 0.5,
                                 .sheetImageName = "emptyBoxSheet"},
                                group.get());
  // The label carries the price beside the DNA icon: "Confirm" is shown as " 1 - Confirm".
  confirmButton = class_button::create({.width = buttonWidth,
                                        .height = buttonHeight,
                                        .xPosition = stripWidth / 2,
                                        .yPosition = buttonStripHeight / 2,
                                        .anchorX = 0.5,
                                        .anchorY = 0.5,
                                        .imageBackPath = "assets/images/gui/button/green_92x22",
                                        .pushable = true,
                                        .imageIconPath = "assets/images/gui/icon/other/dna_7x7",
                                        .iconWidth = dnaSide,
                                        .iconHeight = dnaSide,
                                        .iconAdjustX = dnaAdjustX,
                                        .titleText = " 1 - " + word,
                                        .touchSound = "tap3",
                                        .onTouch = [this](const platform::TouchEvent&) { confirm(); }},
                                       buttonBox->group.get());
}

// The action runs before the close, so the opener gets centerButtonFunction first and onRemove
// after it. With preventRemove the popup stays open, and another press runs the action again.
void skill_unlearn_popup::confirm() {
  widget::invoke(centerButtonFunction);
  if (!preventRemove) remove();
}

// Takes unscaled units: on the stage with a scaleN of 3, x 100 becomes 300 and a width of 150
// counts as 450. Inside a parent the factor is 1. Once the popup is closed the call does nothing.
void skill_unlearn_popup::setPosition(double x, double y, double toAnchorX, double toAnchorY) {
  if (!group) return;
  const double scale = scaled ? data().scaleN : 1;
  widget::setPosition(*group, width * scale, height * scale, {x * scale, y * scale, toAnchorX, toAnchorY});
}

void skill_unlearn_popup::remove() {
  if (!open) return;
  // Lowered before any callback runs, so an onRemove that closes the popup again returns at the
  // check above.
  open = false;
  // The callback and the delisting may drop the last outside reference; this one keeps the members
  // valid until the function ends.
  const std::shared_ptr<skill_unlearn_popup> keep = weak_from_this().lock();
  touchBlocker.reset();
  widget::invoke(onRemove);
  onKeyEvent.reset();
  data().delistMenu(this);
  // Button and texts go before the boxes whose groups they are drawn in, and the panel's own group
  // goes last.
  confirmButton.reset();
  messageText.reset();
  titleText.reset();
  buttonBox.reset();
  messageBox.reset();
  titleBox.reset();
  back.reset();
  if (platform::Group* own = group.get()) own->removeSelf();
  group = nullptr;
}

namespace skill_unlearn_module {

void install() {
  // Passes on three options and no parent: a popup opened through this slot is scaled on the
  // stage, centred, and closed by Confirm and Escape.
  hooks::slots().evoPanel.newSkillUnlearnPopup = [](const hooks::SkillUnlearnOptions& options) {
    return std::shared_ptr<Menu>(
        skill_unlearn_popup::create({.abilityName = options.abilityName,
                                     .centerButtonFunction = options.centerButtonFunction,
                                     .onRemove = options.onRemove}));
  };
}

}  // namespace skill_unlearn_module
