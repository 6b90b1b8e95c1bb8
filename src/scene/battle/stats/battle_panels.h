#pragma once
// The battle screen's two status panels, one per side, made and reached
// through the battle's panel slots.
#include <string_view>

class stats;

namespace battle_panels {

// Fills the battle's panel slots.
void install();
// The panel of the open screen's side ("player" or "enemy"), or nullptr.
stats* panel(std::string_view side);

}  // namespace battle_panels
