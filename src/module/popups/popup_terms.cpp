/*
 * Asks the player to accept the terms, with a message, two document links and the buttons Decline
 * and Accept. build assembles the popup through virtual steps that popup_rights replaces, so the
 * order of those steps is a contract with it. Accept runs onAccept and then remove; Decline hides
 * the popup behind a warning, whose onCancel leads to restore. remove is the common end of Accept,
 * Escape and the backdrop, runs onCancel in all these cases and passes its open check once. While
 * the warning stands, warnPopup and blockEscape keep Decline and Escape from acting again.
 */
#include "module/popups/popup_terms.h"

#include <algorithm>
#include <array>

#include "app/settings.h"
#include "data/data.h"
#include "module/gui/popup_panel.h"
#include "module/gui/widget.h"
#include "module/hooks.h"
#include "module/language_table.h"
#include "module/pixelFont/pixel_font_box.h"
#include "module/text_color.h"
#include "platform/runtime.h"
#include "platform/system.h"

namespace {

using pixel_font_box::Align;

using popup_panel::messageTop;
using popup_panel::stripHeight;
constexpr double linksTop = 36;  // in the message box

// Each row is ten strings matched to TermsTexts by position, so two swapped strings would compile
// and show only on the screen. popup_rights also takes its title, two document names and button
// texts from here.
constexpr std::array<TermsTexts, 12> texts{{
    {"EN-US", "Accept Conditions", "Terms of Service", "Privacy Policy", "Decline", "Accept",
     "Consent Required", "To play, you must read and agree to our guidelines.",
     "By accepting, you agree to the guidelines.", "You must accept the terms to play the game."},
    {"DE", "Bedingungen akzeptieren", "Nutzungsbedingungen", "Datenschutzrichtlinie", "Ablehnen", "Annehmen",
     "Zustimmung erforderlich", "Um spielen zu können, musst du unsere Richtlinien lesen und zustimmen.",
     "Beim Annehmen stimmst du den Richtlinien zu.",
     "Du musst die Bedingungen akzeptieren, um das Spiel spielen zu können."},
    {"ES", "Aceptar condiciones", "Términos de Servicio", "Política de Privacidad", "Rechazar", "Aceptar",
     "Consentimiento requerido", "Para jugar, debes leer y aceptar nuestras directrices.",
     "Al aceptar, aceptas las directrices.", "Debes aceptar las condiciones para jugar al juego."},
    {"FR", "Accepter les conditions", "Conditions d'Utilisation", "Politique de Confidentialité", "Refuser",
     "Accepter", "Consentement requis", "Pour jouer, vous devez lire et accepter nos directives.",
     "En acceptant, vous acceptez les directives.", "Vous devez accepter les conditions pour jouer au jeu."},
    {"IT", "Accettare le condizioni", "Termini di Servizio", "Informativa sulla Privacy", "Rifiuta",
     "Accettare", "Consenso richiesto", "Per giocare, devi leggere e accettare le nostre linee guida.",
     "Accettando, accetti le linee guida.", "Devi accettare le condizioni per poter giocare."},
    {"NL", "Voorwaarden accepteren", "Gebruiksvoorwaarden", "Privacybeleid", "Afwijzen", "Accepteren",
     "Toestemming vereist", "Om te spelen, moet je onze richtlijnen lezen en ermee eens zijn.",
     "Door te accepteren, ga je akkoord met de richtlijnen.",
     "Je moet de voorwaarden accepteren om het spel te kunnen spelen."},
    {"PT-PT", "Aceitar condições", "Termos de Serviço", "Política de Privacidade", "Recusar", "Aceitar",
     "Consentimento necessário", "Para jogar, tens de ler e concordar com as nossas diretrizes.",
     "Ao aceitar, concordas com as diretrizes.", "Deves aceitar os termos para jogar o jogo."},
    {"PT-BR", "Aceitar condições", "Termos de Serviço", "Política de Privacidade", "Recusar", "Aceitar",
     "Consentimento necessário", "Para jogar, você deve ler e concordar com nossas diretrizes.",
     "Ao aceitar, você concorda com as diretrizes.", "Você deve aceitar os termos para jogar o jogo."},
    {"RU", "Принять условия", "Условия использования", "Политика конфиденциальности", "Отклонить", "Принять",
     "Требуется согласие", "Чтобы играть, вы должны прочитать и согласиться с нашими рекомендациями.",
     "Принимая, вы соглашаетесь с рекомендациями.", "Вы должны принять условия, чтобы начать игру."},
    {"SV", "Acceptera Villkor", "Villkor för tjänsten", "Integritetspolicy", "Avböj", "Acceptera",
     "Samtycke krävs", "För att spela måste du läsa och godkänna våra riktlinjer.",
     "Genom att godkänna, godkänner du riktlinjerna.", "Du måste acceptera villkoren för att spela spelet."},
    {"PL", "Akceptuj Warunki", "Warunki korzystania z usługi", "Polityka prywatności", "Odrzuć", "Akceptuj",
     "Wymagana zgoda", "Aby grać, musisz przeczytać i zaakceptować nasze wytyczne.",
     "Akceptując, zgadzasz się na wytyczne.", "Musisz zaakceptować warunki, aby zagrać w grę."},
    {"TR", "Koşulları Kabul Et", "Hizmet Koşulları", "Gizlilik Politikası", "Reddet", "Kabul Et",
     "Onay Gerekli", "Oynamak için, yönergelerimizi okuyup kabul etmelisiniz.",
     "Kabul ederek, yönergeleri kabul ediyorsunuz.", "Oyunu oynamak için şartları kabul etmelisin."},
}};

// A message revealed letter by letter, all of its lines at once.
void reveal(pixel_font_box::TextBox& text) {
  // Shows as many lines as the text was laid out in, so none has to wait for the others; an empty
  // text still gets 1.
  text.setDisplayedLinesNum(std::max<int>(1, static_cast<int>(text.positionedLinesNum())), true);
  text.setCallback("onTextEnd", [](pixel_font_box::TextBox&) {});
  text.drawText();
  text.start();
}

}  // namespace

