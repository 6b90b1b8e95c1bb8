#pragma once
// The settings window: one scrolling column with the language and the world,
// the volumes, the window and monitor on desktops, the keyboard on phones,
// the account, redeem codes, links, support, legal pages and the credits.
// Every close sends the whole `preferences` record back to the server.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "data/screens.h"
#include "menu/first_customization/language_popup.h"
#include "menu/settings/settings_texts.h"
#include "module/gui/class_box.h"
#include "module/gui/class_button.h"
#include "module/gui/class_popup.h"
#include "module/gui/class_touch_blocker.h"
#include "module/gui/scrollView.h"
#include "module/hooks.h"
#include "module/input/volume_slider.h"
#include "module/pixelFont/text_box.h"
#include "platform/display.h"
#include "platform/handle.h"
#include "platform/listeners.h"

class credits;
class monitor_select;
struct Monitor;

struct SettingsOptions {
  std::function<void()> onRemoveCallback{};
};

class settings final
    : public Menu,
      public SettingsOptions,
      public LanguagePopupOwner,
      public std::enable_shared_from_this<class settings> {  // "class": the run-time settings() function
                                                             // shares the name
 public:
  static constexpr double width = 216;
  static constexpr double height = 145.5;
  static constexpr double scrollHeight = 137.5;
  static constexpr double sectionWidth = 208;
  static constexpr double sectionGap = 2;
  static constexpr double sliderWidth = 120;

  // Opens the window, listed on `menus`; it is `settingsMenu` until it closes.
  static std::shared_ptr<settings> create(SettingsOptions options);
  // `settingsMenu`: the open window, or nullptr.
  static std::shared_ptr<settings> settingsMenu();
  // Fills the tablet's settings slot and the server list's settings panel.
  static void install();
  ~settings() override;
  settings(const settings&) = delete;
  settings& operator=(const settings&) = delete;

  void refreshLanguage() override;
  // The credit line built again in the current language.
  void setCredits();
  // Logs the device off and goes back to the gateway.
  void onlogOff();
  // Closes the window and its children; only the first call does anything.
  void remove() override;
  void setHidden(bool hidden) override;
  bool isOpen() const { return open; }

  // ---- the controls, as a test or a screenshot reaches them ----
  void moveMusic(double value, int percent);
  void moveSound(double value, int percent);
  void pressMute();
  void zoomOut();
  void zoomIn();
  void toggleFullscreen();
  // Sets the text, keeping the box where it stood at that anchor (a box moves as its text changes width).
  static void rewrite(pixel_font_box::TextBox& box, const std::string& text, double anchorX = 0);
  // Sends "getGameLink" for that name; its one reply opens the link.
  static void requestLink(const std::string& linkName);

  bool blockEscape = false;
  bool hidden = true;  // the address is masked
  std::shared_ptr<hooks::ServerListPanel> panelServerList;
  std::shared_ptr<language_popup> languagePopup;
  std::shared_ptr<class_popup> popup;
  std::shared_ptr<class_popup> monitorPopup;
  std::shared_ptr<monitor_select> monitorList;
  std::shared_ptr<credits> creditsScreen;

  platform::Handle<platform::Group> group;
  std::unique_ptr<class_touch_blocker> backdrop;
  std::unique_ptr<class_box> frame;
  platform::Handle<::scrollView> scroll;
  platform::Handle<platform::Group> content;
  std::vector<std::unique_ptr<class_box>> sections;
  std::unique_ptr<class_button> flag;
  std::unique_ptr<class_button> worldButton;
  std::unique_ptr<volume_slider> musicSlider;
  std::unique_ptr<volume_slider> soundSlider;
  std::unique_ptr<pixel_font_box::TextBox> musicPercent;
  std::unique_ptr<pixel_font_box::TextBox> soundPercent;
  std::unique_ptr<class_button> muteButton;
  std::unique_ptr<class_button> monitorButton;
  std::unique_ptr<pixel_font_box::TextBox> monitorName;
  std::unique_ptr<pixel_font_box::TextBox> monitorResolution;
  std::unique_ptr<class_button> zoomOutButton;
  std::unique_ptr<class_button> zoomInButton;
  std::unique_ptr<class_button> fullscreenButton;
  std::unique_ptr<class_button> pixelButton;
  std::unique_ptr<class_button> nativeButton;
  std::unique_ptr<class_button> secureButton;
  std::unique_ptr<pixel_font_box::TextBox> emailText;
  std::unique_ptr<class_button> eyeButton;
  std::unique_ptr<class_button> logOffButton;
  std::unique_ptr<class_button> redeemButton;
  std::vector<std::unique_ptr<class_button>> linkButtons;
  std::unique_ptr<class_button> discordButton;
  std::unique_ptr<class_button> mailButton;
  std::unique_ptr<class_button> privacyButton;
  std::unique_ptr<class_button> termsButton;
  std::unique_ptr<class_button> rateButton;
  std::unique_ptr<class_button> creditsButton;
  std::vector<std::unique_ptr<pixel_font_box::TextBox>> creditLine;
  platform::Image* heart = nullptr;
  std::unique_ptr<pixel_font_box::TextBox> version;

 private:
  using Text = std::string_view SettingsTexts::*;
  explicit settings(SettingsOptions options) : SettingsOptions(std::move(options)) {}
  void build();
  class_box& section(double boxHeight, Text label = nullptr);
  pixel_font_box::TextBox& label(platform::Group& parent, Text text, double x, double y, double anchorX = 0);
  std::unique_ptr<class_button> textButton(platform::Group& parent, Text text, double x, double y,
                                           std::function<void()> press, double buttonWidth = 66);
  std::unique_ptr<class_button> iconButton(platform::Group& parent, const std::string& icon, double x,
                                           double y, std::function<void()> press, double iconSide = 10);
  // A press that reaches the window only while it is open.
  std::function<void()> whileOpen(void (settings::*action)());
  void makeTitleRow();
  void openLanguages();
  void openWorldList();
  void makeVolume();
  void showVolumes();
  void refreshMuteIcon();
  void makeImage();
  void writeMonitor();
  void openMonitors();
  void monitorChosen(const Monitor& monitor);
  void frameBack();
  void saveZoom(bool larger);
  void makeKeyboard();
  void chooseKeyboard(const char* type);
  void makeAccount();
  void makeEmailPart();
  void showEmail();
  void toggleEmail();
  void openSecuring();
  void askLogOff();
  void makeRedeem();
  void openRedeem();
  void makeLinks();
  void makeSupport();
  void openDiscord();
  void openMail();
  void makeLegal();
  void openConfirm(std::string_view title, std::string message, std::string_view button,
                   std::function<void()> go);
  void makeCredits();
  void openCredits();
  void removeParts();
  void closeChildren();
  bool key(const platform::KeyEvent& event);

  bool open = false;
  double columnHeight = 0;
  const SettingsTexts* openedTexts = nullptr;  // the log-off confirmation keeps the opening language
  std::vector<std::unique_ptr<pixel_font_box::TextBox>> ownedLabels;
  struct Label {
    pixel_font_box::TextBox* box;
    Text text;
    double anchorX;  // the text grows from this fraction of its width
  };
  std::vector<Label> labels;
  std::vector<std::pair<class_button*, Text>> buttonTexts;
  class_box* creditsSection = nullptr;
  class_box* accountSection = nullptr;
  platform::Subscription onKeyEvent;
};
