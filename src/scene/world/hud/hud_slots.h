#pragma once
// What the HUD reaches of parts of the world built elsewhere: the tablet
// menu, the follower's summon box and request, and the seat check. An empty
// slot is skipped.
#include <functional>
#include <memory>
#include <string_view>

#include "data/screens.h"
#include "platform/display.h"

class actor;

// The follower's summon box and party strip in the HUD's top-left corner.
class SummonBox {
 public:
  virtual ~SummonBox() = default;
  // The box's own group, whose opacity others set.
  virtual platform::Group* group() const = 0;
  // "out" closes the party strip.
  virtual void fade(std::string_view mode) = 0;
  // The favourite's icon from `playerParty`.
  virtual void updateIcon() = 0;
  virtual void remove() = 0;
};

struct TabletOptions {
  bool preventTouch = false;               // an empty touch blocker over the menu
  std::function<void()> onRemoveCallback;  // when the menu closes
};

struct HudSlots {
  // The tablet menu, listed on `menus` while open.
  std::function<std::shared_ptr<Menu>(TabletOptions options)> openTablet;
  std::function<std::unique_ptr<SummonBox>(platform::Group& parent)> newSummonBox;
  // Asks the server to summon or dismiss the follower; `swap` when the
  // favourite changed and the follower out is to be exchanged.
  std::function<void(bool swap)> summonFollower;
  // A seated player asked to face another way.
  std::function<void(actor& player, int direction)> checkForSit;
};
HudSlots& hudSlots();