const TermsTexts& termsTexts(std::string_view language) {
  return language_table::pick(texts, language);
}

std::shared_ptr<popup_terms> popup_terms::create(PopupTermsOptions options, platform::Group* parent) {
  std::shared_ptr<popup_terms> made(new popup_terms(std::move(options)));
  // build is called from outside the constructor because its virtual steps would not reach a
  // derived class there, and enlist needs the shared pointer to exist.
  made->build(parent, 140);
  return made;
}

popup_terms::~popup_terms() {
  remove();
}

void popup_terms::build(platform::Group* parent, double defaultHeight) {
  open = true;
  // A height in the options wins over the default of 140 or 160. From here on the optional holds a
  // value, which this method and makeButtons dereference.
  height = height.value_or(defaultHeight);
  enlist();
  makeFrame({.backdrop = !preventTouchBlocker,
             .background = background,
             .backgroundAlpha = backgroundAlpha,
             .width = width,
             .height = *height,
             .title = termsTexts(language).title},
            parent, [this] {
              if (!preventRemove) remove();
            });
  // Needs the title strip from makeFrame. The message box is made afterwards, so an override can't
  // use messageBack yet.
  makeTitleExtras();
  messageBack = class_box::create({.width = contentWidth(),
                                   .height = messageHeight(),
                                   .yPosition = messageTop,
                                   .sheetImageName = "whiteBoxSheet"},
                                  back->contentGroup);
  makeMessage();
  makeButtons();
  const Data& d = data();
  // An unplaced popup stands 5 above the middle: y = 235 on a display 480 high.
  setPosition(xPosition.value_or(d.displayCenterX), yPosition.value_or(d.displayHeight / 2 - 5), anchorX,
              anchorY);
  onKeyEvent = platform::runtime().addKeyListener([this](const platform::KeyEvent& event) {
    // blockEscape holds while the warning is up. The key is passed on to the other listeners, so
    // without the flag one Escape could close the warning and the terms together.
    if (event.phase == platform::KeyPhase::Up && event.keyName == "escape" && !preventRemove && !blockEscape)
      remove();
    return false;  // the key goes on to every other listener
  });
}

