/*
 * Fills the shared info dialog with the rescue wording in the player's language and hands back the
 * opened dialog, leaving the button's action to the caller's options.
 */
#include "module/rescuePopup.h"

#include <array>
#include <string>
#include <string_view>

#include "data/data.h"
#include "module/language_table.h"

namespace rescuePopup {

namespace {

struct Texts {
  std::string_view language, title, message, button;
};

// There is no EN-GB row, unlike in the job card's table. Each row is filled by position: language,
// title, message, button.
constexpr std::array<Texts, 12> texts{{
    {"EN-US", "RESCUE SERVICE", "Let´s take you back to the last Vadu Vora.", "Confirm"},
    {"IT", "SERVIZIO DI SOCCORSO", "Ti riportiamo all'ultimo Vadu Vora.", "Conferma"},
    {"FR", "SERVICE DE SECOURS", "Nous te ramenons au dernier Vadu Vora.", "Confirmer"},
    {"ES", "SERVICIO DE RESCATE", "Te llevamos de vuelta al último Vadu Vora.", "Confirmar"},
    {"PT-PT", "SERVIÇO DE RESGATE", "Vamos levar-te de volta ao último Vadu Vora.", "Confirmar"},
    {"DE", "RETTUNGSDIENST", "Wir bringen dich zurück zum letzten Vadu Vora.", "Bestätigen"},
    {"PT-BR", "SERVIÇO DE RESGATE", "Vamos levar você de volta ao último Vadu Vora.", "Confirmar"},
    {"NL", "REDDINGSDIENST", "We brengen je terug naar de laatste Vadu Vora.", "Bevestigen"},
    {"RU", "СЛУЖБА СПАСЕНИЯ", "Вернём тебя к последней Vadu Vora.", "Подтвердить"},
    {"SV", "RÄDDNINGSTJÄNST", "Vi tar dig tillbaka till den senaste Vadu Vora.", "Bekräfta"},
    {"PL", "SŁUŻBA RATUNKOWA", "Zabierzemy cię z powrotem do ostatniej Vadu Vora.", "Potwierdź"},
    {"TR", "KURTARMA SERVİSİ", "Seni son Vadu Vora'ya geri götürelim.", "Onayla"},
}};

}  // namespace

std::shared_ptr<info_dialog> create(InfoDialogOptions options, platform::Group* parent) {
  // The language is read on each call, and the row belongs to a table that lasts for the whole
  // run, so holding a reference is enough.
  const Texts& own = language_table::pick(texts, data().playerLanguage());
  // The price is the service's own, not read from data.
  askQuestion(options, {own.title, own.message, " 5 - " + std::string(own.button), 80, 30});
  // Set after askQuestion, so these two values hold whatever the caller had put in the same
  // options. In EN-US the button then reads " 5 - Confirm".
  options.messageAtTop = true;
  options.centerButtonIcon = "assets/images/money/currency_1";
  return info_dialog::create(std::move(options), parent);
}

}  // namespace rescuePopup
