// The EVO screen's bottom button in trade mode (pick the evo for the offer)
// and in breed mode (choose two parents and confirm the breed).
#include <utility>

#include "data/data.h"
#include "data/evo_records.h"
#include "menu/mon_detail/breed_accept_popup.h"
#include "menu/mon_detail/mon_detail.h"
#include "menu/mon_detail/mon_detail_modes.h"
#include "module/hooks.h"
#include "module/net/client.h"
#include "module/sound/sound_service.h"
#include "module/textbox/textboxManager.h"
#include "platform/console.h"

namespace {

constexpr double buttonWidth = 122;
constexpr double buttonHeight = 22;
constexpr double infoSide = 8;
constexpr double infoGap = 3;

// The party record at a 1-based position, or nullptr.
const Json* partyAt(std::optional<int> position) {
  // The result points into the party data, so it must not be kept past a change of the party.
  const std::vector<const Json*> party = json::listed(data().playerParty);
  if (!position || *position < 1 || static_cast<std::size_t>(*position) > party.size()) return nullptr;
  return party[static_cast<std::size_t>(*position) - 1];
}

// A null record and a missing key both give a null Json, so callers can pass a lookup's result on
// unchecked.
Json fieldOf(const Json* record, std::string_view key) {
  const Json* value = record != nullptr ? json::find(*record, key) : nullptr;
  return value != nullptr ? *value : Json();
}

// The egg id as the species record stores it, number or text, for sending on; eggIdOf gives the
// text used for comparing.
Json eggOfSpecies(const Json& evo) {
  return fieldOf(evo_records::speciesOf(evo), "egg_id");
}

// The grey flag is stored beside the look because the tap handlers consult it, not the button.
void show(class_button& button, const ModeButton& state, bool& grey) {
  button.updateText(state.label);
  button.setGrayScale(state.grey);
  grey = state.grey;
}

}  // namespace

void mon_detail::openForTrade(TradeSelection selection) {
  if (open) return platform::console::print("The EVO screen is open already: no evo picked for the trade");
  // All fields are in place before init, since init already selects row 1 and updateTradeButton
  // then reads untradeableData and tradeData.
  untradeableData = std::move(selection.untradeableData);
  tradeData = std::move(selection.ownOffer);
  onSelect = std::move(selection.onSelect);
  onRemoveCallback = std::move(selection.onRemoveCallback);
  trade = true;
  init();
}

void mon_detail::makeBottomButton() {
  if (!trade && !breed) return;
  const std::string language = data().playerLanguage();
  const bool titleLower = breed || language == "DE" || language == "FR";
  // Centred under the panel: for a panel 120 wide at x 162 this gives 162 + (120 - 122) / 2 = 161,
  // and the info icon lands at 161 + 122 + 3 = 286.
  const double left = layout.panelLeft + (layout.width - buttonWidth) / 2;
  const double top = layout.bottomButtonTop();
  auto button = class_button::create(
      {.width = buttonWidth,
       .height = buttonHeight,
       .xPosition = left,
       .yPosition = top,
       .imageBackPath = "assets/images/gui/button/green_122x22",
       .pushable = true,
       .titleText = breed ? std::string(modeLabels(language).breed) : "",
       .titleFont = "font_8black",
       .titleAdjustY = titleLower ? 1.0 : 0.0,
       .onTouch = [this](const platform::TouchEvent&) { breed ? breedTapped() : tradeTapped(); }},
      group.get());
  bottomGrey = false;
  if (breed) {
    breedButton = std::move(button);
    return;
  }
  tradeButton = std::move(button);
  tradeInfoButton = class_button::create(
      {.width = infoSide,
       .height = infoSide,
       .xPosition = left + buttonWidth + infoGap,
       .yPosition = top + 1,
       .imageBackPath = "assets/images/gui/button/info_8x8",
       .onTouch =
           [this](const platform::TouchEvent&) {
             // The evo is looked up at the touch, so the popup is about whichever row is selected
             // then.
             if (panelRight)
               hooks::openTradeInfoPopup({.uniqueId = fieldOf(&panelRight->monData, "unique_id"),
                                          .untradeableData = untradeableData});
           }},
      group.get());
  // Hidden until updateTradeButton finds a 72-hour lock on the selected evo.
  tradeInfoButton->group->isVisible = false;
}