std::unique_ptr<pixel_font_box::TextBox> popup_terms::newText(const char* font, std::string_view text,
                                                              pixel_font_box::TextBoxOptions options,
                                                              platform::Group* layer) const {
  options.layer = layer;
  return pixel_font_box::newTextBox(font, text, std::move(options));
}

void popup_terms::makeMessage() {
  const TermsTexts& words = termsTexts(language);
  platform::Group* layer = messageBack->group.get();
  const double boxWidth = messageBack->width;
  const double boxHeight = messageBack->height;
  bob = platform::newImage(layer, "module/popup_terms/bob_terms.png");
  bob->anchorX = bob->anchorY = 1;
  bob->x = boxWidth - 4;
  bob->y = boxHeight;
  messageText = newText("font_5normal_box", inBlack(words.upperMessage),
                        {.width = boxWidth - 8,
                         .textAlign = Align::Left,
                         .letterSpacing = 1,
                         .wordSpacing = 4,
                         .lineHeight = 9,
                         .letterBlending = pixel_font_box::LetterBlending{}},
                        layer);
  messageText->setPosition(4, 4, 0, 0);
  reveal(*messageText);
  // The links are placed in their own group, so the tops 0 and 15 come out at 36 and 51 in the
  // message box.
  linkGroup = platform::newGroup(layer);
  linkGroup->y = linksTop;
  makeLink(0, words.termsLink, settings().termsUrl);
  makeLink(15, words.privacyLink, settings().privacyUrl);
  messageTextLower = newText("font_5normal_box", inBlack(words.lowerMessage),
                             {.width = boxWidth - 40,
                              .textAlign = Align::Left,
                              .letterSpacing = 1,
                              .wordSpacing = 4,
                              .lineHeight = 9,
                              .letterBlending = pixel_font_box::LetterBlending{}},
                             layer);
  // Anchored by its bottom, which moves up as the text gets taller: in a box 100 high, a text 18
  // high ends at 100 - 18 + 10 = 92.
  messageTextLower->setPosition(4, boxHeight - messageTextLower->height + 10, 0, 1);
  reveal(*messageTextLower);
}

// The first call fills termsButton and the second privacyButton, so the terms link has to be made
// first. The handler owns a copy of the url, as it runs long after this call.
void popup_terms::makeLink(double top, std::string_view label, const std::string& url) {
  auto button =
      class_button::create({.width = 12,
                            .height = 12,
                            .xPosition = 4,
                            .yPosition = top,
                            .imageBackPath = "assets/images/gui/button/green_12x12",
                            .pushable = true,
                            .imageIconPath = "module/popup_terms/view",
                            .iconWidth = 10,
                            .iconHeight = 10,
                            .touchSound = "tap3",
                            .onTouch = [url](const platform::TouchEvent&) { platform::os::openUrl(url); }},
                           linkGroup.get());
  (termsButton ? privacyButton : termsButton) = std::move(button);
  auto text = newText("font_4normal_outlined", label,
                      {.width = messageBack->width - 50,
                       .textAlign = Align::Left,
                       .letterSpacing = -1,
                       .wordSpacing = 3,
                       .lineHeight = 6},
                      linkGroup.get());
  text->setPosition(18, top + 6, 0, 0.5);
  text->drawText();
  linkLabels.push_back(std::move(text));
}

