#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "module/pixelFont/text_box.h"
#include "platform/display.h"
#include "platform/handle.h"
#include "scene/battle/buttons/button_press.h"

struct DuelView;

// A side button of the command menu: Swap at the left edge, Run, Leave and
// Bag at the right. Swap and Run carry the grey overlay of their retry
// time, Bag the item counter of duels that are not wild.

struct ButtonsMainOptions {
  std::string theType = "left";  // or "right": mirrored, against the right edge
  std::string theText{};         // "Swap", "Run", "Leave" or "Bag"
  double xPosition = 0;
  double yPosition = 0;
  double width = 33;
  double height = 28;
  double anchorX = 0;
  double anchorY = 0;
  double alpha = 1;
  std::string touchSound = "tap";
  std::function<void()> onEnded{};
  int id = 0;
  bool itemCounter = false;  // Bag outside wild duels: "0/2"
  bool blocked = false;      // taps ignored (Bag after two items)
  bool init = false;         // Run in its first-pick form
  // The duel the button reads; it outlives the button.
  const DuelView* duelView = nullptr;
};

class buttonsMain : public ButtonsMainOptions {
 public:
  static std::unique_ptr<buttonsMain> create(ButtonsMainOptions options, platform::Group* parent);
  ~buttonsMain();
  buttonsMain(const buttonsMain&) = delete;
  buttonsMain& operator=(const buttonsMain&) = delete;

  // "in": opacity 1, or 0.5 for Swap, Run and Leave while the own active evo
  // is trapped; "outHalf" 0.5; anything else 0. Below 1 it takes no command.
  void fade(std::string_view mode);
  // The retry overlay at `remaining` of `full`: Swap's box is centred on its
  // outer edge (twice the covered width), Run's anchored there. No overlay
  // for a period of 0 or less.
  void setRetry(double remaining, double full);
  double retryWidth() const;
  // The item counter's text.
  void setCounter(const std::string& text);
  // Greys the image and the icon for good.
  void greyOut();
  void setPosition(double x, double y, double anchorX, double anchorY);
  void changeButtonState(std::string_view state);  // "big" or "small"
  void remove();

  platform::Handle<platform::Group> group;
  platform::Handle<platform::Image> image;
  platform::Handle<platform::Image> icon;
  platform::Handle<platform::Container> retryBox;
  std::unique_ptr<pixel_font_box::TextBox> label;
  std::unique_ptr<pixel_font_box::TextBox> counter;

 private:
  explicit buttonsMain(ButtonsMainOptions options) : ButtonsMainOptions(std::move(options)) {}
  void build(platform::Group* parent);
  // The image and the icon in a group, at the button's own places.
  void drawFace(platform::Group& into, double x, double y, platform::FillEffect effect);
  void makeRetryBox(platform::Group& own);
  bool ownTrapped() const;
  bool touch(const platform::TouchEvent& event);

  button_press::Press press;
  double restX = 0;  // the place it stands when not pressed
  double restY = 0;
};
