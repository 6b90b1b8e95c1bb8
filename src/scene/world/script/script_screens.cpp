// The screens script steps open, and what stands in for a missing one.
#include "scene/world/script/script_screens.h"

#include <utility>

#include "platform/console.h"

namespace script_screens {
namespace {

// Routes a script's request for a screen to the function that was put in the matching slot. All
// slots live in one static record, which `slots` hands out for filling and `resetSlots` empties.
// With a slot filled, the options and their callbacks move into the screen, which from then on has
// to report back to the script. With it empty, a console line appears and the closing or
// cancelling callback runs before the call returns.
Slots& current() {
  static Slots instance;
  return instance;
}

// Invoking an empty `std::function` throws, and the callbacks in the options are empty by default.
void call(const std::function<void()>& callback) {
  if (callback) callback();
}

// The screen, or a console line and what the screen would do on closing.
template <class Options, class Closed>
void open(const std::function<void(Options)>& slot, Options options, std::string_view what,
          const Closed& closed) {
  // Returning here matters: `closed` below reads `options`, which is intact only while it has not
  // been moved into the slot.
  if (slot) return slot(std::move(options));
  platform::console::print("Not available yet: " + std::string(what));
  closed(options);
}

}  // namespace

Slots& slots() {
  return current();
}

void resetSlots() {
  // Assigns into the same record, so references got from `slots()` stay valid.
  current() = Slots{};
}

void breedMenu(BreedOptions options) {
  open(slots().breedMenu, std::move(options), "the party screen for breeding", [](const BreedOptions& o) {
    if (o.onRemoveCallback) o.onRemoveCallback(nullptr);
  });
}

void evoDetail(EvoDetailOptions options) {
  open(slots().evoDetail, std::move(options), "the evo offer screen",
       [](const EvoDetailOptions& o) { call(o.onCancel); });
}

void chooseFirstEvo(ChooseFirstEvoOptions options) {
  open(slots().chooseFirstEvo, std::move(options), "the starter choice",
       [](const ChooseFirstEvoOptions& o) { call(o.onCancel); });
}

void shop(ShopOptions options) {
  open(slots().shop, std::move(options), "the shop", [](const ShopOptions& o) {
    if (o.callback) o.callback(nullptr);
  });
}

void craft(std::function<void()> onRemoveCallback) {
  if (const auto& slot = slots().craft) return slot(std::move(onRemoveCallback));
  platform::console::print("Not available yet: crafting");
  call(onRemoveCallback);
}

void buyItemMenu(BuyItemMenuOptions options) {
  open(slots().buyItemMenu, std::move(options), "the buy popup",
       [](const BuyItemMenuOptions& o) { call(o.onCancel); });
}

void grantTitlePopup(GrantTitleOptions options) {
  // Built before the move below, after which `titleText` can no longer be relied on.
  const std::string what = "the title card (" + options.titleText + ")";
  open(slots().grantTitlePopup, std::move(options), what,
       [](const GrantTitleOptions& o) { call(o.onClose); });
}

void hairdresser(HairdresserOptions options) {
  // Without the screen `onBuyCallback` is not called: the script sees a close with no purchase.
  open(slots().hairdresser, std::move(options), "the hairdresser",
       [](const HairdresserOptions& o) { call(o.onRemoveCallback); });
}

void customization(CustomizationShopOptions options) {
  open(slots().customization, std::move(options), "the clothing shop",
       [](const CustomizationShopOptions& o) { call(o.onRemoveCallback); });
}

void changeSkinColor(SkinColorOptions options) {
  open(slots().changeSkinColor, std::move(options), "the skin colour screen",
       [](const SkinColorOptions& o) { call(o.onRemoveCallback); });
}

void panelName(NamePanelOptions options) {
  open(slots().panelName, std::move(options), "the name panel",
       [](const NamePanelOptions& o) { call(o.onCancel); });
}

void surfRank(SurfRankOptions options) {
  open(slots().surfRank, std::move(options), "the surf ranking",
       [](const SurfRankOptions& o) { call(o.onRemoveCallback); });
}

}  // namespace script_screens
