/*
 * Connects the script screens' slots to the menus that serve them. install assigns the three
 * functions, and a script call through a slot then opens the breed, detail or first-choice screen
 * with the callbacks from its options.
 */
#include "menu/mon_detail/evo_screen_slots.h"

#include <utility>

#include "data/data.h"
#include "menu/choose_first_evo/choose_first_evo.h"
#include "menu/evo_detail/evo_detail.h"
#include "menu/mon_detail/mon_detail.h"
#include "platform/console.h"
#include "scene/world/script/script_screens.h"

namespace evo_screen_slots {
namespace {

// The EVO screen in breed mode; on closing the step takes the bred egg (null when none was).
void breedMenu(script_screens::BreedOptions options) {
  mon_detail& screen = mon_detail::module();
  // There is one shared screen, so a second request is refused and answered with null at once; the
  // callback of the open one stays untouched.
  if (screen.isOpen()) {
    platform::console::print("BreedMenu: the EVO screen is open already");
    if (options.onRemoveCallback) options.onRemoveCallback(nullptr);
    return;
  }
  screen.onRemoveCallback = [done = std::move(options.onRemoveCallback)] {
    // Takes the id and leaves null behind, so a later closing without a choice does not report
    // this egg again.
    const Json egg = std::exchange(mon_detail::module().toBreedId, nullptr);
    if (done) done(egg);
  };
  // The flag and the callback are both set before init opens the screen.
  screen.breed = true;
  screen.init();
}

void evoDetail(script_screens::EvoDetailOptions options) {
  // Kept in data(), where a new screen replaces the one held before.
  data().evoDetail = evo_detail::create({.evoData = std::move(options.evoData),
                                         .currency = std::move(options.currency),
                                         .price = std::move(options.price),
                                         .onAccept = std::move(options.onAccept),
                                         .onCancel = std::move(options.onCancel)});
}

void chooseFirstEvo(script_screens::ChooseFirstEvoOptions options) {
  data().chooseFirstEvo = choose_first_evo::create({.starterEvoData = std::move(options.starterEvoData),
                                                    .onAccept = std::move(options.onAccept),
                                                    .onCancel = std::move(options.onCancel)});
}

}  // namespace

void install() {
  script_screens::Slots& slots = script_screens::slots();
  slots.breedMenu = breedMenu;
  slots.evoDetail = evoDetail;
  slots.chooseFirstEvo = chooseFirstEvo;
}

}  // namespace evo_screen_slots
