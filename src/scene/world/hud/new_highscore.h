#pragma once
// "New Highscore!": the toast shown when the player sets a new best surf time.

class new_highscore {
 public:
  struct Options {};
  // Shows the toast; it runs its course and removes itself.
  static void create(Options options = {});
};
