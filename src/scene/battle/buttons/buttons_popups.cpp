// Run and Leave with their confirmation popups: running from a rare evo
// and leaving a duel between players ask first; cancelling sends nothing.
#include <array>
#include <string>
#include <string_view>

#include "data/data.h"
#include "module/language_table.h"
#include "scene/battle/buttons/buttons.h"
#include "scene/battle/buttons/buttons_parts.h"
#include "scene/battle/duel_requests.h"
#include "scene/battle/duel_view.h"

namespace buttons {
namespace {

// One language's wording for both popups. The table fills its rows by position, so a row must keep
// the order of these fields: swapping `leaveLeague` and `sure` would still compile and show the
// wrong message.
struct PopupTexts {
  std::string_view language;
  std::string_view leaveTitle;
  std::string_view leaveButton;
  std::string_view leaveLeague;
  std::string_view sure;  // the Leave message outside the league, and the rare evo's title
  std::string_view rare;  // "XXX" stands for the evo id
  std::string_view rareButton;
};

// EN-US first: it also serves EN-GB and any other code.
constexpr std::array<PopupTexts, 12> popupTexts{{
    {"EN-US", "Leave Vodu", "Leave", "You will lose 1 prestige point. Are you sure?", "Are you sure?",
     "This is a rare <evo>XXX</evo>./nAre you sure you want to run away?", "Yes, I'm sure."},
    {"DE", "Duell verlassen", "Verlassen", "Du verlierst 1 Prestige Punkt. Bist du sicher?",
     "Bist du sicher?", "Das ist ein seltenes <evo>XXX</evo>./nBist du sicher, dass du weglaufen möchtest?",
     "Ja, ich bin sicher."},
    {"ES", "Deja el duelo", "Deja", "Pierdes 1 punto de prestigio. ¿Estás seguro?", "¿Estás seguro?",
     "Esto es un <evo>XXX</evo> raro./n¿Estás seguro de que quieres huir?", "Sí, estoy seguro."},
    {"FR", "Quitter le duel", "Quitter", "Tu perdras 1 point de prestige. Tu es sûr ?", "Tu es sûr ?",
     "C'est un <evo>XXX</evo> rare./nÊtes-vous sûr de vouloir fuir ?", "Oui, je suis sûr."},
    {"IT", "Lascia il duello", "Lascia", "Perdi 1 punto prestigio. Sei sicuro?", "Sei sicuro?",
     "Questo è un <evo>XXX</evo> raro./nSei sicuro di voler scappare?", "Sì, sono sicuro."},
    {"NL", "Verlaat duel", "Verlaat", "Je verliest 1 prestigepunt. Weet je het zeker?", "Weet je het zeker?",
     "Dit is een zeldzaam <evo>XXX</evo>./nWeet je zeker dat je wilt wegrennen?", "Ja, ik ben zeker."},
    {"PT-PT", "Deixa o duelo", "Deixa", "Perdes 1 ponto de prestígio. Tens a certeza?", "Tens a certeza?",
     "Este é um <evo>XXX</evo> raro./nTens a certeza de que queres fugir?", "Sim, estou certo."},
    {"PT-BR", "Deixe o duelo", "Deixe", "Você perde 1 ponto de prestígio. Você tem certeza?",
     "Você tem certeza?", "Este é um <evo>XXX</evo> raro./nTem certeza de que quer fugir?",
     "Sim, estou certo."},
    {"RU", "Покинуть дуэль", "Покинуть", "Вы потеряете 1 очко престижа. Вы уверены?", "Вы уверены?",
     "Это редкое <evo>XXX</evo>./nВы уверены, что хотите убежать?", "Да, я уверен."},
    {"SV", "Lämna Duell", "Lämna", "Du kommer att förlora 1 prestigepoäng. Är du säker?", "Är du säker?",
     "Detta är ett sällsynt <evo>XXX</evo>./nÄr du säker på att du vill fly?", "Ja, jag är säker."},
    {"PL", "Opuść Pojedynek", "Opuść", "Stracisz 1 punkt prestiżu. Jesteś pewien?", "Jesteś pewien?",
     "To jest rzadkie <evo>XXX</evo>./nCzy jesteś pewien, że chcesz uciec?", "Tak, jestem pewien."},
    {"TR", "Düellodan Ayrıl", "Ayrıl", "1 prestij puanı kaybedeceksiniz. Emin misiniz?", "Emin misiniz?",
     "Bu nadir bir <evo>XXX</evo>./nKaçmak istediğinden emin misin?", "Evet, eminim."},
}};

// The language is asked for at each call and not kept here, so a popup takes the language in force
// when it is opened.
const PopupTexts& texts() {
  return language_table::pick(popupTexts, data().playerLanguage());
}

// The popup the menu still holds is removed before the new one takes its place, so a second tap on
// Run or Leave replaces the first popup instead of losing hold of it. `action` goes to the centre
// button and is not called here.
void confirm(Menu& menu, std::string_view title, const std::string& message, std::string_view button,
             std::function<void()> action) {
  if (menu.classPopup) menu.classPopup->remove();
  menu.classPopup = class_popup::create({.title = std::string(title),
                                         .message = message,
                                         .centerButtonText = std::string(button),
                                         .centerButtonFunction = std::move(action)});
}

// The rare evo's tag: the evo id of the opponent's first party entry, named by convertText.
std::string rareMessage(const Menu& menu) {
  // A missing opponent, a missing party or an empty party each end in a null `id`, which leaves
  // the tag empty as "<evo></evo>" instead of stopping the popup.
  const Json* foe = menu.view->opponent();
  const Json* party = foe != nullptr ? json::find(*foe, "party") : nullptr;
  const std::vector<const Json*> entries =
      party != nullptr ? json::listed(*party) : std::vector<const Json*>{};
  const Json* id = entries.empty() ? nullptr : json::find(*entries.front(), "evo_id");
  std::string message(texts().rare);
  // The result of `find` goes straight into `replace`, so each row's `rare` text must contain
  // "XXX"; without it `replace` would throw `std::out_of_range`. Only the first one is replaced:
  // the id "abc" turns "<evo>XXX</evo>" into "<evo>abc</evo>". This comes before `convertText`,
  // which has to see the id and not the placeholder.
  message.replace(message.find("XXX"), 3, id != nullptr ? json::asString(*id).value_or("") : "");
  return data().convertText(message);
}

// Reached straight from `tapRun` or later from the popup's button, so it asks for the menu again:
// it may have closed while the popup was up.
void run() {
  Menu* menu = parts::open();
  if (menu == nullptr || !menu->run) return;
  // `init` is set by `initSwap` for the first pick, so this is running before an evo was chosen.
  // The party list that came in with the button fades out too, and the request carries true. This
  // case stands before the retry test, so a cooldown does not hold it back.
  if (menu->run->init) {
    menu->run->init = false;
    menu->run->fade("out");
    fadeKoSwap("out");
    return parts::send(duel_requests::run(parts::ownPosition(), true));
  }
  // For a rare evo this is tested when the popup's button is pressed, not when Run is tapped, so
  // what counts is the wait left at that moment.
  if (menu->run->retryWidth() > 0) return;
  fadeMain("out");
  cleanAtkButtons();
  parts::send(duel_requests::run(parts::ownPosition(), false));
}

}  // namespace

namespace parts {

// Unless the duel's `isShiny` is true, the run starts at once. Otherwise the same `run` becomes
// the popup's action, so both ways pass through its checks.
void tapRun() {
  Menu* menu = open();
  if (menu == nullptr) return;
  if (!json::getBool(menu->view->duel, "isShiny")) return run();
  confirm(*menu, texts().sure, rareMessage(*menu), texts().rareButton, run);
}

// `duelLeague` changes only the message; the title, the button and the request are the same in and
// out of the league.
void tapLeave() {
  Menu* menu = open();
  if (menu == nullptr) return;
  const bool league = json::getBool(menu->view->duel, "duelLeague");
  // The action captures nothing and reads the own position when the button is pressed, so it keeps
  // no pointer to a menu that may have closed by then.
  confirm(*menu, texts().leaveTitle, std::string(league ? texts().leaveLeague : texts().sure),
          texts().leaveButton, [] { send(duel_requests::giveup(ownPosition())); });
}

}  // namespace parts

}  // namespace buttons
