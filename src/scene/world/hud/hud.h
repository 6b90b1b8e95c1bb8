#pragma once
// The overlay of the world screen and the owner of the world's keys: the
// tablet button, the emote picker, the chat button and keyboard, the summon
// box, the touch pad, and the switch between walking and running.
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "data/headUpDisplay.h"
#include "module/gui/class_button.h"
#include "module/gui/class_notification_display_icon.h"
#include "module/input/emoji_block.h"
#include "module/net/socket_manager.h"
#include "module/pixelFont/text_box.h"
#include "platform/display.h"
#include "platform/events.h"
#include "platform/handle.h"
#include "platform/listeners.h"
#include "scene/world/hud/gamepad.h"
#include "scene/world/hud/hud_slots.h"

struct HudOptions {
  double xPosition = 0;
  double yPosition = 0;
  double anchorX = 0;
  double anchorY = 0;
  std::optional<double> width{};  // none: the screen's content size
  std::optional<double> height{};
};

class hud final : public HeadUpDisplay, public HudOptions, public std::enable_shared_from_this<hud> {
 public:
  // Builds the HUD hidden and deaf inside `parent` (the map manager's HUD group).
  static std::shared_ptr<hud> create(HudOptions options, platform::Group* parent);
  ~hud() override;

  // "out" hides the HUD, stops the player's input and takes the key listener
  // away; anything else shows it and installs the listener. A fade-in after a
  // duel asks for the party once.
  void fade(std::string_view mode) override;
  // "run" runs when the stamina allows and shows the run frames in any case;
  // anything else walks.
  void manageRun(std::string_view mode) override;
  bool hasGamepad() const override { return gamepad != nullptr; }
  void showRunFrame(bool moving) override;
  void setRunButtonAlpha(double alpha) override;
  void setSummonButtonAlpha(double alpha) override;
  // Frame `recharges` of the tablet sheet: 1 for a missing count or 0, 3 above 3.
  void updateRechargeDisplay() override;
  void updateRageDisplay() override {}
  void raiseDevConsole() override;
  void updateSummonIcon() override;

  // Opens the tablet menu: the menu pose, the inventory request, the HUD out.
  static void callTablet(bool preventTouch = false, std::function<void()> callback = {});
  // Opens the chat keyboard; its line goes out as "uChat".
  void callChatKeyboard();
  // A new touch pad in place of the one there.
  void callGamePad();
  void setPosition(double x, double y, double anchorX, double anchorY);
  void hideTypingPreview();
  // Takes everything of the HUD away and clears `headUpDisplay` of the record.
  void remove();

  // Fills the session's slots that remove the HUD and hide its typing preview.
  static void install();

  // The key listener: true for a key it acted on.
  bool keyEvents(const platform::KeyEvent& event);

  platform::Handle<platform::Group> group;
  bool keyDown = false;
  bool keyLeft = false;
  bool keyUp = false;
  bool keyRight = false;
  bool keyEventActive = false;
  bool spaceHold = false;
  std::unique_ptr<class_button> tabletButton;
  std::unique_ptr<class_notification_display_icon> notificationVezuzera;
  std::unique_ptr<emoji_block> emojiBlock;
  std::unique_ptr<class_button> chat;
  std::unique_ptr<SummonBox> summonButton;
  std::unique_ptr<::gamepad> gamepad;
  std::shared_ptr<Menu> vezuzera;
  platform::Handle<platform::Group> chatGroup;
  platform::Handle<platform::Rect> typingPreview;
  std::unique_ptr<pixel_font_box::TextBox> chatPreviewText;
  platform::Handle<platform::Group> devConsole;

 private:
  explicit hud(HudOptions options) : HudOptions(std::move(options)) {}
  void build(platform::Group* parent);
  void buildTabletButton();
  void buildChat();
  void buildTypingPreview();
  void listen();
  void showParts();
  void refreshParty();
  void onParty(const Json& reply);
  void openTablet(bool preventTouch, std::function<void()> callback);
  void tabletClosed();
  void endChat();
  bool keyDownEvent(const platform::KeyEvent& event);
  bool keyUpEvent(const platform::KeyEvent& event);
  bool pressDirection(int direction);
  bool startOrTurn(const platform::KeyEvent& event);
  bool& heldKey(int direction);
  // The player keeps the chat and the emotes off (`online_off` of `misc`).
  static bool chatOff();
  void clearHeldKeys();

  platform::Subscription keyListener;
  HandlerToken partyReply;
  HandlerToken inventoryReply;
  bool removed = false;
};