void popup_terms::makeButtons() {
  const TermsTexts& words = termsTexts(language);
  buttonsBack = popup_panel::makeButtonStrip(*back, *height);
  // Content 140 wide puts the centres at 36 and 104; buttons 66 wide then span 3 to 69 and 71 to
  // 137, which leaves 2 between them.
  declineButton = makeButton(words.decline, contentWidth() / 4 + 1, [this] { decline(); });
  acceptButton = makeButton(words.accept, contentWidth() * 0.75 - 1, [this] { accept(); });
}

// The button's lower edge lies one unit above the strip's. The actions passed in hold a bare this,
// which relies on the popup owning its buttons and dropping them in remove.
std::unique_ptr<class_button> popup_terms::makeButton(std::string_view title, double centreX,
                                                      std::function<void()> action) {
  return class_button::create(
      {.width = 66,
       .height = 22,
       .xPosition = centreX,
       .yPosition = stripHeight - 1,
       .anchorX = 0.5,
       .anchorY = 1,
       .imageBackPath = "assets/images/gui/button/green_66x22",
       .pushable = true,
       .titleText = std::string(title),
       .titleFont = titleFont,
       .touchSound = "tap3",
       .onTouch = [action = std::move(action)](const platform::TouchEvent&) { action(); }},
      buttonsBack->group.get());
}

void popup_terms::decline() {
  // One warning at a time; restore clears warnPopup and so lets the next Decline through.
  if (warnPopup) return;
  // Made transparent rather than removed, so that restore can bring the same popup back.
  group->alpha = 0;
  if (touchBlocker) touchBlocker->setVisibility(0, true);
  blockEscape = true;
  const TermsTexts& words = termsTexts(language);
  // Weak, because popup and warning could otherwise hold each other through warnPopup and this
  // callback; it also covers a popup that is gone before its warning closes.
  const std::weak_ptr<popup_terms> self = weak_from_this();
  warnPopup = hooks::newPopup({.title = std::string(words.warningTitle),
                               .message = std::string(words.warningMessage),
                               .centerButtonText = "OK",
                               .onCancel = [self] {
                                 if (const auto popup = self.lock()) popup->restore();
                               }});
  // Without a popup to show the warning in, the terms stay in view.
  if (!warnPopup) restore();
}

// Can also be reached from remove, when closing the warning runs its onCancel; the backdrop is
// gone by then, hence the check on it.
void popup_terms::restore() {
  if (platform::Group* own = group.get()) own->alpha = 1;
  if (touchBlocker) touchBlocker->setVisibility(1, true);
  warnPopup.reset();
  blockEscape = false;
}

void popup_terms::accept() {
  // onAccept may itself close the popup and drop the last other reference.
  const std::shared_ptr<popup_terms> keep = shared_from_this();
  widget::invoke(onAccept);
  // Runs onCancel as well, so on Accept both callbacks fire. If onAccept has already removed the
  // popup, this call returns at its open check.
  remove();
}

void popup_terms::remove() {
  if (!open) return;
  open = false;
  // Null when the destructor calls, where shared_from_this would throw; otherwise it holds the
  // popup past delist.
  const std::shared_ptr<popup_terms> keep = weak_from_this().lock();
  touchBlocker.reset();
  widget::invoke(onCancel);
  // Moved into a local first: closing the warning can call restore, which resets warnPopup, and
  // the warning has to outlive its own remove.
  if (const std::shared_ptr<Menu> warning = std::move(warnPopup)) warning->remove();
  onKeyEvent.reset();
  delist();
  linkLabels.clear();
  titleText.reset();
  messageText.reset();
  messageTextLower.reset();
  termsButton.reset();
  privacyButton.reset();
  declineButton.reset();
  acceptButton.reset();
  titleBack.reset();
  messageBack.reset();
  buttonsBack.reset();
  back.reset();
  bob = nullptr;
  if (platform::Group* own = group.get()) own->removeSelf();
  group = nullptr;
}

void popup_terms::enlist() {
  // Hands the list a shared pointer, so it must run after construction, and delist has to undo it
  // when the popup closes.
  data().menus.push_back(shared_from_this());
}

void popup_terms::delist() {
  data().delistMenu(this);
}
