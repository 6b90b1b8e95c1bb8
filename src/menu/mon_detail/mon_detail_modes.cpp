/*
 * Works out the label and grey state of the EVO screen's bottom button from the records passed in,
 * without touching the display or the screen's state. tradeButtonFor checks the untradeable lists,
 * then the player's offer, then how many evos would stay behind; breedButtonFor checks fertility,
 * then the first parent, then the egg. Both return a ModeButton that the screen applies. The
 * screen also calls the egg and DNA helpers itself, so button and breed request judge by the same
 * text ids.
 */
#include "menu/mon_detail/mon_detail_modes.h"

#include <algorithm>
#include <array>

#include "data/evo_records.h"
#include "menu/mon_detail/mon_detail_text.h"
#include "module/language_table.h"
#include "platform/utf8.h"

namespace {

// Stands in when a record has no fertility value, so such an evo counts as able to breed.
constexpr double defaultFertility = 5;

// The "already in trade" text is stored in normal case and turned to capitals in tradeButtonFor;
// the other labels are shown as written here.
constexpr std::array<ModeLabels, 12> labels{{
    {"EN-US", "SELECT", "NOT TRADEABLE", "Already in trade", "Last Duv not tradeable", "BREED", "DESELECT"},
    {"DE", "AUSWÄHLEN", "NICHT TAUSCHBAR", "Bereits im Tausch", "Letztes Duv nicht tauschbar", "ZÜCHTEN",
     "ABWÄHLEN"},
    {"ES", "SELECCIONAR", "NO INTERCAMBIABLE", "Ya en intercambio", "Último Duv no intercambiable", "CRIAR",
     "DESELECCIONAR"},
    {"FR", "SÉLECTIONNER", "NON ÉCHANGEABLE", "Déjà en échange", "Dernier Duv non échangeable", "ÉLEVER",
     "DÉSÉLECTIONNER"},
    {"IT", "SELEZIONARE", "NON SCAMBIABILE", "Già in scambio", "Ultimo Duv non scambiabile", "ALLEVARE",
     "DESELEZIONA"},
    {"NL", "SELECTEREN", "NIET RUILBAAR", "Al geruild", "Laatste Duv niet ruilbaar", "FOKKEN",
     "DESELECTEREN"},
    {"PT-PT", "SELECIONAR", "NÃO NEGOCIÁVEL", "Já em negociação", "Último Duv não negociável", "CRIAR",
     "DESELECIONAR"},
    {"PT-BR", "SELECIONAR", "NÃO NEGOCIÁVEL", "Já em negociação", "Último Duv não negociável", "CRIAR",
     "DESELECIONAR"},
    {"RU", "ВЫБРАТЬ", "НЕОБМЕНЯЕМЫЙ", "УЖЕ В ОБМЕНЕ", "Последний Эво нельзя обменять", "РАЗМНОЖИТЬ",
     "ОТМЕНИТЬ ВЫБОР"},
    {"SV", "VÄLJ", "EJ HANDLINGSBAR", "Redan i handel", "Sista Duv inte handelbar", "FÖDA", "AVMARKERA"},
    {"PL", "WYBIERZ", "NIETRADEOWALNE", "Już w handlu", "Ostatnie Duv nie jest wymienne", "ROZMNAŻAĆ",
     "ODZNACZ"},
    {"TR", "SEÇ", "TAKAS EDİLEMEZ", "Zaten takas ediliyor", "Son Duv takas edilemez", "ÜREMELİ",
     "SEÇİMİ İPTAL ET"},
}};

struct DnaMessage {
  std::string_view language, text;
};

// Kept apart from the labels because it is shown in a text box after a tap, not on the button.
constexpr std::array<DnaMessage, 12> sameDna{{
    {"EN-US", "Two Evos with the same DNA cannot be bred. Please select a different Duv."},
    {"DE",
     "Zwei Duv mit identischer DNA können nicht zur Zucht verwendet werden. Bitte wählen Sie ein anderes Duv "
     "aus."},
    {"ES", "Dos Duv con el mismo ADN no pueden ser criados. Por favor, elige otro Duv."},
    {"FR", "Deux Duv avec la même ADN ne peuvent pas être élevés. Veuillez choisir un autre Duv."},
    {"IT", "Due Duv con la stessa DNA non possono essere allevati. Si prega di scegliere un altro Duv."},
    {"NL", "Twee Duv met dezelfde DNA kunnen niet worden gefokt. Kies alstublieft een ander Duv."},
    {"PT-PT", "Dois Duv com o mesmo DNA não podem ser criados. Por favor, escolha outro Duv."},
    {"PT-BR", "Dois Duv com o mesmo DNA não podem ser criados. Por favor, escolha outro Duv."},
    {"RU", "Два Эво с одинаковой ДНК не могут быть выведены. Пожалуйста, выберите другой Эво."},
    {"SV", "Två Evos med samma DNA kan inte avlas. Vänligen välj en annan Duv."},
    {"PL", "Dwa Evos z tą samą DNA nie mogą być hodowane. Proszę wybrać innego Duv."},
    {"TR", "Aynı DNA'ya sahip iki Duv çiftleştirilemez. Lütfen başka bir Duv seçin."},
}};

// Ids compare by their text: the server sends them as numbers or as text.
bool sameId(const Json& a, const Json& b) {
  // A value without a text form equals nothing, not even another such value, so two missing ids
  // never match. The number 17 and the text "17" do match.
  const auto left = json::asString(a);
  return left && left == json::asString(b);
}

bool listsId(const Json& list, const Json& uniqueId) {
  const std::vector<const Json*> ids = json::listed(list);
  return std::any_of(ids.begin(), ids.end(), [&](const Json* id) { return sameId(*id, uniqueId); });
}

// The first `untradeable72` entry naming the evo counts when it has a purchase time.
bool lockedFor72Hours(const Json& untradeableData, const Json& uniqueId) {
  // Held in a local because listed hands out pointers, and the array they point into has to
  // outlive the loop.
  const Json entries = json::getArray(untradeableData, "untradeable72");
  for (const Json* entry : json::listed(entries))
    if (listsId(json::getArray(*entry, "untradeable_evo"), uniqueId))
      return json::find(*entry, "purchase_time") != nullptr;
  return false;
}

// The unique ids in the offer's "evo" slots.
std::vector<Json> offeredEvos(const Json& ownOffer) {
  // An evo slot without an id still adds a null entry, which is harmless because sameId matches it
  // with nothing.
  std::vector<Json> ids;
  const Json slots = json::getArray(ownOffer, "items");
  for (const Json* slot : json::listed(slots))
    if (json::getString(*slot, "itemType") == "evo")
      ids.push_back(json::find(*slot, "uniqueId") ? (*slot)["uniqueId"] : Json());
  return ids;
}

bool isIn(const std::vector<Json>& ids, const Json& uniqueId) {
  return std::any_of(ids.begin(), ids.end(), [&](const Json& id) { return sameId(id, uniqueId); });
}

}  // namespace

