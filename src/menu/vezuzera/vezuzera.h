#pragma once
// The tablet: the device over the dimmed world with its clock, the two
// currency balances, the nine apps and their badges, the settings button and,
// on desktops, the exit button. An app hides the tablet and opens its screen,
// whose close shows it again. One tablet at a time, opened by the HUD.
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "data/screens.h"
#include "module/gui/class_button.h"
#include "module/gui/class_notification_display_icon.h"
#include "module/gui/class_touch_blocker.h"
#include "module/hooks.h"
#include "module/net/socket_manager.h"
#include "module/pixelFont/text_box.h"
#include "module/popups/info_dialog.h"
#include "platform/display.h"
#include "platform/handle.h"
#include "platform/listeners.h"
#include "platform/timer.h"
#include "scene/world/hud/hud_slots.h"
#include "scene/world/script/script_screens.h"

class inventory;
class pedia;

class vezuzera final : public Menu,
                       public script_screens::ScriptedTablet,
                       public std::enable_shared_from_this<vezuzera> {
 public:
  // How long an app waits for the reply that opens its screen before the tablet shows again.
  static constexpr double replyWaitMs = 15000;
  static constexpr double appAlpha = 0.693;

  static std::shared_ptr<vezuzera> create(TabletOptions options);
  // Fills the HUD's tablet slot, the keep-alive's clock and the balances' redraw.
  static void install();

  // "in" shows the tablet, anything else hides it; nothing after remove.
  void fade(std::string_view mode);
  // The clock from `currentTime` and `secSwitch`; nothing once it is gone.
  void updateTime();
  // Both balances from the inventory; nothing once the tablet is closed.
  void updateMoney();
  // Closes the tablet once; a second call does nothing.
  void remove() override;
  bool isOpen() const { return open; }
  bool isShown() const;

  platform::Group* dexButtonGroup() override;
  void pressDexButton(bool preventTouch, std::function<void()> onInitCallback) override;
  script_screens::ScriptedPedia* pedia() override;
  // An app whose screen is built elsewhere; without it a console line and the tablet back.
  void openSlot(const hooks::TabletApps::Open& slot, std::string_view name, bool withKeys);

  std::function<void()> onRemoveCallback;
  platform::Handle<platform::Group> group;
  std::unique_ptr<pixel_font_box::TextBox> timeDisplay;
  std::unique_ptr<pixel_font_box::TextBox> moneyText1;
  std::unique_ptr<pixel_font_box::TextBox> moneyText2;
  std::unique_ptr<class_button> dexButton;  // the PEDIA app
  std::unique_ptr<class_button> settingsButton;
  std::unique_ptr<class_button> exitButton;  // desktops only
  std::weak_ptr<inventory> inventoryObject;
  std::shared_ptr<Menu> map;
  std::weak_ptr<info_dialog> exitDialog;
  // The EVO, JOBS and CHAT apps' badges, in that order.
  std::vector<std::unique_ptr<class_notification_display_icon>> badges;

 private:
  enum class Waiting { none, pedia, evo, id };
  struct App;
  static const std::vector<App>& apps();

  explicit vezuzera(TabletOptions options);
  void build(bool preventTouch);
  void makeCorner();
  void makeFace();
  std::unique_ptr<pixel_font_box::TextBox> makeBalance(long long currency, double y, const char* icon);
  void makeApps();
  void attachKeys();
  void detachKeys();
  bool key(const platform::KeyEvent& event);
  // The way back from an app's screen: the tablet shown, its keys again when asked.
  std::function<void()> backToTablet(bool withKeys);
  void lendMoneyTexts();

  void openPedia(bool preventTouch, std::function<void()> onInitCallback);
  void openEvo();
  void openBag();
  void openId();
  void askParty(Waiting app, std::function<void()> open);
  void startWaiting(Waiting app);
  // Whether the reply is the awaited one for that app; ends the wait.
  bool replyCame(Waiting app);
  void giveUp();

  bool open = false;
  bool preventTouchOption = false;
  std::unique_ptr<class_touch_blocker> backdrop;
  platform::Handle<platform::Group> face;  // the device picture and what stands on it
  platform::Image* device = nullptr;
  std::vector<std::unique_ptr<class_button>> appButtons;
  std::vector<std::unique_ptr<pixel_font_box::TextBox>> appLabels;
  std::unique_ptr<class_touch_blocker> touchCover;  // the preventTouch blocker
  std::weak_ptr<::pedia> pediaScreen;
  Waiting waiting = Waiting::none;
  platform::TimerHandle waitTimer;
  HandlerToken partyReply;
  HandlerToken idReply;
  platform::Subscription onKeyEvent;
  bool keysAttached = false;
};
