#pragma once
// The catch screen after a successful catch in the own duel: the caught evo
// in the detail panel, a nickname given with the keyboard, and CONTINUE,
// which sends the nickname when there is one and hands back to the battle.
// Listed on the open menus, so the reset after a lost link removes it.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "data/screens.h"
#include "menu/mon_detail/panel_right.h"
#include "module/gui/class_button.h"
#include "module/gui/class_touch_blocker.h"
#include "platform/display.h"
#include "platform/handle.h"
#include "platform/json.h"

class catchScreen final : public Menu, public std::enable_shared_from_this<catchScreen> {
 public:
  static constexpr int maxCharacters = 30;

  // Builds and shows the screen of the caught evo's record (with `newId`);
  // CONTINUE calls `finish` once the screen is gone.
  static std::shared_ptr<catchScreen> init(Json evo, std::function<void()> finish);
  // The screen open, or nullptr.
  static std::shared_ptr<catchScreen> current();
  // Fills the battle's catch slot.
  static void install();
  ~catchScreen() override;
  catchScreen(const catchScreen&) = delete;
  catchScreen& operator=(const catchScreen&) = delete;

  // The keyboard's entry: taken as the name, or refused in the dialog box.
  void nameUpdate(const std::string& text);
  // CONTINUE: the nickname sent when it is not the species' name, the screen
  // removed, then `finish`.
  void confirm();
  void remove() override;

  // A name other players may be shown: the bad-word test passes, it holds a
  // Latin letter and no control character.
  static bool nameAccepted(std::string_view name);
  // The refusal of a name in that language.
  static std::string_view refusal(std::string_view language);

  Json record;
  std::string name;
  std::function<void()> finish;
  std::unique_ptr<class_touch_blocker> backdrop;
  platform::Handle<platform::Group> group;
  std::unique_ptr<panel_right> detailMenu;
  std::unique_ptr<class_button> nicknameButton;
  std::unique_ptr<class_button> continueButton;

 private:
  catchScreen(Json evo, std::function<void()> finish) : record(std::move(evo)), finish(std::move(finish)) {}
  void build();
  void makeButtons();
  std::string speciesName() const;
  void showName();

  bool open = false;
};
