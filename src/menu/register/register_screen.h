#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/screens.h"
#include "menu/register/pannel_server_list.h"
#include "module/gui/class_box.h"
#include "module/gui/class_button.h"
#include "module/gui/class_touch_blocker.h"
#include "module/net/socket_manager.h"
#include "module/pixelFont/text_box.h"
#include "module/popups/popup_terms.h"
#include "platform/display.h"
#include "platform/handle.h"
#include "platform/listeners.h"
#include "platform/timer.h"
#include "platform/transition.h"

// What the screen asks of the on-screen keyboard: the typed text comes back
// through the callbacks.
struct TextEntry {
  std::string initialText{};
  int maxCharacters = 36;
  bool showPasteButton = true;
  std::function<void(const std::string& text)> onKeyTouch{};
  std::function<void(const std::string& text)> onEnter{};
  std::function<void()> onRemove{};
};

// What opens the keyboard for the screen's text entry: the on-screen
// keyboard, unless replaced (tests type through their own); an empty one
// puts the on-screen keyboard back.
using KeyboardOpener = std::function<void(TextEntry entry)>;
void setKeyboardOpener(KeyboardOpener opener);

// The whole text looks like an ordinary e-mail address: one "@" with text on
// both sides, a dot inside the domain, and no blanks or control characters.
bool acceptsEmail(std::string_view text);

// The title screen before login: New Game registers the device, Continue logs
// an account in by e-mail and a one-time code, and the terms, the server
// choice, the title music and the version line are on it. One at a time; it
// lists itself on the record's open menus.
class register_screen final : public Menu, public std::enable_shared_from_this<register_screen> {
 public:
  // The gateway link every request of the screen goes out on.
  static void setSocket(std::shared_ptr<socket_manager> link);
  static std::shared_ptr<register_screen> init();
  // The dark blocker of the code step, which the gateway removes when the login
  // completes.
  static void removeLoginTouchBlock();
  // The gateway refused the code: the code step of the screen that sent it says so.
  static void onCodeRefused(const std::string& result);
  ~register_screen() override;
  register_screen(const register_screen&) = delete;
  register_screen& operator=(const register_screen&) = delete;

  // Shows "REGISTER" and sends the registration a frame later, once the terms
  // are accepted.
  void newGame();
  // Opens the e-mail login popup in its e-mail step.
  void callContinuePopup();
  void remove() override;

  struct TitleButton {
    platform::Image* left = nullptr;
    platform::Image* right = nullptr;
    std::unique_ptr<pixel_font_box::TextBox> label;
  };
  // The e-mail login popup while it is open.
  struct ContinuePopup {
    platform::Handle<platform::Group> group;  // continueGroup
    std::unique_ptr<class_touch_blocker> blocker;
    std::unique_ptr<class_box> back;
    std::unique_ptr<class_box> titleBox;
    std::unique_ptr<class_box> inputBox;
    std::unique_ptr<class_button> leftButton;
    std::unique_ptr<class_button> rightButton;
    std::unique_ptr<class_touch_blocker> waitBlocker;  // while "loginDevice" is out
    HandlerToken replyHandler;
    platform::Subscription onKeyEvent;
    bool keyboardOpen = false;
  };

  std::string mode;      // "continue", "continueVerify"; empty until the popup first opens
  std::string boxInput;  // the popup's input
  static constexpr double popupWidth = 214;
  static constexpr double popupHeight = 84;
  std::shared_ptr<popup_terms> popupTerms;
  std::weak_ptr<pannel_server_list> pannelServerList;
  platform::Handle<platform::Group> muteGroup;
  bool titleMusicOn = true;
  std::unique_ptr<ContinuePopup> continuePopup;

  platform::Handle<platform::Group> group;
  platform::Image* background = nullptr;
  platform::Image* shadow = nullptr;
  platform::Rect* band = nullptr;
  platform::Image* logo = nullptr;
  TitleButton newGameButton;
  TitleButton continueButton;
  std::vector<platform::Image*> evos;
  std::unique_ptr<class_button> serverButton;
  std::unique_ptr<class_button> muteButton;
  std::unique_ptr<pixel_font_box::TextBox> versionText;
  std::unique_ptr<class_touch_blocker> leaveBlocker;  // the black layer New Game fades in
  std::string language = "EN-US";

 private:
  register_screen() = default;
  void build();
  void drawTitle();
  void makeTitleButton(TitleButton& button, std::string_view label, double width, double y,
                       std::function<void()> action);
  void makeEvos();
  void makeCorners();
  void checkTerms();
  void openTerms(std::function<void()> afterAccept);
  void toggleMusic();
  void openServerList();
  void leave();
  void sendRegistration();

  // The e-mail popup.
  void buildContinuePopup();
  void openKeyboard();
  void showInput(const std::string& text);
  void onContinue();
  void requestCode();
  void onCodeRequested();
  void sendCode();
  void codeRefused(const std::string& result);
  void closeContinuePopup();

  std::vector<platform::ScopedTransition> slideIns;
  platform::ScopedTimer leaveTimer;
  platform::ScopedTimer sendTimer;
  bool open = false;
};
