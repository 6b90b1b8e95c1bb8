/*
 * Supplies the text of the trade-lock notice and hands it to the general info dialog. A table
 * holds the notice per language, create() picks the row for the player's language, and info_dialog
 * builds the dialog from it. install() must run before the pickers' hook can open the notice; from
 * then on the hook calls create() with default options.
 */
#include "menu/trade/trade_info_popup.h"

#include <array>
#include <string_view>

#include "data/data.h"
#include "module/language_table.h"

namespace trade_info_popup {

namespace {

struct Text {
  std::string_view language, message;
};

// The array size is written out, so a new language needs a higher count as well as its row. A
// count above the number of rows would still compile and leave rows with empty views.
constexpr std::array<Text, 12> messages{{
    {"EN-US",
     "For security reasons, some items and Duv purchased through in-app purchases can only be exchanged 72 "
     "hours after purchase."},
    {"IT",
     "Per motivi di sicurezza, alcuni oggetti e Duv acquistati tramite acquisti in-app possono essere "
     "scambiati solo 72 ore dopo l'acquisto."},
    {"FR",
     "Pour des raisons de sécurité, certains objets et Duv achetés par achat intégré ne peuvent être "
     "échangés que 72 heures après l'achat."},
    {"ES",
     "Por motivos de seguridad, algunos objetos y Duv comprados mediante compras dentro de la app solo se "
     "pueden intercambiar 72 horas después de la compra."},
    {"PT-PT",
     "Por razões de segurança, alguns objetos e Duv comprados através de compras na app só podem ser "
     "trocados 72 horas após a compra."},
    {"DE",
     "Aus Sicherheitsgründen können einige per In-App-Kauf erworbene Gegenstände und Duv erst 72 Stunden "
     "nach dem Kauf getauscht werden."},
    {"PT-BR",
     "Por motivos de segurança, alguns itens e Duv comprados por compras no app só podem ser trocados 72 "
     "horas após a compra."},
    {"NL",
     "Om veiligheidsredenen kunnen sommige items en Duv die via in-app-aankopen zijn gekocht pas 72 uur na "
     "aankoop worden geruild."},
    {"RU",
     "В целях безопасности некоторые предметы и Duv, купленные через встроенные покупки, можно обменять "
     "только через 72 часа после покупки."},
    {"SV",
     "Av säkerhetsskäl kan vissa föremål och Duv som köpts via köp i appen bytas först 72 timmar efter "
     "köpet."},
    {"PL",
     "Ze względów bezpieczeństwa niektóre przedmioty i Duv kupione w aplikacji można wymienić dopiero 72 "
     "godziny po zakupie."},
    {"TR",
     "Güvenlik nedeniyle, uygulama içi satın alımlarla alınan bazı eşyalar ve Duv'lar ancak satın alımdan "
     "72 saat sonra takas edilebilir."},
}};

}  // namespace

std::shared_ptr<info_dialog> create(InfoDialogOptions options, platform::Group* parent) {
  // A message set by the caller is kept; the hook passes none, so it gets the table's text.
  if (options.message.empty())
    options.message = language_table::pick(messages, data().playerLanguage()).message;
  return info_dialog::create(std::move(options), parent);
}

void install() {
  // The lambda ignores what the picker asks about and drops the returned pointer, so this hook
  // keeps no hold on the notice.
  hooks::slots().itemParts.tradeInfoPopup = [](const hooks::TradeInfoOptions&) { create(); };
}

}  // namespace trade_info_popup
