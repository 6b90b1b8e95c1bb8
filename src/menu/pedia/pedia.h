#pragma once
// The pedia: the species list beside the selected species' entry or its
// research tasks, switched by the info button. One object per opening.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "data/screens.h"
#include "menu/pedia/panel_commander.h"
#include "menu/pedia/panel_info.h"
#include "menu/pedia/panel_research.h"
#include "module/gui/class_button.h"
#include "module/gui/class_popup.h"
#include "module/gui/class_touch_blocker.h"
#include "platform/display.h"
#include "platform/handle.h"
#include "platform/listeners.h"
#include "scene/world/script/script_screens.h"

// Where the pedia's parts stand, in virtual pixels, for a display size.
struct PediaLayout {
  double listWidth = 0;
  double panelWidth = 0;
  double height = 0;
  double listLeft = 0;
  double panelLeft = 0;
  double buttonLeft = 0;
  double centreY = 0;
  static PediaLayout of(double displayWidth, double displayHeight);
};

struct PediaOptions {
  bool preventTouch = false;  // an invisible blocker swallows every touch on the built screen
  std::function<void()> onInitCallback{};
  std::function<void()> onRemoveCallback{};
};

class pedia final : public Menu,
                    public script_screens::ScriptedPedia,
                    public PediaOptions,
                    public std::enable_shared_from_this<pedia> {
 public:
  // Opens a pedia: the empty party's popup, or the species list once the
  // player's pedia has been fetched.
  static std::shared_ptr<pedia> init(PediaOptions options);
  // The tablet's pedia app: the party is fetched again, then a pedia opens
  // unless one is open already.
  static void openApp(PediaOptions options);
  // The open pedia, or nullptr.
  static pedia* current();

  // Closes the screen once; nothing on a closed one.
  void remove() override;
  // The info button's tap: entry and tasks change places, then `done`.
  void switchView(std::function<void()> done = {});
  void setInfoButtonState(std::string_view state) override;
  void pressInfoButton(std::function<void()> done) override { switchView(std::move(done)); }
  bool isOpen() const { return open; }

  std::string mode = "info";
  long long selectedEvoId = 0;
  PediaLayout layout;
  platform::Handle<platform::Group> group;
  std::unique_ptr<class_touch_blocker> backdrop;
  std::shared_ptr<class_popup> classPopup;
  std::unique_ptr<panel_commander> panelCommander;
  std::unique_ptr<panel_info> panelInfo;
  std::unique_ptr<panel_research> panelCommanderResearch;
  std::unique_ptr<class_button> infoButton;
  std::unique_ptr<class_touch_blocker> touchCover;

 private:
  explicit pedia(PediaOptions options) : PediaOptions(std::move(options)) {}
  void open_();
  void showNoEvo();
  void askForPedia();
  void build();
  void makeInfoButton();
  void onSelection(long long evoId);
  void showEntry();
  void showTasks();
  bool key(const platform::KeyEvent& event);

  bool open = false;
  platform::Subscription onKeyEvent;
};
