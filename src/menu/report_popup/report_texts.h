/*
 * Holds the wording of the report windows as one compile-time table with a row per language, and
 * hands out a whole row at a time. A caller passes the player's language to reportTexts() once and
 * reads the fields it needs from the returned row. The rows are filled by position, so the order
 * of the struct's members and the order of strings in each row have to change together.
 */
#pragma once
// The report popup's texts in the twelve interface languages.
#include <array>
#include <string_view>

#include "module/language_table.h"

// Thirteen views in the order the table fills them. Since they share one type, two swapped strings
// in a row still compile and show up only as wrong wording on screen, and a string left out shifts
// the later ones and leaves otherReason empty. The views point at string literals, which live as
// long as the program, so a view may be kept without copying its text.
struct ReportTexts {
  std::string_view language, title, selectReason, reasonLabel, send, reported, thanks, enterReason, confirm,
      tooShort, offensiveName, chatBehaviour, otherReason;
};

// The size is fixed at 12: a further language needs a larger number to compile, while a removed
// row without a smaller number leaves an empty row at the end. The `/n` in the thanks texts is a
// slash and a letter, not the C++ escape, so it reaches the text drawing as two characters. The 20
// in each tooShort text repeats report_reason::minimumLength and has to be changed along with it.
inline constexpr std::array<ReportTexts, 12> reportTextTable{{
    {"EN-US", "Report Player", "Select Reason:", "Reason:", "Send Report", "Player reported",
     "Thank you! /nWe will look into the case.", "Enter reason:", "Confirm",
     "The input must be at least 20 characters long.", "Offensive Username", "Inappropriate Behavior in Chat",
     "Other Reason"},
    {"DE", "Spieler melden", "Grund wählen:", "Grund:", "Meldung senden", "Spieler gemeldet",
     "Danke! /nWir sehen uns den Fall an.", "Grund eingeben:", "Bestätigen",
     "Die Eingabe muss mindestens 20 Zeichen lang sein.", "Anstößiger Name",
     "Unangemessenes Verhalten im Chat", "Anderer Grund"},
    {"ES", "Denunciar jugador", "Elige un motivo:", "Motivo:", "Enviar denuncia", "Jugador denunciado",
     "¡Gracias! /nRevisaremos el caso.", "Escribe el motivo:", "Confirmar",
     "El texto debe tener al menos 20 caracteres.", "Nombre ofensivo", "Conducta inapropiada en el chat",
     "Otro motivo"},
    {"FR", "Signaler le joueur", "Choisis un motif :", "Motif :", "Envoyer", "Joueur signalé",
     "Merci ! /nNous allons examiner le cas.", "Saisis le motif :", "Confirmer",
     "Le texte doit compter au moins 20 caractères.", "Pseudo offensant",
     "Comportement inapproprié dans le chat", "Autre motif"},
    {"IT", "Segnala giocatore", "Scegli un motivo:", "Motivo:", "Invia segnalazione", "Giocatore segnalato",
     "Grazie! /nEsamineremo il caso.", "Scrivi il motivo:", "Conferma",
     "Il testo deve avere almeno 20 caratteri.", "Nome offensivo", "Comportamento scorretto in chat",
     "Altro motivo"},
    {"NL", "Speler melden", "Kies een reden:", "Reden:", "Melding versturen", "Speler gemeld",
     "Bedankt! /nWe bekijken de zaak.", "Voer een reden in:", "Bevestigen",
     "De invoer moet minstens 20 tekens lang zijn.", "Beledigende naam", "Ongepast gedrag in de chat",
     "Andere reden"},
    {"PT-PT", "Denunciar jogador", "Escolhe o motivo:", "Motivo:", "Enviar denúncia", "Jogador denunciado",
     "Obrigado! /nVamos analisar o caso.", "Escreve o motivo:", "Confirmar",
     "O texto deve ter pelo menos 20 caracteres.", "Nome ofensivo", "Comportamento impróprio no chat",
     "Outro motivo"},
    {"PT-BR", "Denunciar jogador", "Escolha o motivo:", "Motivo:", "Enviar denúncia", "Jogador denunciado",
     "Obrigado! /nVamos analisar o caso.", "Digite o motivo:", "Confirmar",
     "O texto precisa ter pelo menos 20 caracteres.", "Nome ofensivo", "Comportamento impróprio no chat",
     "Outro motivo"},
    {"RU", "Пожаловаться", "Выберите причину:", "Причина:", "Отправить", "Жалоба отправлена",
     "Спасибо! /nМы рассмотрим этот случай.", "Введите причину:", "Подтвердить",
     "Текст должен быть не короче 20 символов.", "Оскорбительное имя", "Неподобающее поведение в чате",
     "Другая причина"},
    {"SV", "Anmäl spelare", "Välj orsak:", "Orsak:", "Skicka anmälan", "Spelare anmäld",
     "Tack! /nVi tittar på fallet.", "Skriv orsak:", "Bekräfta", "Texten måste vara minst 20 tecken lång.",
     "Stötande namn", "Olämpligt beteende i chatten", "Annan orsak"},
    {"PL", "Zgłoś gracza", "Wybierz powód:", "Powód:", "Wyślij zgłoszenie", "Gracz zgłoszony",
     "Dziękujemy! /nZajmiemy się tą sprawą.", "Wpisz powód:", "Potwierdź",
     "Tekst musi mieć co najmniej 20 znaków.", "Obraźliwa nazwa", "Niewłaściwe zachowanie na czacie",
     "Inny powód"},
    {"TR", "Oyuncuyu bildir", "Neden seç:", "Neden:", "Bildirimi gönder", "Oyuncu bildirildi",
     "Teşekkürler! /nDurumu inceleyeceğiz.", "Nedeni yaz:", "Onayla", "Metin en az 20 karakter olmalı.",
     "Saldırgan kullanıcı adı", "Sohbette uygunsuz davranış", "Başka neden"},
}};

// Returns a reference into the static table, so the caller may hold it for as long as it likes;
// for "DE" the `confirm` field reads "Bestätigen".
inline const ReportTexts& reportTexts(std::string_view language) {
  return language_table::pick(reportTextTable, language);
}
