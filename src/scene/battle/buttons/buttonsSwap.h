#pragma once
#include <functional>
#include <memory>
#include <string_view>

#include "module/pixelFont/text_box.h"
#include "platform/display.h"
#include "platform/handle.h"
#include "platform/json.h"
#include "scene/battle/buttons/button_press.h"

struct DuelView;

// One party member in the party list: its icon, level, mini bars for HP,
// energy and experience, and the fallen mark. It slides in from the menu's
// centre row and back.

struct ButtonsSwapOptions {
  int id = 0;  // the party slot, 1-based
  bool xpBoost = false;
  double xPosition = 2;
  double yPosition = 0;  // its place in the list (bottom edge)
  double sourceY = 0;    // where it slides in from and back to
  double width = 48;
  double height = 22;
  double anchorX = 0;
  double anchorY = 1;
  double alpha = 0;
  std::function<void(int slot)> onEnded{};
  bool init = false;     // it belongs to the first pick
  bool blocked = false;  // taps ignored
  // The duel the button reads its party entry from; it outlives the button.
  const DuelView* duelView = nullptr;
};

class buttonsSwap : public ButtonsSwapOptions {
 public:
  static constexpr double barLength = 15;
  static constexpr double activeX = 8;  // the own active slot stands out

  static std::unique_ptr<buttonsSwap> create(ButtonsSwapOptions options, platform::Group* parent);
  ~buttonsSwap();
  buttonsSwap(const buttonsSwap&) = delete;
  buttonsSwap& operator=(const buttonsSwap&) = delete;

  // Reads its entry (bars, fallen look, place), then "in": slides to its
  // place while it appears, or from half opacity straight to full;
  // "outHalf": half opacity; anything else: slides back as it vanishes.
  void fade(std::string_view mode, std::function<void()> completion = {});
  void changeButtonState(std::string_view state);  // "big" or "small"
  void remove();

  platform::Handle<platform::Group> group;
  platform::Handle<platform::Image> image;
  platform::Handle<platform::Image> icon;
  platform::Handle<platform::Image> fallen;
  platform::Handle<platform::Rect> hpBar;
  platform::Handle<platform::Rect> enBar;
  platform::Handle<platform::Rect> xpBar;
  std::unique_ptr<pixel_font_box::TextBox> level;
  bool transparent = false;
  // Faded in or to half, also while it is still sliding in.
  bool shown() const { return showing; }

 private:
  explicit buttonsSwap(ButtonsSwapOptions options) : ButtonsSwapOptions(std::move(options)) {}
  void build(platform::Group* parent);
  const Json* entry() const;
  bool activeSlot() const;
  void readEntry(const Json& shown);
  double groupY(double bottom) const { return bottom - height * anchorY; }
  bool touch(const platform::TouchEvent& event);

  button_press::Press press;
  bool showing = false;
};
