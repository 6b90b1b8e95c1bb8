#pragma once
#include <string_view>

// What the world's actors ask of the HUD, kept in `headUpDisplay` of the
// shared record while the HUD is on screen. The HUD implements it; a stand-in
// overrides what its test needs, the rest does nothing.
class HeadUpDisplay {
 public:
  HeadUpDisplay() = default;
  virtual ~HeadUpDisplay() = default;
  HeadUpDisplay(const HeadUpDisplay&) = delete;
  HeadUpDisplay& operator=(const HeadUpDisplay&) = delete;

  // Switches the player between "run" and "walk".
  virtual void manageRun(std::string_view mode) = 0;
  // "out" hides the HUD and takes its input away; anything else shows it.
  virtual void fade(std::string_view /*mode*/) {}
  // Whether the touch pad exists (the player takes no step without it).
  virtual bool hasGamepad() const { return false; }
  // The action/run button shows its frame for a player under way or at rest.
  virtual void showRunFrame(bool /*moving*/) {}
  // The action/run button's opacity (the surf game hides it).
  virtual void setRunButtonAlpha(double /*alpha*/) {}
  // The summon box's opacity (the follower spawn blocks dim it).
  virtual void setSummonButtonAlpha(double /*alpha*/) {}
  // The tablet button shows the recharge count of `misc` of `playerData`.
  virtual void updateRechargeDisplay() {}
  // The rage charge display; this HUD has no rage button, so nothing shows.
  virtual void updateRageDisplay() {}
  // The summon box shows the follower's icon from the party anew.
  virtual void updateSummonIcon() {}
  // Raises the overlay that stays in front of dialogs.
  virtual void raiseDevConsole() {}
};
