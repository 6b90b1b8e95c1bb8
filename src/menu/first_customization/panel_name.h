#pragma once
// The name panel: "Your name:" over the player's user name with an edit
// icon; a tap opens the keyboard and each entry is checked by the name
// rules before the panel takes it. Above the new-player avatar screen it
// only edits the name; a world script opens it alone for a rename, free or
// paid, with its own Confirm and, when paid, a close button.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "data/screens.h"
#include "module/gui/class_box.h"
#include "module/gui/class_button.h"
#include "module/gui/class_touch_blocker.h"
#include "module/pixelFont/text_box.h"
#include "platform/display.h"
#include "platform/handle.h"

// The panel's texts in one language.
struct NamePanelTexts {
  std::string_view language, title, confirm, unauthorized, cannotBeUsed, enterName;
};
const NamePanelTexts& namePanelTexts(std::string_view language);

struct PanelNameOptions {
  double xPosition = 0;  // of the parent, or of the screen without one
  double yPosition = 0;
  double anchorX = 0;
  double anchorY = 0;
  double width = 32;
  double height = 32;
  bool calledFromEvent = false;  // a world script's rename
  bool payed = false;            // the rename costs nameChangePrice D-Arozs
  // With it the panel has a Confirm button; called with the accepted name.
  std::function<void(const std::string& name)> onConfirm{};
  // With `payed` the panel has a close button that calls it.
  std::function<void()> onCancel{};
};

class panel_name final : public Menu,
                         public PanelNameOptions,
                         public std::enable_shared_from_this<panel_name> {
 public:
  static constexpr int maxCharacters = 18;

  // Builds the panel in `parent` (unscaled there) or on the stage, scaled,
  // lists it on the open menus and places it.
  static std::shared_ptr<panel_name> create(PanelNameOptions options, platform::Group* parent = nullptr);
  // Fills the script step's slot: the rename centred on the screen.
  static void install();
  ~panel_name() override;
  panel_name(const panel_name&) = delete;
  panel_name& operator=(const panel_name&) = delete;

  // Writes the title (and the Confirm title) in the player's language.
  void refreshTitle();
  void setPosition(double x, double y, double anchorX = 0, double anchorY = 0);
  void setVisibility(double alpha, bool hitTestable = true);
  // Opens the keyboard on the entry text, as a tap on the panel does.
  void openKeyboard();
  // Checks a trimmed entry: refused with its message, else taken and shown.
  void enter(const std::string& text);
  // The world script's Confirm: the accepted name becomes the stored name,
  // then onConfirm and the panel closes; refused with a message otherwise.
  void confirm();
  // The paid rename's close button: onCancel, then the panel closes.
  void cancel();
  // Takes the backdrop, the close button and the panel away; off the menus.
  void remove() override;
  bool isOpen() const { return open; }

  // The entry taken last; nothing until one passes the name rules. The
  // stored name changes only when a Confirm passes.
  std::optional<std::string> acceptedName;
  std::string displayedName;
  std::string entryText;   // the last entry, taken or refused
  std::string initName;    // with calledFromEvent: the name the player entered the world with
  bool affordable = true;  // a paid rename: the balance at opening covers the price

  std::unique_ptr<class_touch_blocker> backdrop;
  platform::Handle<platform::Group> closeGroup;
  std::unique_ptr<class_button> closeButton;
  platform::Handle<platform::Group> group;
  std::unique_ptr<class_box> outerBox;
  std::unique_ptr<class_box> nameBox;
  std::unique_ptr<pixel_font_box::TextBox> titleText;
  std::unique_ptr<pixel_font_box::TextBox> nameText;
  platform::Image* editIcon = nullptr;  // lives as long as group
  std::unique_ptr<class_button> confirmButton;

 private:
  explicit panel_name(PanelNameOptions options) : PanelNameOptions(std::move(options)) {}
  void build(platform::Group* parent);
  void makeBoxes();
  void makeConfirm();
  void makeCloseButton();
  std::string confirmTitle() const;
  void showName(const std::string& name);

  bool open = false;
};
