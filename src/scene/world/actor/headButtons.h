#pragma once
// One interaction bubble over an addressed actor's head: its normal and
// held looks, and the touch area on the stage that follows it.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/display.h"
#include "platform/events.h"
#include "platform/handle.h"
#include "platform/listeners.h"
#include "platform/timer.h"

struct HeadButtonOptions {
  std::string type{};  // "dialog", "inspect", "interact", "id", "vs", "trade" or "onAbility"
  double x = 0;        // relative to the actor's origin
  double y = 0;
  int index = 0;                                               // in the server's list
  std::optional<long long> evoId{};                            // "onAbility": whose icon the button shows
  std::function<void(const platform::TouchEvent&)> onTouch{};  // a press that ends inside
  std::function<void(const platform::TouchEvent&)> onBegan{};
  std::function<void(const platform::TouchEvent&, bool inside)> onMoved{};
  std::function<void(const platform::TouchEvent&)> onEnded{};
  std::string imgPath = "assets/images/headButtons/";
  std::string touchSound = "tap";
  double alpha = 1;                          // 0: the button ignores touches
  std::optional<double> delayTouchActive{};  // ms until the button's own group swallows touches
};

class headButtons : public HeadButtonOptions {
 public:
  static std::unique_ptr<headButtons> create(HeadButtonOptions options, platform::Group* parent);
  ~headButtons();
  headButtons(const headButtons&) = delete;
  headButtons& operator=(const headButtons&) = delete;

  // "basic" shows the normal look, "hold" the held one.
  void changeButtonState(std::string_view state);
  // "in" shows the button and lets its touch area take touches; "out" hides both.
  void fade(std::string_view mode);
  // Stops the follow and removes the touch area and the group. A second call does nothing.
  void remove();

  platform::Group* group() const { return buttonGroup.get(); }
  // The stage rectangle that takes the button's touches, while it exists.
  platform::Rect* touchArea() const { return area.get(); }

 private:
  explicit headButtons(HeadButtonOptions options) : HeadButtonOptions(std::move(options)) {}
  void build(platform::Group* parent);
  platform::Group* buildLook(double opacity);
  void follow();
  bool touch(const platform::TouchEvent& event);

  platform::Handle<platform::Group> buttonGroup;
  platform::Handle<platform::Group> normalLook;
  platform::Handle<platform::Group> heldLook;
  platform::Handle<platform::Rect> area;
  platform::Subscription frameListener;
  platform::ScopedTimer touchDelay;
  bool holding = false;
};
