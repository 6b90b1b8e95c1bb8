#pragma once
// The hairdresser's panel: the category tabs, the style and colour rows with
// their wrapping arrows, the turning preview of the working copy, the price
// and BUY, and the face and hat buttons above it.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "menu/change_mimic/change_mimic.h"
#include "module/gui/class_box.h"
#include "module/gui/class_button.h"
#include "module/gui/class_tapbar.h"
#include "module/pixelFont/text_box.h"
#include "platform/display.h"
#include "platform/handle.h"
#include "platform/json.h"
#include "scene/world/actor/avatar.h"

struct HairdresserPanelOptions {
  Json* customData = nullptr;  // the screen's working copy, which outlives the panel
  Json shopData{};
  std::function<void()> onBuy{};  // BUY pressed while it may act
  double xPosition = 0;
  double yPosition = 0;
  double width = 140;
  double height = 82;
};

class hairdresser_panel_commander : public HairdresserPanelOptions, public avatar::AvatarLayers {
 public:
  static constexpr double previewWidth = 48;
  static constexpr double previewHeight = 38;

  static std::unique_ptr<hairdresser_panel_commander> create(HairdresserPanelOptions options,
                                                             platform::Group& parent);
  ~hairdresser_panel_commander() override;
  hairdresser_panel_commander(const hairdresser_panel_commander&) = delete;
  hairdresser_panel_commander& operator=(const hairdresser_panel_commander&) = delete;

  // Rows, price and preview for the current category; an unsold worn style gives way to the first sold.
  void setView();
  void updatePrice();
  // The preview from the copy, turned to the shared facing, and the price.
  void updateSprite();
  // Every layer but the face group shows the still sequence "5-<facing>".
  void turnSprite(int direction);
  void removeSprite();
  // The style (-1 or +1) and colour arrows, both wrapping.
  void stepStyle(int step);
  void stepColour(int step);
  void toggleHat();
  void setVisibility(double alpha, bool hitTestable = false);
  // Closes an open face picker, then removes what it made.
  void remove();

  std::string itemCategory = "hair";
  std::vector<long long> itemDots;  // the style row's part ids
  std::vector<int> colors;          // the colour row's palette numbers
  int currentColorIndex = 0;        // 1-based in `colors`; 0: none marked
  bool buyBlock = true;
  long long shownPrice = 0;

  platform::Handle<platform::Group> group;
  std::unique_ptr<class_box> panel;
  std::unique_ptr<class_tapbar> tapbar;
  std::unique_ptr<class_button> faceButton;
  std::unique_ptr<class_button> hatButton;
  std::unique_ptr<class_button> styleLeft, styleRight, colourLeft, colourRight;
  platform::Handle<platform::Group> styleDots;
  platform::Handle<platform::Group> colourSwatches;
  platform::Handle<platform::Container> preview;
  platform::Handle<platform::Group> figure;
  std::unique_ptr<pixel_font_box::TextBox> priceText;
  std::unique_ptr<class_button> buyButton;
  std::weak_ptr<change_mimic> facePicker;

 private:
  explicit hairdresser_panel_commander(HairdresserPanelOptions options)
      : HairdresserPanelOptions(std::move(options)) {}
  void build(platform::Group& parent);
  void makeButtons();
  std::unique_ptr<class_button> arrow(double x, double y, bool left, std::function<void()> onTouch);
  void drawStyleRow();
  void drawColourRow();
  void openFacePicker();
  Json& copy() { return *customData; }

  bool open = false;
};
