#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/screens.h"
#include "module/gui/class_box.h"
#include "module/gui/class_button.h"
#include "module/gui/class_touch_blocker.h"
#include "module/gui/popup_panel.h"
#include "module/pixelFont/text_box.h"
#include "platform/display.h"
#include "platform/handle.h"
#include "platform/listeners.h"

// The texts of the popup in one language.
struct TermsTexts {
  std::string_view language, title, termsLink, privacyLink, decline, accept, warningTitle;
  std::string_view upperMessage, lowerMessage, warningMessage;
};
// The texts in that language; "EN-US" for one the popup does not know.
const TermsTexts& termsTexts(std::string_view language);

struct PopupTermsOptions {
  std::string language = "EN-US";  // of every text of the popup
  std::function<void()> onAccept{};
  std::function<void()> onCancel{};  // run by every remove, so also right after onAccept
  bool preventRemove = false;        // neither a backdrop tap nor Escape closes the popup
  bool preventTouchBlocker = false;  // no backdrop
  std::string background = "black";
  double backgroundAlpha = 0.8;
  double width = 170;
  std::optional<double> height{};  // none: the popup's own default
  // The panel's centre; none: the display's centre x and half its height minus 5.
  std::optional<double> xPosition{};
  std::optional<double> yPosition{};
  double anchorX = 0.5;
  double anchorY = 0.5;
  std::string titleFont = "font_5normal";  // of the two button titles
};

// The consent to the terms of service and the privacy policy: the pages open
// in the browser, Decline hides the popup behind a warning until the warning
// closes, Accept calls onAccept and closes it. Consent is given by Accept
// alone. Listed on the record's open menus while open.
class popup_terms : public Menu,
                    public PopupTermsOptions,
                    public popup_panel::Parts,
                    public std::enable_shared_from_this<popup_terms> {
 public:
  static std::shared_ptr<popup_terms> create(PopupTermsOptions options, platform::Group* parent = nullptr);
  ~popup_terms() override;
  popup_terms(const popup_terms&) = delete;
  popup_terms& operator=(const popup_terms&) = delete;

  // Closes the popup (and the warning) and runs onCancel; only the first call does anything.
  void remove() override;
  bool isOpen() const { return open; }

  platform::Image* bob = nullptr;
  std::unique_ptr<pixel_font_box::TextBox> messageTextLower;
  platform::Handle<platform::Group> linkGroup;
  std::unique_ptr<class_button> termsButton;
  std::unique_ptr<class_button> privacyButton;
  std::vector<std::unique_ptr<pixel_font_box::TextBox>> linkLabels;
  std::unique_ptr<class_box> buttonsBack;
  std::unique_ptr<class_button> declineButton;
  std::unique_ptr<class_button> acceptButton;
  std::shared_ptr<Menu> warnPopup;
  bool blockEscape = false;
  platform::Subscription onKeyEvent;

 protected:
  explicit popup_terms(PopupTermsOptions options) : PopupTermsOptions(std::move(options)) {}
  void build(platform::Group* parent, double defaultHeight);
  virtual double messageHeight() const { return 90; }
  // What lies under the message box in the title strip's layer.
  virtual void makeTitleExtras() {}
  // The message box's contents.
  virtual void makeMessage();
  double contentWidth() const { return width - 6; }
  std::unique_ptr<pixel_font_box::TextBox> newText(const char* font, std::string_view text,
                                                   pixel_font_box::TextBoxOptions options,
                                                   platform::Group* layer) const;

 private:
  void makeLink(double top, std::string_view label, const std::string& url);
  void makeButtons();
  std::unique_ptr<class_button> makeButton(std::string_view title, double centreX,
                                           std::function<void()> action);
  void decline();
  void restore();
  void accept();
  void enlist();
  void delist();

  bool open = false;
};
