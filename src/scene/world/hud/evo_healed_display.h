#pragma once
// "Duv healed": the toast shown when the player's evos have been healed.

class evo_healed_display {
 public:
  struct Options {};
  // Shows the toast; it runs its course and removes itself.
  static void create(Options options = {});
};
