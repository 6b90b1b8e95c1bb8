#pragma once
#include <string_view>

// What the world's actors ask of the HUD, kept in `headUpDisplay` of the
// shared record while the HUD is on screen. The HUD implements it.
class HeadUpDisplay {
 public:
  HeadUpDisplay() = default;
  virtual ~HeadUpDisplay() = default;
  HeadUpDisplay(const HeadUpDisplay&) = delete;
  HeadUpDisplay& operator=(const HeadUpDisplay&) = delete;

  // Switches the player between "run" and "walk".
  virtual void manageRun(std::string_view mode) = 0;
};
