// The battle screen's panels behind its slots.
#include "scene/battle/stats/battle_panels.h"

#include <memory>

#include "scene/battle/battle_slots.h"
#include "scene/battle/duel_view.h"
#include "scene/battle/stats/stats.h"

namespace battle_panels {
namespace {

struct Panels {
  std::unique_ptr<stats> player;
  std::unique_ptr<stats> enemy;
  // Returns the owning pointer by reference so that callers can replace or reset it. Any side but
  // "player" means the enemy's.
  std::unique_ptr<stats>& of(std::string_view side) { return side == "player" ? player : enemy; }
};

// One pair for the whole program. A panel stays until its side is created anew or removed.
Panels& panels() {
  static Panels instance;
  return instance;
}

// Calls the panel of the side when there is one.
template <class Action>
void with(std::string_view side, Action action) {
  // A side without a panel is skipped, so the slots may be called before create or after remove.
  if (stats* shown = panel(side)) action(*shown);
}

}  // namespace

stats* panel(std::string_view side) {
  return panels().of(side).get();
}

void install() {
  battle_slots::Panels& slots = battle_slots::slots().panels;
  slots.create = [](std::string_view side, platform::Group* parent, const DuelView& view) {
    // The new panel is made before the old one of that side is destroyed. It receives the view's
    // address, not a copy, and refreshIcons reads through the panel's pointer later, so the view
    // must outlive the panel.
    panels().of(side) = stats::create({.trainer = std::string(side), .duelView = &view}, parent);
  };
  slots.fade = [](std::string_view side, std::string_view mode) {
    with(side, [&](stats& p) { p.fade(mode); });
  };
  slots.refresh = [](std::string_view side) { with(side, [](stats& p) { p.refresh(); }); };
  slots.directFill = [](std::string_view side) { with(side, [](stats& p) { p.directFill(); }); };
  slots.fill = [](std::string_view side) { with(side, [](stats& p) { p.fill(); }); };
  slots.refreshIcons = [](std::string_view side) {
    with(side, [&](stats& p) {
      // Without a view, a participant or an active evo, the icons stay as they are.
      const Json* user = p.duelView != nullptr ? p.duelView->userOfSide(side) : nullptr;
      const Json* shown = user != nullptr ? DuelView::activeEvo(*user) : nullptr;
      if (shown != nullptr) p.refreshIcons(*shown, *user);
    });
  };
  slots.remove = [](std::string_view side) { panels().of(side).reset(); };
}

}  // namespace battle_panels
