#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "module/pixelFont/text_box.h"
#include "platform/display.h"
#include "platform/events.h"
#include "platform/handle.h"
#include "platform/listeners.h"

class decisionButtons;

struct DecisionButtonOptions {
  std::string imgPath = "module/textbox/images/buttonParts/";  // not read: the parts have one home
  std::string answer{};
  int answerNum = 0;
  std::string theType{};  // "yes" or "no" in the dialog box
  double width = 1;
  double height = 1;  // replaced by the text's height + 10
  double alpha = 1;
  bool blocked = false;  // greyed; takes touches and does nothing
  std::string touchSound = "tap";
  std::function<void(decisionButtons& button)> onTouch{};
  std::function<void(const platform::TouchEvent&)> onBegan{};
  std::function<void(const platform::TouchEvent&)> onCanceled{};
  std::function<void(const platform::TouchEvent&, bool inside)> onMoved{};
  std::function<void(const platform::TouchEvent&)> onEnded{};
};

// An answer button of the dialog box and the speech bubbles: the answer in a
// nine-piece frame with a pressed look. Its touch area lies on the stage, in
// front of everything, and follows the frame every frame.
class decisionButtons : public DecisionButtonOptions {
 public:
  static std::unique_ptr<decisionButtons> create(DecisionButtonOptions options, platform::Group* parent);
  ~decisionButtons();
  decisionButtons(const decisionButtons&) = delete;
  decisionButtons& operator=(const decisionButtons&) = delete;

  // "basic": the normal look; "hold": the pressed look; anything else changes nothing.
  void changeButtonState(std::string_view state);
  // Moves the group; the touch area follows at once.
  void setPosition(double x, double y);
  // Stops the follower and removes the text, the touch area and the group.
  void remove();

  double btnHigh = 0;
  platform::Handle<platform::Group> group;
  platform::Handle<platform::Group> groupNormal;
  platform::Handle<platform::Group> groupHold;
  platform::Handle<platform::Rect> hitbox;
  std::unique_ptr<pixel_font_box::TextBox> theText;
  bool pressed = false;

  const platform::Lifetime& lifetime() const { return life; }

 private:
  explicit decisionButtons(DecisionButtonOptions options) : DecisionButtonOptions(std::move(options)) {}
  void build(platform::Group* parent);
  void makeText();
  platform::Group* makeFrame(std::string_view suffix);
  void makeHitbox();
  void followFrame();
  bool touch(const platform::TouchEvent& event);
  void press(const platform::TouchEvent& event);
  // The press is over; false when a callback removed the button.
  bool release(const platform::TouchEvent& event, bool chosen);

  platform::Subscription follower;
  platform::Lifetime life;
};