void mon_detail::updateTradeButton() {
  if (!tradeButton || !panelRight) return;
  const ModeButton state = tradeButtonFor(fieldOf(&panelRight->monData, "unique_id"), untradeableData,
                                          tradeData, data().playerParty, data().playerLanguage());
  show(*tradeButton, state, bottomGrey);
  // tradeInfoButton is made and reset along with tradeButton, so the check above covers both.
  tradeInfoButton->group->isVisible = state.info;
}

void mon_detail::tradeTapped() {
  if (bottomGrey || !panelRight) return;
  const Json uniqueId = fieldOf(&panelRight->monData, "unique_id");
  // The id and the callback are taken before remove, which destroys the panel and runs
  // onRemoveCallback. The trade screen is thus shown again first and receives the chosen id
  // afterwards.
  const auto select = onSelect;
  remove();
  if (select) select(uniqueId);
}

void mon_detail::updateBreedButton(int position) {
  const Json* evo = partyAt(position);
  if (!breedButton || evo == nullptr) return;
  show(*breedButton,
       breedButtonFor(*evo, position, breedSelection1, partyAt(breedSelection1), data().playerLanguage()),
       bottomGrey);
}

// The first tap marks a parent, a tap on that parent unmarks it, and a tap on another row asks for
// confirmation unless both share their DNA. With row 2 marked, tapping on row 2 clears it and
// tapping on row 4 leads to confirmBreed(4).
void mon_detail::breedTapped() {
  if (bottomGrey) return sound_service::playSound("tap3");
  const int position = column.selectedBoxIndex;
  const Json* evo = partyAt(position);
  if (evo == nullptr) return;
  if (breedSelection1 == position) {
    breedSelection1.reset();
    selectedPublicId1 = nullptr;
  } else if (!breedSelection1) {
    breedSelection1 = position;
    // Kept in step with breedSelection1: set and cleared with it in this function, as the DNA test
    // below compares against it.
    selectedPublicId1 = fieldOf(evo, "st_public_id");
  } else if (const std::string dna = dnaOf(*evo);
             !dna.empty() && dna == json::asString(selectedPublicId1).value_or("")) {
    textboxManager::loadText({.text = std::string(sameDnaMessage(data().playerLanguage()))});
  } else {
    confirmBreed(position);
  }
  // Needed in each case: the rebuilt rows show the new parent mark, and selecting the row again
  // refreshes the button's label and grey state.
  recallMonBoxes();
}

void mon_detail::confirmBreed(int position) {
  const Json* first = partyAt(breedSelection1);
  if (first == nullptr) return;
  // Escape would otherwise close this screen beneath the popup; the popup's onRemove lifts the
  // block.
  blockEscape = true;
  breed_accept_popup::create({.eggIitemId = eggOfSpecies(*first),
                              .publicId1 = selectedPublicId1,
                              .publicId2 = fieldOf(partyAt(position), "st_public_id"),
                              .onBreed = [this, position] { onBreed(position); },
                              .onRemove = [this] { blockEscape = false; }});
}

void mon_detail::onBreed(int position) {
  // The confirmation arrives later through a callback, so the screen and both party records are
  // checked again before anything is sent.
  if (!open) return;
  breedSelection2 = position;
  const Json* first = partyAt(breedSelection1);
  const Json* second = partyAt(position);
  if (first == nullptr || second == nullptr) return;
  const std::string egg = eggIdOf(*first);
  // An empty egg id is refused here even when both are empty and so equal, a case breedButtonFor
  // lets through.
  if (egg.empty() || egg != eggIdOf(*second)) return;
  // The inventory is keyed by the item's number as text. Without such an entry the request carries
  // a null essenceInventoryId.
  const Json essence = json::getObject(data().userInventory, std::to_string(breed_accept_popup::essenceItem));
  client::send({{"action", "userCreateEgg"},
                {"space", "user"},
                {"uniqueId1", fieldOf(first, "unique_id")},
                {"uniqueId2", fieldOf(second, "unique_id")},
                {"essenceInventoryId", fieldOf(&essence, "inventory_id")}});
  // Set before remove so that onRemoveCallback can already read it; remove leaves it alone.
  toBreedId = eggOfSpecies(*first);
  remove();
}
