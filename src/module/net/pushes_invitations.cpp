// The duel and trade invitations: the question in the speech bubbles of both
// players, their answer buttons mirrored between the two clients, a failed
// trade request's reason, and the trade screen's opening and closing.
#include <array>
#include <string>
#include <string_view>

#include "data/data.h"
#include "module/language_table.h"
#include "module/net/client.h"
#include "module/net/client_pushes.h"
#include "module/net/push_actors.h"
#include "module/sound/music.h"
#include "module/textbox/textboxManager.h"
#include "scene/world/actor/actor.h"
#include "scene/world/actor/actor_registry.h"
#include "scene/world/screen_slots.h"

namespace client_pushes {
namespace {

// One language's duel question and the two answers. Trade invitations use the same yes and no,
// which is why TradeTexts has none.
struct InvitationTexts {
  std::string_view language, duel, yes, no;
};

// A new language needs a row here and one in tradeTexts, since both are searched with the player's
// language. The size is fixed at 12: a further row does not compile until it is raised, and a size
// above the number of rows leaves empty texts at the end.
constexpr std::array<InvitationTexts, 12> invitationTexts{{
    {"EN-US", "Hey, wanna duel?", "Of course!", "No thanks."},
    {"DE", "Hey, Lust auf ein Duell?", "Ja, klar!", "Nein danke."},
    {"ES", "¿Quieres batirte en duelo?", "Sí, por supuesto.", "No, gracias."},
    {"FR", "Hey, tu veux te battre en duel ?", "Oui, bien sûr !", "Non, merci."},
    {"IT", "Ehi, vuoi fare un duello?", "Sì, certo!", "No, grazie."},
    {"NL", "Hé, wil je duelleren?", "Ja, natuurlijk!", "Nee, bedankt."},
    {"PT-PT", "Ei, queres duelar?", "Sim, claro!", "Não, obrigado."},
    {"PT-BR", "Ei, você quer duelar?", "Sim, é claro!", "Não, obrigado."},
    {"RU", "Эй, хочешь дуэль?", "Конечно!", "Нет, спасибо."},
    {"SV", "Hej, vill du duellera?", "Självklart!", "Nej tack."},
    {"PL", "Hej, chcesz się pojedynkować?", "Oczywiście!", "Nie, dziękuję."},
    {"TR", "Hey, düello yapmak ister misin?", "Tabii ki!", "Hayır, teşekkürler."},
}};

// noCertificate speaks to the player directly, while opponentHasNone speaks about the other one
// and carries the tag that their name replaces.
struct TradeTexts {
  std::string_view language, invitation, noCertificate, opponentHasNone;
};

// Must match the tag in the rows below to the letter. If a row lacked it, find would return npos
// and the replace in tradeRefused would throw std::out_of_range.
constexpr std::string_view opponentTag = "<opponent></opponent>";

constexpr std::array<TradeTexts, 12> tradeTexts{{
    {"EN-US", "Hi! Want to trade?", "You do not yet have a trade certificate.",
     "<opponent></opponent> does not yet have a trade certificate."},
    {"DE", "Hi! Lust auf einen Tausch?", "Du besitzt noch kein Handelszertifikat.",
     "<opponent></opponent> besitzt noch kein Handelszertifikat."},
    {"ES", "¡Hola! ¿Quieres intercambiar?", "Aún no tienes un certificado de comercio.",
     "<opponent></opponent> aún no tiene un certificado de comercio."},
    {"FR", "Salut! Envie d'échanger ?", "Vous n'avez pas encore de certificat de commerce.",
     "<opponent></opponent> n'a pas encore de certificat de commerce."},
    {"IT", "Ciao! Interessato ad uno scambio?", "Non hai ancora un certificato di commercio.",
     "<opponent></opponent> non ha ancora un certificato di commercio."},
    {"NL", "Hallo! Wil je ruilen?", "Je hebt nog geen handelscertificaat.",
     "<opponent></opponent> heeft nog geen handelscertificaat."},
    {"PT-PT", "Oi! Queres trocar?", "Ainda não possui um certificado de comércio.",
     "<opponent></opponent> ainda não possui um certificado de comércio."},
    {"PT-BR", "Oi! Você quer trocar?", "Você ainda não possui um certificado de comércio.",
     "<opponent></opponent> ainda não possui um certificado de comércio."},
    {"RU", "Привет! Хочешь обменяться?", "У вас еще нет торгового сертификата.",
     "<opponent></opponent> еще не имеет торгового сертификата."},
    {"SV", "Hej! Vill du byta?", "Du har ännu inget handelscertifikat.",
     "<opponent></opponent> har ännu inget handelscertifikat."},
    {"PL", "Cześć! Chcesz się wymienić?", "Nie masz jeszcze certyfikatu handlowego.",
     "<opponent></opponent> nie ma jeszcze certyfikatu handlowego."},
    {"TR", "Merhaba! Takas yapmak ister misin?", "Henüz bir ticaret sertifikasına sahip değilsiniz.",
     "<opponent></opponent> henüz bir ticaret sertifikasına sahip değil."},
}};

// Answers are counted from 1 in the order invitation() lists them: no is 1 and yes is 2. Swapping
// them there means changing this number and the answer2Blocked of invite().
constexpr int yesAnswer = 2;

// The invitation in a bubble: no, then yes; the whole push goes with it so
// the bubble can mirror its buttons.
DialogOptions invitation(std::string_view question, const Json& push, DialogCallback answered) {
  // The answers come from the duel table whatever the question is, so a trade in German also
  // offers "Nein danke." and "Ja, klar!".
  const InvitationTexts& texts = language_table::pick(invitationTexts, data().playerLanguage());
  return {.text = std::string(question),
          .callback = std::move(answered),
          .tapStop = true,
          .answers = {std::string(texts.no), std::string(texts.yes)},
          .duelRequest = push};
}

// The asker sees the question over the own avatar with yes blocked; the
// invited player over the asker's, and its yes sends `acceptAction`.
void invite(const Json& push, std::string_view question, const char* acceptAction) {
  // Both clients get the same push, and hostUserId decides which half runs. The player is used
  // without a null check below because requestDuel and requestTrade have already made sure there
  // is one.
  Data& d = data();
  if (push_actors::isOwnUser(push, "hostUserId")) {
    actor* player = actor_registry::player();
    // An opponent whose avatar isn't found only goes unmarked; the asker still sees the question.
    if (actor* opponent = push_actors::avatarOf(push, "opponentUserId")) opponent->interactionShown = true;
    music::playSound("chat", {.actor = player});
    // The asker's answer just ends the dialog and sends nothing to the server.
    DialogOptions asked = invitation(question, push, [](const DialogAnswer&) { data().dialog = false; });
    asked.answer2Blocked = true;
    return player->talk(std::move(asked));
  }
  // A failed request shows the invited player nothing. For trades, requestTrade has already dealt
  // with it before coming here.
  if (json::getBool(push, "fail")) return;
  actor* host = push_actors::avatarOf(push, "hostUserId");
  // Without the host's avatar there is no head to put the bubble over, so the invitation is
  // dropped before any state is changed.
  if (host == nullptr) return;
  d.activeInteraction = host;
  host->interactionShown = true;
  music::playSound("chat", {.actor = host});
  // The callback keeps acceptAction as a bare pointer and runs long after this call returns. That
  // works because the callers pass string literals; a pointer into a temporary string would
  // dangle.
  host->talk(invitation(question, push, [acceptAction](const DialogAnswer& answer) {
    data().dialog = false;
    // Only yes is sent. A no, or closing the bubble any other way, ends the dialog on this side
    // without a message from here.
    if (answer == DialogAnswer{yesAnswer}) client::send({{"action", acceptAction}, {"space", "user"}});
  }));
}

// Another player's name is their own text: the failure is drawn without markup.
void tradeRefused(const Json& push) {
  const Json* reason = json::find(push, "failReason");
  if (reason == nullptr || reason->is_null()) return;
  const TradeTexts& texts = language_table::pick(tradeTexts, data().playerLanguage());
  // Reason 1 means the player's own certificate is missing. Any other value, even one that is not
  // an integer, is told as the opponent's: with the name "Player7" the German text becomes
  // "Player7 besitzt noch kein Handelszertifikat."
  if (json::asInteger(*reason) == 1)
    return textboxManager::loadText({.text = std::string(texts.noCertificate)});
  // The table holds views of constant text, so the name is put into a copy.
  std::string text(texts.opponentHasNone);
  text.replace(text.find(opponentTag), opponentTag.size(), json::getString(push, "name"));
  textboxManager::loadText({.text = text, .literal = true});
}

}  // namespace

void requestDuel(Json& push) {
  if (actor_registry::player() == nullptr) return;
  invite(push, language_table::pick(invitationTexts, data().playerLanguage()).duel, "acceptDuel");
}

void requestTrade(Json& push) {
  // Comes before the check for the player because the refusal is shown in a text box and needs no
  // avatar.
  if (json::getBool(push, "fail")) return tradeRefused(push);
  if (actor_registry::player() == nullptr) return;
  invite(push, language_table::pick(tradeTexts, data().playerLanguage()).invitation, "acceptTrade");
}

void duelRequestHoldButton(Json& push) {
  // The bubble hangs over the asker on both clients: that is the own avatar for the asker and the
  // host's avatar for the invited player.
  actor* owner = push_actors::isOwnUser(push, "hostUserId") ? actor_registry::player()
                                                            : push_actors::avatarOf(push, "hostUserId");
  textboxClass* bubble = owner != nullptr && owner->overhead ? owner->overhead->textbox.get() : nullptr;
  // The avatar may be saying something else by now. Only a bubble that still holds an invitation
  // may be hidden or have its buttons changed.
  if (bubble == nullptr || !bubble->inDuelRequest) return;
  const std::string event = json::getString(push, "event");
  // Closing needs no button, so it is handled before buttonNum is read.
  if (event == "remove") return bubble->hideBox();
  const Json* buttonNum = json::find(push, "buttonNum");
  const auto number = buttonNum != nullptr ? json::asInteger(*buttonNum) : std::nullopt;
  // A missing or unreadable number gives end(), the same as a button the bubble does not have, so
  // one check below covers both cases.
  const auto button = number ? bubble->buttons.find(static_cast<int>(*number)) : bubble->buttons.end();
  if (button != bubble->buttons.end()) button->second->changeButtonState(event);
}

void startTrade(Json& push) {
  // The trade screen lives in the shared tradeMenu, where tradeChat looks for it when a line with
  // the trade flag arrives.
  data().tradeMenu = screen_slots::newTrade(json::getObject(push, "tradeData"));
}

void stopTrade(Json&) {
  // tradeMenu is emptied before remove() runs, so code reached from there finds no open trade. The
  // local pointer keeps the menu alive until remove() has returned, and with no trade open nothing
  // happens.
  if (const std::shared_ptr<Menu> open = std::exchange(data().tradeMenu, nullptr)) open->remove();
}

}  // namespace client_pushes
