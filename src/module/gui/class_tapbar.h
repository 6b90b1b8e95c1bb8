#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "module/gui/class_button.h"
#include "platform/display.h"
#include "platform/handle.h"

// How the tabs come in: from the strip's left edge, or from its right edge.
enum class TapbarAnimation { fromLeft = 1, fromRight = 2 };

struct TapbarOptions {
  std::vector<std::string> categoryList{"empty"};  // the tab names, left to right
  std::function<void(const std::string& category)> callback{};
  std::string buttonChain = "unassigned";
  std::string imageBackPath =
      "assets/images/gui/tap/empty";  // "_basic.png", "_hold.png", "_select.png" added
  std::string imageIconPath = "assets/images/gui/icon/button/";
  std::string menuType{};  // part of the icon name
  // Icon size, also part of the icon name; none: the icon's natural size.
  std::optional<double> iconWidth{};
  std::optional<double> iconHeight{};
  bool ignoreSizePath = false;  // the icon is imageIconPath + tab name
  double tapWidth = 22;
  double tapHeight = 20;
  std::string touchSound{};  // of a tap; none: silent
  std::string initialSelection = "empty";
  std::optional<TapbarAnimation> initialAnimation{};
  double xPosition = 0;
  double yPosition = 0;
  double anchorX = 0;
  double anchorY = 0;
};

// The strip of icon tabs above a panel; tapping a tab selects it within its
// chain and calls the callback with its name, once per change.
class class_tapbar : public TapbarOptions {
 public:
  static std::unique_ptr<class_tapbar> create(TapbarOptions options, platform::Group& parent);
  ~class_tapbar();
  class_tapbar(const class_tapbar&) = delete;
  class_tapbar& operator=(const class_tapbar&) = delete;

  // Selects the tab button with that button id (its select look, no callback).
  void changeSelectionTo(int buttonId);
  // Places the strip by its size, contentWidth x tapHeight.
  void setPosition(double x, double y, double anchorX = 0, double anchorY = 0);
  void setVisibility(double alpha, bool hitTestable = false);
  void remove();

  double contentWidth = 0;
  platform::Handle<platform::Container> contentGroup;  // the clipping strip
  std::map<std::string, std::unique_ptr<class_button>> tabButton;

 private:
  explicit class_tapbar(TapbarOptions options) : TapbarOptions(std::move(options)) {}
  void build(platform::Group& parent);
  std::unique_ptr<class_button> makeTab(const std::string& category, int index);
  std::string iconPath(const std::string& category) const;
  void slideIn(class_button& tab, int index) const;
};
