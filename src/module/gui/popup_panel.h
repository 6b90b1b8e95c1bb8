// The frame every popup stands in: backdrop, group, blue panel, title strip and button strip.
#pragma once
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
#include "platform/listeners.h"

namespace popup_panel {

constexpr double inset = 3;         // the panel's content area lies this far inside its frame
constexpr double stripHeight = 16;  // of the title and the button strip
constexpr double messageTop = 19;   // where a message box starts under the title strip

// The dimmed backdrop that swallows every touch; a tap on it runs onTouch.
std::unique_ptr<class_touch_blocker> makeBackdrop(const std::string& background, double alpha,
                                                  std::function<void()> onTouch);
// The popup's own group: brought to the front of a given parent, or full-screen
// and scaled by scaleN without one.
platform::Group* makeGroup(platform::Group* parent);
// The start of a menu over the whole screen: lists `menu` on the record's open
// menus, lays a black backdrop whose tap runs onBackdrop, and returns the
// menu's own group above it, scaled by scaleN.
platform::Group* openOnBackdrop(std::shared_ptr<Menu> menu, std::unique_ptr<class_touch_blocker>& backdrop,
                                std::function<void()> onBackdrop);
// A listener that takes a released Escape and runs close, unless `held` says
// the popup keeps its keys for now.
platform::Subscription closeOnEscape(std::function<void()> close, std::function<bool()> held = {});
// The blue panel whose content group holds the strips.
std::unique_ptr<class_box> makeBack(double width, double height, platform::Group* group);
// A blue panel centred on the display that swallows every touch on it.
std::unique_ptr<class_box> makeCentredBack(double width, double height, platform::Group* group);

// The empty strip at the panel's foot that holds its buttons.
std::unique_ptr<class_box> makeButtonStrip(class_box& panel, double panelHeight);

// How a popup's frame looks.
struct Look {
  bool backdrop = true;
  std::string background = "black";  // the backdrop's image
  double backgroundAlpha = 0.8;
  double width = 150;
  double height = 80;
  std::string_view title{};
  std::optional<double> titleWrap{};  // a wider title breaks there; none: never
};

// The parts of a popup built on this frame; the popup's remove releases them.
struct Parts {
  // Lays the backdrop (a tap on it runs onBackdrop), the popup's group (see
  // makeGroup), the panel and the white title strip across its top.
  void makeFrame(const Look& look, platform::Group* parent, std::function<void()> onBackdrop);
  // Places the panel inside the popup's group; the group stays where it is.
  void setPosition(double x, double y, double anchorX = 0.5, double anchorY = 0.5);

  std::unique_ptr<class_touch_blocker> touchBlocker;  // the backdrop
  platform::Handle<platform::Group> group;
  std::unique_ptr<class_box> back;
  std::unique_ptr<class_box> titleBack;
  std::unique_ptr<pixel_font_box::TextBox> titleText;
  std::unique_ptr<class_box> messageBack;
  std::unique_ptr<pixel_font_box::TextBox> messageText;
};

// With a strip of up to three buttons at the panel's foot.
struct DialogParts : Parts {
  std::unique_ptr<class_box> buttonsBack;
  std::unique_ptr<class_button> leftButton;
  std::unique_ptr<class_button> rightButton;
  std::unique_ptr<class_button> centerButton;
};

}  // namespace popup_panel
