#pragma once
#include <functional>
#include <memory>
#include <string_view>

#include "platform/display.h"
#include "platform/handle.h"
#include "scene/battle/buttons/button_press.h"

// The Back button that closes the party list the player opened, in Swap's place.

struct ButtonsBackOptions {
  double xPosition = 0;
  double yPosition = 0;
  double width = 32;
  double height = 28;
  double anchorX = 0;
  double anchorY = 1;
  double alpha = 0;
  std::function<void()> onEnded{};
  int id = 0;
};

class buttonsBack : public ButtonsBackOptions {
 public:
  static std::unique_ptr<buttonsBack> create(ButtonsBackOptions options, platform::Group* parent);
  ~buttonsBack();
  buttonsBack(const buttonsBack&) = delete;
  buttonsBack& operator=(const buttonsBack&) = delete;

  // "in" opacity 1, "outHalf" 0.5, anything else 0.
  void fade(std::string_view mode);
  double opacity() const;
  void changeButtonState(std::string_view state);  // "big" or "small"
  void remove();

  platform::Handle<platform::Group> group;

 private:
  explicit buttonsBack(ButtonsBackOptions options) : ButtonsBackOptions(std::move(options)) {}
  bool touch(const platform::TouchEvent& event);

  button_press::Press press;
  double restY = 0;
};
