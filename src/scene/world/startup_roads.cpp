// The three roads of the world entry that a screen leads: the new player's
// (starter images, the first customization), the terms not yet accepted and
// the account marked for deletion.
#include "scene/world/startup_roads.h"

#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <string_view>

#include "data/data.h"
#include "module/assets/loadsave.h"
#include "module/hooks.h"
#include "module/language_table.h"
#include "module/net/client.h"
#include "module/popups/popup_terms.h"
#include "module/sound/music.h"
#include "platform/console.h"
#include "platform/display.h"
#include "platform/timer.h"
#include "scene/world/starter_images.h"
#include "scene/world/startup_entry.h"

namespace startup {
namespace {

constexpr double androidCopyWaitMs = 1000;
constexpr double copyWaitMs = 1;
// Together with `day`, the period between marking and deletion in seconds: 30 * 86400 = 2592000.
constexpr double markedDays = 30;
constexpr double day = 86400;

// One language's texts. The views point at string literals, so they stay valid for the whole run.
struct DeletionTexts {
  std::string_view language, title, button, message;
};

// Each message must spell <USERNAME> and <DAYSCOUNT> exactly so, in every language, because
// deletionMessage replaces them by exact text. The array size has to follow the rows: one row too
// few would leave an empty entry, one too many does not compile.
constexpr std::array<DeletionTexts, 12> deletionTexts{{
    {"EN-US", "Account Marked for Deletion", "Reactivate Account",
     "Attention: Your account <USERNAME> is marked for deletion. You have the option to cancel this and "
     "reactivate your account. Otherwise, your account will be permanently deleted in <DAYSCOUNT> days."},
    {"DE", "Account zur Löschung vorgemerkt", "Account reaktivieren",
     "Achtung: Dein Account <USERNAME> ist zur Löschung vorgemerkt. Du hast die Möglichkeit, dies zu "
     "widerrufen und den Account zu reaktivieren. Andernfalls wird dein Account in <DAYSCOUNT> Tagen "
     "dauerhaft "
     "gelöscht."},
    {"FR", "Compte marqué pour suppression", "Réactiver le compte",
     "Attention : Votre compte <USERNAME> est marqué pour suppression. Vous avez la possibilité d'annuler "
     "cela "
     "et de réactiver votre compte. Sinon, votre compte sera définitivement supprimé dans <DAYSCOUNT> "
     "jours."},
    {"ES", "Cuenta marcada para eliminación", "Reactivar cuenta",
     "Atención: Tu cuenta <USERNAME> está marcada para eliminación. Tienes la opción de cancelar esto y "
     "reactivar tu cuenta. De lo contrario, tu cuenta será eliminada permanentemente en <DAYSCOUNT> días."},
    {"PT-PT", "Conta marcada para eliminação", "Reativar conta",
     "Atenção: A tua conta <USERNAME> está marcada para eliminação. Tens a opção de cancelar isto e reativar "
     "a "
     "tua conta. Caso contrário, a tua conta será permanentemente eliminada em <DAYSCOUNT> dias."},
    {"PT-BR", "Conta marcada para exclusão", "Reativar conta",
     "Atenção: Sua conta <USERNAME> está marcada para exclusão. Você tem a opção de cancelar isso e reativar "
     "sua conta. Caso contrário, sua conta será permanentemente excluída em <DAYSCOUNT> dias."},
    {"IT", "Account segnato per la cancellazione", "Riattiva account",
     "Attenzione: Il tuo account <USERNAME> è segnato per la cancellazione. Hai l'opzione di annullare ciò e "
     "riattivare il tuo account. Altrimenti, il tuo account sarà cancellato permanentemente in <DAYSCOUNT> "
     "giorni."},
    {"NL", "Account gemarkeerd voor verwijdering", "Account opnieuw activeren",
     "Let op: Je account <USERNAME> is gemarkeerd voor verwijdering. Je hebt de optie om dit te annuleren en "
     "je "
     "account te reactiveren. Anders wordt je account over <DAYSCOUNT> dagen permanent verwijderd."},
    {"RU", "Учетная запись отмечена для удаления", "Реактивировать аккаунт",
     "Внимание: Ваш аккаунт <USERNAME> отмечен для удаления. У вас есть возможность отменить это и "
     "реактивировать ваш аккаунт. В противном случае, ваш аккаунт будет окончательно удален через "
     "<DAYSCOUNT> "
     "дней."},
    {"SV", "Konto markerat för radering", "Återaktivera konto",
     "Observera: Ditt konto <USERNAME> är markerat för radering. Du har möjlighet att ångra detta och "
     "återaktivera ditt konto. Annars kommer ditt konto att permanent raderas om <DAYSCOUNT> dagar."},
    {"PL", "Konto oznaczone do usunięcia", "Reaktywuj konto",
     "Uwaga: Twoje konto <USERNAME> jest oznaczone do usunięcia. Masz możliwość anulowania tego i "
     "reaktywacji "
     "konta. W przeciwnym razie twoje konto zostanie trwale usunięte za <DAYSCOUNT> dni."},
    {"TR", "Hesap silinmek üzere işaretlendi", "Hesabı yeniden etkinleştir",
     "Dikkat: <USERNAME> hesabınız silinmek üzere işaretlendi. Bunu iptal etme ve hesabınızı yeniden "
     "etkinleştirme seçeneğiniz var. Aksi takdirde, hesabınız <DAYSCOUNT> gün içinde kalıcı olarak "
     "silinecektir."},
}};

Json misc() {
  return json::getObject(data().playerData, "misc");
}

// The search resumes behind the inserted value, so a value that contains the placeholder is not
// replaced again and cannot keep the loop going. The placeholder must not be empty, since an empty
// one is found at every position.
void replaceAll(std::string& text, std::string_view placeholder, const std::string& value) {
  for (size_t at = text.find(placeholder); at != std::string::npos;
       at = text.find(placeholder, at + value.size()))
    text.replace(at, placeholder.size(), value);
}

// ---- the new player ----

void afterCopy(bool done) {
  hooks::removeStatusBox();
  Data& d = data();
  if (!done) {
    // A failed copy ends the entry here: the box stays with the device name for support, the
    // register group is left on screen, and loadAndEnter is not called.
    return hooks::showStatusBox({.text = "ERROR HANDLING FILES",
                                 .textLower = "Please contact support.",
                                 .textLower3 = d.deviceName()});
  }
  // The group may already be gone, hence the test. Both handles are then emptied so that the
  // record no longer refers to the register screen.
  if (platform::Group* shown = d.afterRegisterGroup.get()) shown->removeSelf();
  d.afterRegisterGroup = {};
  d.afterRegisterBackground = {};
  // A named player too fetches what is outdated: a fresh device has no map images yet.
  if (json::getString(misc(), "user_name") != "...") return loadAndEnter();
  // Reached only while the user name is still "...". The screen receives loadAndEnter as its
  // continuation and must call it for the entry to go on; with no screen installed the entry goes
  // on directly.
  if (const auto& open = roadSlots().firstCustomization) return open(loadAndEnter);
  platform::console::print("Not available yet: the first customization screen");
  loadAndEnter();
}

// ---- the terms ----

platform::Group* showTermsBackground() {
  const Data& d = data();
  platform::Group* shown = platform::newGroup(nullptr);
  shown->xScale = shown->yScale = d.scaleN;
  platform::newImage(shown, "menu/register/background.png", d.displayCenterX, d.displayCenterY);
  return shown;
}

// Runs when the terms popup reports acceptance. It records the acceptance in three places: the
// local file, the server and the player data of this session.
void accept() {
  Data& d = data();
  d.termsAccepted = Json::array({true});
  // A failed save is only reported; the player still goes on, because the server is told and the
  // session's flag is set below.
  if (!loadsave::saveTable(d.termsAccepted, "terms.json"))
    platform::console::print("World entry: the terms could not be stored");
  client::send({{"action", "acceptTerms"}, {"space", "user"}});
  // Set here without waiting for a reply, so that a later roadChoice on the same player data does
  // not ask again.
  d.playerData["misc"]["terms_accepted"] = true;
  hooks::removeStatusBox();
  // Goes on with checkDeletion and not loadAndEnter, so an account that is also marked for
  // deletion still gets its popup.
  checkDeletion();
}

}  // namespace

// Created on the first call and returned by reference, so whoever fills a slot and afterCopy,
// which reads it, share one object.
RoadSlots& roadSlots() {
  static RoadSlots slots;
  return slots;
}

// Counts the whole days that lie strictly below the remaining seconds. Exactly 86400 gives 0,
// 86401 gives ceil(1.00001) - 1 = 1, and 172800 also gives 1; the full 2592000 gives 29. A period
// already over is negative and gives 0.
long long deletionDaysLeft(double remaining) {
  return remaining <= day ? 0 : static_cast<long long>(std::ceil(remaining / day)) - 1;
}

// The name goes in with quotation marks around it: for user Ann and 19 days the English text
// reads: Your account "Ann" is marked for deletion, and ends with: in 19 days.
std::string deletionMessage(std::string_view language, const std::string& userName, long long days) {
  std::string message(language_table::pick(deletionTexts, language).message);
  replaceAll(message, "<USERNAME>", "\"" + userName + "\"");
  replaceAll(message, "<DAYSCOUNT>", std::to_string(days));
  return message;
}

void newPlayerRoad() {
  starter_images::copy([](bool done) {
    // The result waits in the timer, captured by value, and afterCopy handles success and failure
    // alike after the delay: 1000 ms on Android, 1 ms elsewhere.
    const double waitMs = data().platform == "android" ? androidCopyWaitMs : copyWaitMs;
    data().timers.named["starterImagesTimer"] =
        platform::timer::performWithDelay(waitMs, [done](const platform::TimerEvent&) { afterCopy(done); });
  });
}

void termsRoad() {
  hooks::removeStatusBox();
  music::play("intro");
  // Held as a handle because the popup's callback outlives this function and the group may be
  // removed by then; get() is tested before use for that reason.
  const platform::Handle<platform::Group> background = showTermsBackground();
  const std::string language = data().playerLanguage();
  // An empty player language falls back to "EN-US". Acceptance runs accept, which continues the
  // chain, while onCancel only takes the background away.
  popup_terms::create({.language = language.empty() ? "EN-US" : language,
                       .onAccept = accept,
                       // Every removal, after an acceptance too: the background goes with the popup.
                       .onCancel =
                           [background] {
                             if (platform::Group* shown = background.get()) shown->removeSelf();
                           },
                       .preventRemove = true});
}

void deletionRoad() {
  const Data& d = data();
  const Json record = misc();
  // Time of marking plus 30 days minus the time in the record's currentTime, which the "join"
  // reply fills; the device clock plays no part. Marked at 1000000 and read at 1864000, ten days
  // later, 1728000 seconds remain, which deletionDaysLeft shows as 19 days.
  const double remaining = json::getNumber(record, "delete_account") + markedDays * day -
                           json::getNumber(d.currentTime, "timestamp");
  const std::string language = d.playerLanguage();
  const DeletionTexts& texts = language_table::pick(deletionTexts, language);
  // The button function is built before newPopup returns, so it captures this holder, which is
  // filled with the result afterwards. The pointer inside is weak, so the popup's own function
  // does not keep the popup alive.
  auto shown = std::make_shared<std::weak_ptr<Menu>>();
  // Only its button leads on: Escape would leave a screen with no way on but quitting.
  *shown = hooks::newPopup({.title = std::string(texts.title),
                            .message = deletionMessage(language, json::getString(record, "user_name"),
                                                       deletionDaysLeft(remaining)),
                            .displayedLinesNum = 10,
                            .messageAdjustY = 10,
                            .width = 160,
                            .height = 120,
                            .centerButtonText = std::string(texts.button),
                            .centerButtonFunction =
                                [shown] {
                                  // The entry goes on without waiting for a reply. It continues
                                  // with loadAndEnter because delete_account is still set in the
                                  // player data, and checkDeletion would open this popup again.
                                  client::send({{"action", "reactivateAccount"}, {"space", "user"}});
                                  loadAndEnter();
                                  if (const auto popup = shown->lock()) popup->remove();
                                },
                            .preventRemove = true,
                            .preventTouchBlocker = true});
}

// Has to run before roadChoice, and again after resetEntrySlots, or each road is reported as not
// available and passed over. The fourth slot, `enter`, is not touched here.
void installRoads() {
  EntrySlots& slots = entrySlots();
  slots.newPlayerRoad = newPlayerRoad;
  slots.termsRoad = termsRoad;
  slots.deletionRoad = deletionRoad;
}

}  // namespace startup
