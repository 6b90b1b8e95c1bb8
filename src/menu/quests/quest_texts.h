/*
 * Holds the wording of the jobs screen as a compile-time table with one row per language, and
 * picks the row for the player's language. The list and the screen call questText when they draw a
 * headline or open a popup, and copy the views they need into strings. Nothing here is cached per
 * player, so a text follows the language in force when it is fetched, and one already drawn keeps
 * its wording until it is drawn again.
 */
#pragma once
// The jobs screen's own texts in every interface language.
#include <array>
#include <string_view>

#include "data/data.h"
#include "module/language_table.h"

// One row of the table, made of views into string literals, which live as long as the program. The
// rows are filled by position: a new field needs its text at the same place in each row. Since the
// fields share one type, two swapped texts still compile, and a text left out shifts the later
// ones forward and leaves collectReward empty.
struct QuestTexts {
  std::string_view language, noJobs, noJobsMessage, close, currentJobs, dailyJobs, finishedJobs, nextJobs,
      suspendTitle, suspendMessage, cancel, confirm, reward, receivedReward, collectReward;
};

// The size has to match the number of rows. One row too many fails to compile, but one too few is
// accepted and leaves a last entry whose language and texts are all empty. The outer braces are
// the array and the inner ones its element list.
inline constexpr std::array<QuestTexts, 13> questTexts{{
    {"EN-US", "NO JOBS", "You don´t have jobs yet.", "CLOSE", "Current jobs", "Daily jobs", "Finished jobs",
     "Next jobs:", "Suspend Task", "Do you really want to suspend this task?", "Cancel", "Confirm", "Reward",
     "Received reward", "Collect Reward"},
    {"EN-GB", "NO JOBS", "You don´t have jobs yet.", "CLOSE", "Current jobs", "Daily jobs", "Finished jobs",
     "Next jobs:", "Suspend Task", "Do you really want to suspend this task?", "Cancel", "Confirm", "Reward",
     "Received reward", "Collect Reward"},
    {"DE", "KEINE AUFTRÄGE", "Du hast noch keine Aufträge.", "SCHLIESSEN", "Aktuelle Aufträge",
     "Tagesaufträge", "Erledigte Aufträge", "Neue Aufträge:", "Auftrag abbrechen",
     "Möchtest du diesen Auftrag wirklich abbrechen?", "Abbrechen", "Bestätigen", "Belohnung",
     "Erhaltene Belohnung", "Belohnung abholen"},
    {"ES", "SIN TRABAJOS", "Aún no tienes trabajos.", "CERRAR", "Trabajos actuales", "Trabajos diarios",
     "Trabajos terminados", "Nuevos trabajos:", "Suspender tarea", "¿De verdad quieres suspender esta tarea?",
     "Cancelar", "Confirmar", "Recompensa", "Recompensa recibida", "Recoger recompensa"},
    {"FR", "AUCUNE MISSION", "Tu n'as pas encore de missions.", "FERMER", "Missions en cours",
     "Missions du jour", "Missions terminées", "Prochaines missions :", "Suspendre la tâche",
     "Veux-tu vraiment suspendre cette tâche ?", "Annuler", "Confirmer", "Récompense", "Récompense reçue",
     "Récupérer la récompense"},
    {"IT", "NESSUN LAVORO", "Non hai ancora lavori.", "CHIUDI", "Lavori attuali", "Lavori giornalieri",
     "Lavori completati", "Prossimi lavori:", "Sospendi compito", "Vuoi davvero sospendere questo compito?",
     "Annulla", "Conferma", "Ricompensa", "Ricompensa ricevuta", "Ritira ricompensa"},
    {"NL", "GEEN KLUSSEN", "Je hebt nog geen klussen.", "SLUITEN", "Huidige klussen", "Dagelijkse klussen",
     "Voltooide klussen", "Volgende klussen:", "Taak stoppen", "Wil je deze taak echt stoppen?", "Annuleren",
     "Bevestigen", "Beloning", "Ontvangen beloning", "Beloning ophalen"},
    {"PT-PT", "SEM TRABALHOS", "Ainda não tens trabalhos.", "FECHAR", "Trabalhos atuais", "Trabalhos diários",
     "Trabalhos concluídos", "Próximos trabalhos:", "Suspender tarefa", "Queres mesmo suspender esta tarefa?",
     "Cancelar", "Confirmar", "Recompensa", "Recompensa recebida", "Recolher recompensa"},
    {"PT-BR", "SEM TRABALHOS", "Você ainda não tem trabalhos.", "FECHAR", "Trabalhos atuais",
     "Trabalhos diários", "Trabalhos concluídos", "Próximos trabalhos:", "Suspender tarefa",
     "Você quer mesmo suspender esta tarefa?", "Cancelar", "Confirmar", "Recompensa", "Recompensa recebida",
     "Coletar recompensa"},
    {"RU", "НЕТ ЗАДАНИЙ", "У тебя пока нет заданий.", "ЗАКРЫТЬ", "Текущие задания", "Задания дня",
     "Выполненные задания", "Новые задания:", "Отменить задание", "Ты правда хочешь отменить это задание?",
     "Отмена", "Подтвердить", "Награда", "Полученная награда", "Забрать награду"},
    {"SV", "INGA UPPDRAG", "Du har inga uppdrag än.", "STÄNG", "Aktuella uppdrag", "Dagliga uppdrag",
     "Klara uppdrag", "Nya uppdrag:", "Avbryt uppgift", "Vill du verkligen avbryta den här uppgiften?",
     "Avbryt", "Bekräfta", "Belöning", "Mottagen belöning", "Hämta belöning"},
    {"PL", "BRAK ZADAŃ", "Nie masz jeszcze zadań.", "ZAMKNIJ", "Bieżące zadania", "Zadania dnia",
     "Ukończone zadania", "Nowe zadania:", "Wstrzymaj zadanie", "Czy na pewno chcesz wstrzymać to zadanie?",
     "Anuluj", "Potwierdź", "Nagroda", "Otrzymana nagroda", "Odbierz nagrodę"},
    {"TR", "GÖREV YOK", "Henüz görevin yok.", "KAPAT", "Güncel görevler", "Günlük görevler", "Biten görevler",
     "Yeni görevler:", "Görevi durdur", "Bu görevi gerçekten durdurmak istiyor musun?", "İptal", "Onayla",
     "Ödül", "Alınan ödül", "Ödülü al"},
}};

// Asks for the player's language on each call. Fetch the texts when drawing and do not keep them
// across a language change.
inline const QuestTexts& questText() {
  return language_table::pick(questTexts, data().playerLanguage());
}
