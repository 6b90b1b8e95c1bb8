#pragma once
// The credits: the game's credits roll up in an endless loop in a box over
// every other menu, which hides while they are open; a touch on the roll
// holds it.
#include <memory>
#include <string>

#include "data/screens.h"
#include "module/gui/class_box.h"
#include "module/gui/class_touch_blocker.h"
#include "module/gui/scrollView.h"
#include "module/pixelFont/text_box.h"
#include "platform/display.h"
#include "platform/handle.h"
#include "platform/listeners.h"
#include "platform/timer.h"

struct CreditsOptions {
  bool preventRemove = false;  // false: Escape closes the credits
  double width = 216;
  double height = 130;
};

class credits final : public Menu, public CreditsOptions, public std::enable_shared_from_this<credits> {
 public:
  static constexpr double tickMs = 10;
  static constexpr double step = 0.15;
  static constexpr double restart = 2;        // where the roll starts again, below the rest position
  static constexpr double textBelowTop = 12;  // the text's top lies this far above the box's height

  // Opens the credits, listed last on `menus`.
  static std::shared_ptr<credits> create(CreditsOptions options);
  // The fixed credits text, lines broken by "/n".
  static std::string creditsText();
  ~credits() override;
  credits(const credits&) = delete;
  credits& operator=(const credits&) = delete;

  void setPosition(double x, double y, double anchorX = 0, double anchorY = 0);
  // Closes once; every menu still listed shows again.
  void remove() override;
  bool isOpen() const { return open; }
  bool isRolling() const { return roll.get().isActive(); }
  // One tick of the roll: 0.15 up, back to 2 below rest past the text's end.
  void tick();

  platform::Handle<platform::Group> group;
  std::unique_ptr<class_touch_blocker> backdrop;
  std::unique_ptr<class_box> box;
  platform::Handle<::scrollView> scroll;
  platform::Handle<platform::Group> content;
  std::unique_ptr<pixel_font_box::TextBox> text;
  platform::Image* logo = nullptr;
  platform::Image* deco = nullptr;

 private:
  explicit credits(CreditsOptions options) : CreditsOptions(options) {}
  void build();
  void fill();
  void startRoll();
  void touched(const platform::TouchEvent& touch);
  bool key(const platform::KeyEvent& event);

  bool open = false;
  platform::ScopedTimer roll;
  platform::Subscription onKeyEvent;
};
