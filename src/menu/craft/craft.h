#pragma once
// The crafting screen: the player's recipes on the left, the selected one
// with its ingredients and CRAFT on the right, over a dark backdrop. The
// server crafts; its reply shows the result in a grant popup and brings the
// new inventory. Closing (Escape or the backdrop) calls onRemoveCallback.
#include <functional>
#include <memory>
#include <vector>

#include "data/screens.h"
#include "menu/craft/craft_commander.h"
#include "menu/craft/craft_list.h"
#include "module/gui/class_touch_blocker.h"
#include "platform/listeners.h"

class craft final : public Menu, public std::enable_shared_from_this<craft> {
 public:
  static constexpr double panelWidth = 120;
  static constexpr double mostHeight = 160;
  static constexpr double centreGap = 2;
  static constexpr double top = 4;

  // Set by the opener before init: called once when the screen closes.
  static std::function<void()>& onRemoveCallback();
  // Opens the screen with the recipes the player owns.
  static std::shared_ptr<craft> init();
  // Fills the script step's slot.
  static void install();
  // The recipes among the owned items, by recipe id.
  static std::vector<recipeRecord> ownedRecipes();

  ~craft() override;
  craft(const craft&) = delete;
  craft& operator=(const craft&) = delete;

  void remove() override;
  bool isOpen() const { return open; }
  const platform::Lifetime& lifetime() const { return life; }

  std::vector<recipeRecord> recipeList;
  std::unique_ptr<class_touch_blocker> backdrop;
  platform::Handle<platform::Group> group;
  std::unique_ptr<craft_commander> commander;
  std::unique_ptr<craft_list> list;

 private:
  craft() = default;
  void build();
  void craftItem();

  bool open = false;
  platform::Subscription onKeyEvent;
  platform::Lifetime life;
};
