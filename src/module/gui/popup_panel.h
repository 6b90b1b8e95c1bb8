// The frame every popup stands in: backdrop, group, blue panel, title strip and button strip.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "module/gui/class_box.h"
#include "module/gui/class_touch_blocker.h"
#include "module/pixelFont/text_box.h"
#include "platform/display.h"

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
// The blue panel whose content group holds the strips.
std::unique_ptr<class_box> makeBack(double width, double height, platform::Group* group);

struct Title {
  std::unique_ptr<class_box> back;
  std::unique_ptr<pixel_font_box::TextBox> text;
};
// The white strip across the panel's top with one line of title centred in it;
// a title wider than wrapWidth breaks there (none: never).
Title makeTitle(class_box& panel, std::string_view title, std::optional<double> wrapWidth = {});
// The empty strip at the panel's foot that holds its buttons.
std::unique_ptr<class_box> makeButtonStrip(class_box& panel, double panelHeight);

}  // namespace popup_panel
