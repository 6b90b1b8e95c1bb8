/*
 * Shows a consent popup that names three documents and asks for agreement in one message. create
 * hands over to the inherited build, which calls back into the two methods here: makeTitleExtras
 * once the title strip exists, makeMessage once the message box does. Buttons, Escape, the warning
 * and the teardown stay with popup_terms. The wording comes from two tables, the one here and the
 * one behind termsTexts, both looked up by the same language.
 */
#include "module/popups/popup_rights.h"

#include <array>

#include "module/language_table.h"
#include "module/text_color.h"

namespace {

struct RightsTexts {
  std::string_view language, licenceName, message;
};

// Holds the same twelve language codes as the table behind termsTexts; a new language belongs in
// both, because the popup mixes their words. The row count is part of the type: a row too many
// does not compile, a row too few leaves an empty one. Neighbouring string pieces join as they
// stand, so the space at a piece's end matters.
constexpr std::array<RightsTexts, 12> texts{{
    {"EN-US", "End User License Agreement",
     "To play, you must agree to our Terms and Conditions, Privacy Policy, and End User License Agreement "
     "after "
     "reading them."},
    {"DE", "Endbenutzer-Lizenzvereinbarung",
     "Um spielen zu können, musst du unsere AGB, Datenschutzrichtlinien und den Endbenutzer-Lizenzvertrag "
     "nach "
     "dem Lesen zustimmen."},
    {"ES", "Acuerdo de Licencia del Usuario Final",
     "Para jugar, debes aceptar nuestros Términos y Condiciones, Política de Privacidad y Contrato de "
     "Licencia de "
     "Usuario Final después de leerlos."},
    {"FR", "Contrat de Licence Utilisateur Final",
     "Pour jouer, vous devez accepter nos Conditions Générales, Politique de Confidentialité et Contrat de "
     "Licence Utilisateur Final après les avoir lus."},
    {"IT", "Accordo di Licenza per l'Utente Finale",
     "Per giocare, devi accettare i nostri Termini e Condizioni, l'Informativa sulla Privacy e il Contratto "
     "di "
     "Licenza per l'Utente Finale dopo averli letti."},
    {"NL", "Eindgebruikerslicentieovereenkomst",
     "Om te spelen, moet je onze Algemene Voorwaarden, Privacybeleid en Eindgebruikerslicentieovereenkomst "
     "na "
     "het lezen ermee eens zijn."},
    {"PT-PT", "Acordo de Licença do Utilizador Final",
     "Para jogar, tens de concordar com os nossos Termos e Condições, Política de Privacidade e Contrato de "
     "Licença do Utilizador Final após a leitura."},
    {"PT-BR", "Acordo de Licença do Usuário Final",
     "Para jogar, você deve concordar com nossos Termos e Condições, Política de Privacidade e Contrato de "
     "Licença do Usuário Final após lê-los."},
    {"RU", "Лицензионное соглашение для конечного пользователя",
     "Чтобы играть, вы должны согласиться с нашими Условиями использования, Политикой конфиденциальности и "
     "Лицензионным соглашением для конечного пользователя после их прочтения."},
    {"SV", "Användarlicensavtal",
     "För att spela måste du godkänna våra Villkor och bestämmelser, Integritetspolicy och "
     "Användarlicensavtal "
     "efter att du har läst dem."},
    {"PL", "Umowa licencyjna dla użytkownika końcowego",
     "Aby grać, musisz zgodzić się na nasze Warunki korzystania z usługi, Politykę prywatności i Umowę "
     "licencyjną dla użytkownika końcowego po ich przeczytaniu."},
    {"TR", "Son Kullanıcı Lisans Sözleşmesi",
     "Oynamak için, Şartlarımıza, Gizlilik Politikamıza ve Okuduktan sonra Kullanıcı Lisans Sözleşmesi'ne "
     "uymayı "
     "kabul etmelisiniz."},
}};

}  // namespace

std::shared_ptr<popup_rights> popup_rights::create(PopupTermsOptions options, platform::Group* parent) {
  std::shared_ptr<popup_rights> made(new popup_rights(std::move(options)));
  // 160 applies only when the options give no height.
  made->build(parent, 160);
  return made;
}

// Stacks the names under the title, 20, 40 and 60 units below a point half a unit above the
// strip's middle. A strip 20 high would put them at 29.5, 49.5 and 69.5.
void popup_rights::makeTitleExtras() {
  const TermsTexts& words = termsTexts(language);
  const std::array<std::string_view, 3> names = {words.termsLink, words.privacyLink,
                                                 language_table::pick(texts, language).licenceName};
  double below = 20;
  for (std::string_view name : names) {
    auto text =
        newText("font_5normal_outlined", name,
                {.letterSpacing = -1, .wordSpacing = 3, .displayedLinesNum = 1}, titleBack->group.get());
    text->setPosition(contentWidth() / 2, titleBack->height / 2 - 0.5 + below, 0.5, 0.5);
    text->drawText();
    documentNames.push_back(std::move(text));
    below += 20;
  }
}

// Draws the message directly, without the letter by letter start of popup_terms. Text 8 narrower
// than the box and 4 from its left edge leaves 4 at the right. No links are made, so the base's
// link buttons stay null.
void popup_rights::makeMessage() {
  messageText = newText("font_5normal_box", inBlack(language_table::pick(texts, language).message),
                        {.width = messageBack->width - 8,
                         .textAlign = pixel_font_box::Align::Left,
                         .letterSpacing = 1,
                         .wordSpacing = 4,
                         .lineHeight = 9},
                        messageBack->group.get());
  messageText->setPosition(4, 4, 0, 0);
  messageText->drawText();
}
