/*
 * Supplies the title screen and its login popup with their wording, read from a table compiled
 * into the program. A caller passes a language code to registerTexts(), which hands the table and
 * the code to language_table::pick and returns the row chosen there. The rows are constants, so
 * there is no loading step and no order of calls to keep.
 */
#include "menu/register/register_texts.h"

#include <array>

#include "module/language_table.h"

namespace {

// Each row is filled by position, in the order RegisterTexts declares its fields: the language
// code, eight labels, then five messages, 14 strings in all. A string left out moves the later
// texts one field up and leaves codeExpired empty without a compile error, while a fifteenth
// string does not compile. Neighbouring literals with no comma between them join into one text, as
// in codeSent, so a lost comma has the same effect as a missing string. The count of 12 must match
// the rows: set too high, it adds a row of empty texts at the end.
constexpr std::array<RegisterTexts, 12> texts{{
    {"EN-US", "New Game", "Continue", "LOG IN", "E-MAIL", "ENTER VERIFICATION CODE", "VERIFICATION CODE",
     "CANCEL", "CONTINUE", "Please enter your email address.", "Please enter a valid email address!",
     "We sent you an e-mail with a VERIFICATION CODE. Check your SPAM folder "
     "if you can't find the e-mail with "
     "your code.",
     "Invalid verification code.", "Your verification code expired. Please try again."},
    {"DE", "Neues Spiel", "Fortsetzen", "ANMELDEN", "E-MAIL", "GIB DEN VERIFIZIERUNGSCODE EIN",
     "VERIFIKATIONSCODE", "ABBRECHEN", "FORTFAHREN", "Bitte geben Sie Ihre E-Mail-Adresse ein.",
     "Bitte geben Sie eine gültige E-Mail-Adresse ein!",
     "Wir haben dir eine E-Mail mit einem VERIFIKATIONSCODE geschickt. Schau "
     "in deinem SPAM-Ordner nach, wenn du "
     "die E-Mail mit deinem Code nicht findest.",
     "Ungültiger Verifizierungscode.",
     "Ihr Verifizierungscode ist abgelaufen. Bitte versuchen Sie es erneut."},
    {"ES", "Juego Nuevo", "Continuar", "INICIAR SESIÓN", "CORREO ELECTRÓNICO",
     "INGRESA EL CÓDIGO DE VERIFICACIÓN", "CÓDIGO DE VERIFICACIÓN", "CANCELAR", "CONTINUAR",
     "Por favor, introduce tu dirección de correo electrónico.",
     "¡Por favor, introduce una dirección de correo electrónico válida!",
     "Te hemos enviado un correo con un CÓDIGO DE VERIFICACIÓN. Revisa tu "
     "carpeta de SPAM si no encuentras el "
     "correo con tu código.",
     "Código de verificación no válido.",
     "Tu código de verificación ha caducado. Por favor, inténtalo de nuevo."},
    {"FR", "Nouvelle Partie", "Continuer", "CONNEXION", "E-MAIL", "ENTREZ LE CODE DE VÉRIFICATION",
     "CODE DE VÉRIFICATION", "ANNULER", "CONTINUER", "Veuillez entrer votre adresse e-mail.",
     "Veuillez entrer une adresse e-mail valide !",
     "On t'a envoyé un e-mail avec un CODE DE VÉRIFICATION. Vérifie ton "
     "dossier SPAM si tu ne trouves pas "
     "l'e-mail avec ton code.",
     "Code de vérification invalide.", "Votre code de vérification a expiré. Veuillez réessayer."},
    {"IT", "Nuova Partita", "Continua", "ACCEDI", "E-MAIL", "INSERISCI IL CODICE DI VERIFICA",
     "CODICE DI VERIFICA", "ANNULLA", "CONTINUA", "Inserisci il tuo indirizzo e-mail.",
     "Inserisci un indirizzo e-mail valido!",
     "Ti abbiamo inviato un'e-mail con un CODICE DI VERIFICA. Controlla la tua "
     "cartella SPAM se non riesci a "
     "trovare l'e-mail con il tuo codice.",
     "Codice di verifica non valido.", "Il tuo codice di verifica è scaduto. Riprova."},
    {"NL", "Nieuw Spel", "Doorgaan", "INLOGGEN", "E-MAIL", "VOER DE VERIFICATIECODE IN", "VERIFICATIECODE",
     "ANNULEREN", "DOORGAAN", "Voer alsjeblieft je e-mailadres in.",
     "Voer alsjeblieft een geldig e-mailadres in!",
     "We hebben je een e-mail gestuurd met een VERIFICATIECODE. Check je SPAM "
     "als je de e-mail met je code niet "
     "kunt vinden.",
     "Ongeldige verificatiecode.", "Je verificatiecode is verlopen. Probeer het opnieuw."},
    {"PT-PT", "Novo Jogo", "Continuar", "ENTRAR", "E-MAIL", "INSIRA O CÓDIGO DE VERIFICAÇÃO",
     "CÓDIGO DE VERIFICAÇÃO", "CANCELAR", "CONTINUAR", "Por favor, insira o seu endereço de e-mail.",
     "Por favor, insira um endereço de e-mail válido!",
     "Enviamos-te um e-mail com um CÓDIGO DE VERIFICAÇÃO. Verifica a tua pasta "
     "SPAM se não encontrares o e-mail "
     "com o teu código.",
     "Código de verificação inválido.", "O seu código de verificação expirou. Por favor, tente novamente."},
    {"PT-BR", "Novo Jogo", "Continuar", "ENTRAR", "E-MAIL", "INSIRA O CÓDIGO DE VERIFICAÇÃO",
     "CÓDIGO DE VERIFICAÇÃO", "CANCELAR", "CONTINUAR", "Por favor, insira o seu endereço de e-mail.",
     "Por favor, insira um endereço de e-mail válido!",
     "Te enviamos um e-mail com um CÓDIGO DE VERIFICAÇÃO. Verifica tua pasta "
     "de SPAM se não encontrar o e-mail "
     "com teu código.",
     "Código de verificação inválido.", "Seu código de verificação expirou. Por favor, tente novamente."},
    {"RU", "Новая игра", "Продолжить", "ВОЙТИ", "ЭЛ. ПОЧТА", "ВВЕДИТЕ КОД ПОДТВЕРЖДЕНИЯ", "КОД ПОДТВЕРЖДЕНИЯ",
     "ОТМЕНА", "ПРОДОЛЖИТЬ", "Пожалуйста, введите ваш адрес электронной почты.",
     "Пожалуйста, введите действительный адрес электронной почты!",
     "Мы отправили тебе письмо с КОДОМ ПОДТВЕРЖДЕНИЯ. Проверь папку СПАМ, если "
     "ты не можешь найти письмо с "
     "твоим кодом.",
     "Недействительный код подтверждения.", "Ваш код подтверждения истек. Пожалуйста, попробуйте еще раз."},
    {"SV", "Nytt spel", "Fortsätt", "LOGGA IN", "E-POST", "ANGE VERIFIERINGSKOD", "VERIFIKATIONSKOD",
     "AVBRYT", "FORTSÄTT", "Var vänlig ange din e-postadress.", "Var vänlig ange en giltig e-postadress!",
     "Vi skickade ett e-postmeddelande till dig med en VERIFIKATIONSKOD. Kolla "
     "din SPAM-mapp om du inte hittar "
     "e-postmeddelandet med din kod.",
     "Ogiltig verifieringskod.", "Din verifieringskod har gått ut. Var vänlig försök igen."},
    {"PL", "Nowa gra", "Kontynuuj", "ZALOGUJ SIĘ", "E-MAIL", "WPISZ KOD WERYFIKACYJNY", "KOD WERYFIKACYJNY",
     "ANULUJ", "KONTYNUUJ", "Proszę podać swój adres e-mail.", "Proszę podać prawidłowy adres e-mail!",
     "Wysłaliśmy Ci e-mail z KODEM WERYFIKACYJNYM. Sprawdź folder SPAM, jeśli "
     "nie możesz znaleźć e-maila z "
     "twoim kodem.",
     "Nieprawidłowy kod weryfikacyjny.", "Twój kod weryfikacyjny wygasł. Spróbuj ponownie."},
    {"TR", "Yeni Oyun", "Devam Et", "GİRİŞ YAP", "E-POSTA", "DOĞRULAMA KODUNU GİRİN", "DOĞRULAMA KODU",
     "İPTAL", "DEVAM ET", "Lütfen e-posta adresinizi girin.", "Lütfen geçerli bir e-posta adresi girin!",
     "Sana bir DOĞRULAMA KODU ile e-posta gönderdik. E-postanı bulamıyorsan "
     "SPAM klasörünü kontrol et.",
     "Geçersiz doğrulama kodu.", "Doğrulama kodunuzun süresi doldu. Lütfen tekrar deneyin."},
}};

}  // namespace

const RegisterTexts& registerTexts(std::string_view language) {
  // There is no fallback in this function: the "EN-US" row for an unknown language comes out of
  // pick, so that row must stay in the table. It stands first there; look at how pick finds it
  // before moving it.
  return language_table::pick(texts, language);
}
