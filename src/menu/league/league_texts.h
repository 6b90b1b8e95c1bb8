/*
 * Keeps one row of captions per interface language in a compile-time table and hands out the row
 * that fits a language code. The panels look the row up again whenever they draw a text, so no
 * state is kept here and a changed player language shows at the next drawing.
 */
#pragma once
// The league screen's texts in the twelve interface languages.
#include <array>
#include <string_view>

#include "module/language_table.h"

// The views point at string literals, which live as long as the program, so a caption can be
// passed on without owning it.
struct LeagueTexts {
  // The table fills these members by position. A member added or moved here needs the same change
  // in each row, or captions land under the wrong name without a compile error.
  std::string_view language, noRanking, notRanked, close, ended, weeklyTop, allTimeTop, collect,
      congratulations, yourRank;
};

// The size is fixed at 12: a further row without raising it does not compile, while a missing row
// would leave an empty entry at the end.
inline constexpr std::array<LeagueTexts, 12> leagueTextTable{{
    {"EN-US", "NO RANKING", "You are not in a ranking list yet.", "CLOSE", "ENDED", "Weekly Top",
     "Top 100 All Time", "Collect Reward", "Congratulations!", "Your Rank"},
    {"DE", "KEINE RANGLISTE", "Du bist noch in keiner Rangliste.", "SCHLIESSEN", "BEENDET", "Wochen-Top",
     "Top 100 aller Zeiten", "Belohnung holen", "Glückwunsch!", "Dein Rang"},
    {"ES", "SIN CLASIFICACIÓN", "Aún no estás en ninguna clasificación.", "CERRAR", "TERMINADO",
     "Top semanal", "Top 100 histórico", "Recoger premio", "¡Enhorabuena!", "Tu puesto"},
    {"FR", "AUCUN CLASSEMENT", "Tu n'es encore dans aucun classement.", "FERMER", "TERMINÉ",
     "Top de la semaine", "Top 100 de tous les temps", "Récupérer", "Félicitations !", "Ton rang"},
    {"IT", "NESSUNA CLASSIFICA", "Non sei ancora in una classifica.", "CHIUDI", "FINITO", "Top settimanale",
     "Top 100 di sempre", "Ritira premio", "Congratulazioni!", "Il tuo posto"},
    {"NL", "GEEN RANGLIJST", "Je staat nog niet in een ranglijst.", "SLUITEN", "AFGELOPEN", "Week-top",
     "Top 100 aller tijden", "Beloning halen", "Gefeliciteerd!", "Jouw rang"},
    {"PT-PT", "SEM CLASSIFICAÇÃO", "Ainda não estás numa classificação.", "FECHAR", "TERMINADO",
     "Top semanal", "Top 100 de sempre", "Recolher prémio", "Parabéns!", "A tua posição"},
    {"PT-BR", "SEM RANKING", "Você ainda não está em um ranking.", "FECHAR", "ENCERRADO", "Top semanal",
     "Top 100 de todos os tempos", "Pegar prêmio", "Parabéns!", "Sua posição"},
    {"RU", "НЕТ РЕЙТИНГА", "Вас ещё нет в рейтинге.", "ЗАКРЫТЬ", "ЗАВЕРШЕНО", "Топ недели",
     "Топ 100 за всё время", "Забрать награду", "Поздравляем!", "Ваше место"},
    {"SV", "INGEN RANKING", "Du är inte med i någon ranking än.", "STÄNG", "SLUT", "Veckans topp",
     "Topp 100 genom tiderna", "Hämta belöning", "Grattis!", "Din placering"},
    {"PL", "BRAK RANKINGU", "Nie jesteś jeszcze w żadnym rankingu.", "ZAMKNIJ", "ZAKOŃCZONO", "Top tygodnia",
     "Top 100 wszech czasów", "Odbierz nagrodę", "Gratulacje!", "Twoje miejsce"},
    {"TR", "SIRALAMA YOK", "Henüz bir sıralamada değilsin.", "KAPAT", "BİTTİ", "Haftanın zirvesi",
     "Tüm zamanların ilk 100'ü", "Ödülü al", "Tebrikler!", "Sıran"},
}};

// Returns a reference into the constant table, so the result may be kept.
inline const LeagueTexts& leagueTexts(std::string_view language) {
  return language_table::pick(leagueTextTable, language);
}
