#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "module/pixelFont/text_box.h"
#include "platform/display.h"
#include "platform/events.h"
#include "platform/handle.h"

using ButtonTouch = std::function<void(const platform::TouchEvent&)>;

enum class IconAlign { Center, Left, Right };

struct ButtonOptions {
  double width = 22;  // size of the background image
  double height = 22;
  double xPosition = 0;
  double yPosition = 0;
  double anchorX = 0;
  double anchorY = 0;
  double alpha = 1;
  std::string imageBackPath = "assets/images/gui/button/green_22x22";  // without ".png"
  std::string sourceFolder{};                                          // empty: the resource folder
  bool pushable = false;                                               // shows the hold look while pressed
  bool isSelectable = false;                                           // a tap selects it within its chain
  std::string chain = "unassigned";
  bool isUnselectable = false;  // a tap on the selected button unselects it
  bool fade = false;            // pushable or selectable look from one image and a dark overlay
  // A sprite background: sheet image path without ".png", its frames, its sequences.
  std::string sheetBackPath{};
  platform::ImageSheet sheetData{};
  std::vector<platform::SpriteSequence> sequenceData{};
  std::optional<platform::Color> setColor{};  // tints a single-image background
  std::optional<platform::Size> border{};     // an invisible touch area of that size, centred
  std::string imageIconPath{};                // without ".png"
  std::string sourceFolderImage{};            // empty: the resource folder
  // Without a size the icon keeps its natural size, and these take it.
  std::optional<double> iconWidth{};
  std::optional<double> iconHeight{};
  double iconAdjustX = 0;
  double iconAdjustY = 0;
  std::optional<IconAlign> icnAlign{};  // default: left beside a title, else centred
  std::string titleText{};              // may hold colour markup
  std::string titleFont = "font_5normal";
  pixel_font_box::Align textAlign = pixel_font_box::Align::Center;
  std::optional<double> letterSpacing{};  // 1 when not given
  std::optional<double> lineHeight{};     // 7 when not given
  double textAdjustX = 0;
  double textAdjustY = 0;
  double titleAdjustY = 0;
  bool grayScale = false;  // starts grey
  std::string touchSound = "tap";
  bool blockSound = false;           // no sounds at all
  bool preventOnBeganSound = false;  // no "tap" when the press begins
  bool touchInactive = false;        // ignores touches, which pass on behind it
  ButtonTouch onTouch{};             // a tap
  ButtonTouch onBegan{};
  std::function<void(const platform::TouchEvent&, bool inside)> onMoved{};
  ButtonTouch onEnded{};
  ButtonTouch onCancel{};  // whenever the press ends or leaves the button
  bool preventOnCancelOnTouch = false;
  ButtonTouch onExteriorTouch{};  // the press left the button
  ButtonTouch unSelect{};         // a tap unselected the button
};

// The image button: a background (one image, three looks, or a sprite), an
// optional icon and title. Selectable buttons that share a chain name are a
// group in which one at a time is selected; in the chain "unassigned" they do
// not affect each other. A button reports every touch it handles, so nothing
// behind it sees them.
class class_button : public ButtonOptions {
 public:
  static std::unique_ptr<class_button> create(ButtonOptions options = {}, platform::Group* parent = nullptr);
  ~class_button();
  class_button(const class_button&) = delete;
  class_button& operator=(const class_button&) = delete;

  // Selects the selectable button with that id in the chain (clearing the
  // chain first unless it is "unassigned"); an unknown id changes nothing.
  static void setSelection(std::string_view chain, int id);
  // Unselects the selected button of the chain, if any.
  static void clearSelection(std::string_view chain);

  enum class State { Basic, Hold, Select };
  // Shows a look of the background; nothing for a background without that look.
  void changeButtonState(State state);
  void setPosition(double x, double y, double anchorX = 0, double anchorY = 0);
  // Replaces the title; it stays centred on its point.
  void updateText(std::string_view text, bool resize = false);
  void displayText(bool visible);
  // Greys the background, the sprite and the icon (not the title); it still takes touches.
  void setGrayScale(bool on);
  // Shows another icon, centred, at the icon size.
  void changeButtonIcon(const std::string& path);
  // With a sprite background: shows frame n (0: the first), or switches sequence.
  void setFrame(int n);
  void setSequence(std::string_view name, bool play);
  // Removes the title and the group, and leaves the chain.
  void remove();

  int id = 0;
  platform::Handle<platform::Group> group;
  bool selected = false;
  bool isGrayScale = false;
  // The parts; they live as long as `group`.
  platform::Rect* backBorder = nullptr;
  platform::Image* imageBackObjectBasic = nullptr;
  platform::Shape* imageBackObjectHold = nullptr;  // an image, or the dark overlay of a fading button
  platform::Image* imageBackObjectSelect = nullptr;
  platform::Sprite* imageBackSprite = nullptr;
  platform::Image* imageBackObject = nullptr;
  platform::Image* imageIconObject = nullptr;
  std::unique_ptr<pixel_font_box::TextBox> textDisplay;

  const platform::Lifetime& lifetime() const { return life; }

 private:
  explicit class_button(ButtonOptions options) : ButtonOptions(std::move(options)) {}
  void build(platform::Group* parent);
  void makeBackground();
  void makeIcon();
  // Takes the icon image's natural size for a size that was not given.
  void takeIconSize(const std::string& path);
  void makeTitle();
  std::string backImage(std::string_view suffix) const;
  platform::Image* placeIcon(const std::string& path, double left);

  bool touch(const platform::TouchEvent& event);
  bool endOrLeave(const platform::TouchEvent& event, bool inside);
  void press(const platform::TouchEvent& event);
  void playTouchSound() const;

  platform::Lifetime life;
  bool held = false;
  bool chained = false;
};
