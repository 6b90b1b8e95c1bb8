#pragma once
// The funds panel: the player's balances in a small blue box beside a shop,
// the bag, the wardrobe, the hairdresser, an evo offer or a buy popup;
// D-Aroz and Roduv (with a "+" button unless left out), or D-Ivuz alone in
// a prestige shop. Every live panel is listed, so one call redraws them all
// after a change of balance.
#include <functional>
#include <map>
#include <memory>

#include "module/gui/class_box.h"
#include "module/gui/class_button.h"
#include "module/pixelFont/text_box.h"
#include "platform/display.h"
#include "platform/handle.h"

struct PanelFundsOptions {
  double xPosition = 0;
  double yPosition = 0;
  double anchorX = 0;
  double anchorY = 0;
  bool preventAddButtons = false;  // no "+" button; 70 wide
  bool prestigeShop = false;       // D-Ivuz alone: one row, 55 x 17, 12 higher
  std::function<void()> onRemoveCallback{};
};

class panel_funds : public PanelFundsOptions {
 public:
  // Builds the panel in `parent`, lists it and draws the balances.
  static std::unique_ptr<panel_funds> create(PanelFundsOptions options, platform::Group& parent);
  // Fills the funds panel slot the evo screens ask through.
  static void install();
  ~panel_funds();
  panel_funds(const panel_funds&) = delete;
  panel_funds& operator=(const panel_funds&) = delete;

  // Redraws this panel's balances from the owned items (0 without a record).
  void setView();
  // Redraws every live panel.
  static void setAllView();
  // The live panels by refIndex.
  static const std::map<int, panel_funds*>& livePanels();
  void setPosition(double x, double y, double anchorX = 0, double anchorY = 0);
  void setVisibility(double alpha, bool hitTestable = false);
  // Takes the panel off the list, calls onRemoveCallback and removes what it
  // made; only the first call does anything.
  void remove();

  int refIndex = 0;
  double width = 80;
  double height = 29;
  platform::Handle<platform::Group> group;
  std::unique_ptr<class_box> background;
  std::unique_ptr<class_button> addButton;
  // One row a currency shown: its item and its balance text.
  struct Row {
    long long currency = 0;
    double middle = 0;  // of the row, from the content's top
    std::unique_ptr<pixel_font_box::TextBox> text;
  };
  std::vector<Row> rows;

 private:
  explicit panel_funds(PanelFundsOptions options) : PanelFundsOptions(std::move(options)) {}
  void build(platform::Group& parent);
  void addRow(long long currency, const std::string& icon, double top);

  bool open = false;
};