// The reference points into the constant table, so it and its texts stay valid for the whole run.
const ModeLabels& modeLabels(std::string_view language) {
  return language_table::pick(labels, language);
}

std::string_view sameDnaMessage(std::string_view language) {
  return language_table::pick(sameDna, language).text;
}

// The result depends on the order of the tests: a later one may overwrite the label of an earlier
// one, and the count of remaining evos is made only when nothing else has greyed the button.
ModeButton tradeButtonFor(const Json& uniqueId, const Json& untradeableData, const Json& ownOffer,
                          const Json& party, std::string_view language) {
  const ModeLabels& words = modeLabels(language);
  ModeButton button{.label = std::string(words.select)};
  // The permanent and the 72-hour lock give the same label; only the 72-hour lock also sets info,
  // which shows the info icon.
  const bool forGood = listsId(json::getArray(untradeableData, "untradeableEvoPermanent"), uniqueId);
  button.info = lockedFor72Hours(untradeableData, uniqueId);
  if (forGood || button.info) button = {std::string(words.notTradeable), true, button.info};
  const std::vector<Json> offered = offeredEvos(ownOffer);
  // Being in the offer wins over "not tradeable" for the label, while info keeps its value, so a
  // locked evo that is on offer still has its icon.
  if (isIn(offered, uniqueId)) {
    // Needs the UTF-8 version, as the texts hold accented and Cyrillic letters that a bytewise
    // conversion would miss.
    button.label = platform::utf8::upper(words.alreadyInTrade);
    button.grey = true;
  }
  if (button.grey) return button;
  const std::vector<const Json*> evos = json::listed(party);
  // Counts the party evos not yet on offer, the selected one included. An evo without a unique_id
  // matches no offer and counts as kept.
  const auto kept = std::count_if(evos.begin(), evos.end(), [&](const Json* evo) {
    return !isIn(offered, json::find(*evo, "unique_id") ? (*evo)["unique_id"] : Json());
  });
  // Offering this evo must leave at least one behind. With three in the party and one on offer,
  // kept is 2 and it may go; with two on offer, kept is 1 and the button turns grey.
  if (kept <= 1) button = {std::string(words.lastEvo), true, button.info};
  return button;
}

ModeButton breedButtonFor(const Json& evo, int position, std::optional<int> firstParent,
                          const Json* firstParentEvo, std::string_view language) {
  const ModeLabels& words = modeLabels(language);
  // An unset firstParent is unequal to any position, so before the first choice no row counts as
  // the parent.
  const bool isFirst = firstParent == position;
  // Fertility is tested first and greys the button even for the marked parent, which then shows
  // DESELECT in grey. A value of 0.5 fails, 1 passes.
  if (fertilityOf(evo) < 1) return {std::string(isFirst ? words.deselect : words.breed), true};
  if (isFirst) return {std::string(words.deselect)};
  // Only evos whose species share an egg id can be paired. With no first parent there is nothing
  // to compare and the button stays active.
  const bool otherEgg = firstParentEvo != nullptr && eggIdOf(*firstParentEvo) != eggIdOf(evo);
  return {std::string(words.breed), otherEgg};
}

double fertilityOf(const Json& evo) {
  return json::getNumber(evo, "fertility", defaultFertility);
}

// The egg belongs to the species, not to the single evo, so different evos can share it. An
// unknown species gives an empty text.
std::string eggIdOf(const Json& evo) {
  const Json* species = evo_records::speciesOf(evo);
  return species != nullptr ? mon_detail_text::field(*species, "egg_id") : "";
}

// The same field that breedTapped stores in selectedPublicId1. An empty result means no DNA is
// known, and breedTapped then skips the same-DNA test.
std::string dnaOf(const Json& evo) {
  return mon_detail_text::field(evo, "st_public_id");
}
