/*
 * Builds the exit question in the player's language and hands it to the general info dialog. A
 * fixed table holds one row of texts per language; create picks a row, writes it into the caller's
 * options, attaches the exit action and passes the options on. Nothing is kept between calls, so
 * each call reads the player's language again.
 */
#include "module/turnOffPopup.h"

#include <array>
#include <string>
#include <string_view>

#include "data/data.h"
#include "module/language_table.h"
#include "platform/services.h"
#include "platform/window.h"

namespace turnOffPopup {

namespace {

// Views suffice because the rows below point at string literals, which live as long as the
// program; this also lets the table be a compile-time constant.
struct Texts {
  std::string_view language, title, message, button;
};

// Each row is language, title, message, button. All four have the same type, so swapped texts
// still compile. The array size is fixed at 12: a further row needs a higher number, while a
// removed one would leave an empty row at the end.
constexpr std::array<Texts, 12> texts{{
    {"EN-US", "Exit Game?",
     "Are you sure you want to leave the game? Your progress will be saved automatically.", "Exit Game"},
    {"DE", "Spiel beenden?",
     "Willst du das Spiel wirklich verlassen? Dein Fortschritt wird automatisch gespeichert.", "Beenden"},
    {"ES", "¿Salir del juego?",
     "¿Seguro que quieres salir del juego? Tu progreso se guardará automáticamente.", "Salir"},
    {"FR", "Quitter le jeu ?",
     "Veux-tu vraiment quitter le jeu ? Ta progression sera sauvegardée automatiquement.", "Quitter"},
    {"IT", "Uscire dal gioco?",
     "Vuoi davvero lasciare il gioco? I tuoi progressi verranno salvati automaticamente.", "Esci"},
    {"NL", "Spel verlaten?",
     "Weet je zeker dat je het spel wilt verlaten? Je voortgang wordt automatisch opgeslagen.", "Verlaten"},
    {"PL", "Wyjść z gry?", "Czy na pewno chcesz opuścić grę? Twoje postępy zostaną zapisane automatycznie.",
     "Wyjdź"},
    {"PT-BR", "Sair do jogo?",
     "Tem certeza de que quer sair do jogo? Seu progresso será salvo automaticamente.", "Sair"},
    {"PT-PT", "Sair do jogo?",
     "Tens a certeza de que queres sair do jogo? O teu progresso será guardado automaticamente.", "Sair"},
    {"RU", "Выйти из игры?", "Ты точно хочешь покинуть игру? Твой прогресс сохранится автоматически.",
     "Выйти"},
    {"SV", "Avsluta spelet?", "Vill du verkligen lämna spelet? Dina framsteg sparas automatiskt.", "Avsluta"},
    {"TR", "Oyundan çık?", "Oyundan çıkmak istediğine emin misin? İlerlemen otomatik olarak kaydedilecek.",
     "Çık"},
}};

}  // namespace

std::shared_ptr<info_dialog> create(InfoDialogOptions options, platform::Group* parent) {
  const Texts& own = language_table::pick(texts, data().playerLanguage());
  askQuestion(options, {own.title, own.message, std::string(own.button), 90, 40});
  // Set after askQuestion, so this action stands whatever the caller's options held. It captures
  // nothing and can therefore run long after create has returned.
  options.centerButtonFunction = [] { platform::window().requestExit(); };
  return info_dialog::create(std::move(options), parent);
}

}  // namespace turnOffPopup
