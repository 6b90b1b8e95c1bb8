#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "module/gui/scrollView.h"
#include "module/gui/widget.h"
#include "module/pixelFont/text_box.h"
#include "platform/display.h"
#include "platform/events.h"
#include "platform/handle.h"
#include "platform/timer.h"

// A box's touch sound: true plays "tap" when a press begins; a sound name
// plays "tap" then and that sound when the press ends inside.
struct BoxTouchSound {
  BoxTouchSound() = default;
  BoxTouchSound(bool on)
      : on(on) {}  // NOLINT(google-explicit-constructor): options read `.touchSound = true`
  BoxTouchSound(const char* name) : on(true), name(name) {}             // NOLINT(google-explicit-constructor)
  BoxTouchSound(std::string name) : on(true), name(std::move(name)) {}  // NOLINT(google-explicit-constructor)
  bool on = false;
  std::string name{};
};

// Insets of a box's content area from its outer edge.
struct BoxContentBoundaries {
  double up = 1;
  double right = 1;
  double down = 1;
  double left = 1;
};

struct BoxOptions {
  double width = 32;  // outer size of the frame
  double height = 32;
  double xPosition = 0;
  double yPosition = 0;
  double anchorX = 0;
  double anchorY = 0;
  double alpha = 1;  // opacity of the frame pieces and the image only
  std::optional<double> scale{};
  std::string sheetImageName = "standardBoxSheet";
  std::string sheetDataName = "standardBoxSheet";
  std::string resourcePath = "assets/images/gui/box/";
  double borderWidth = 1;   // drawn width of the left and right edges
  double borderHeight = 1;  // drawn height of the top and bottom edges
  // Square corners: the left (right) edge runs one pixel further under that corner.
  bool topLeftCorner = false;
  bool botLeftCorner = false;
  bool botRightCorner = false;
  // Invisible strips of that thickness outside the frame that take the box's touches too.
  double touchBorderTop = 0;
  double touchBorderRight = 0;
  double touchBorderBottom = 0;
  double touchBorderLeft = 0;
  BoxContentBoundaries contentBoundaries{};
  std::string titleText{};  // may hold colour markup
  std::string titleFont = "font_5normal";
  std::string titleColor{};              // an opening colour tag put before the title; closed after it
  std::string titlePosition = "center";  // "center": centred in the box; anything else: near the top
  double titleAdjustY = 0;
  pixel_font_box::Align textAlign = pixel_font_box::Align::Center;
  double letterSpacing = 1;  // of the title and the input text
  double wordSpacing = 2;
  std::optional<std::string> inputText{};  // makes the box an input field showing this text in black
  pixel_font_box::Align titleAlign = pixel_font_box::Align::Center;  // of the input text
  std::string imagePath{};                                           // an image shown centred on the box
  std::optional<platform::Color> fillColors{};                       // tints the nine pieces
  bool scrollAble = false;    // a vertical scroll view over the content area
  bool touchBlocker = false;  // the box swallows every touch on it
  bool isSelectable = false;  // makes the box a touch target
  // Touch callbacks; any of them also makes the box a touch target.
  std::function<void(const platform::TouchEvent&)> onBegan{};
  std::function<void(const platform::TouchEvent&, bool inside)> onMoved{};
  std::function<void(const platform::TouchEvent&)> onEnded{};
  std::function<void()> onTouchEnd{};
  // Called once when a press has lasted pressWaitTime ms.
  std::function<void(const platform::TouchEvent&)> onHold{};
  double pressWaitTime = 1000;
  BoxTouchSound touchSound{};
  bool noSelector = false;     // no press highlight
  bool staySelected = false;   // the highlight stays after the release
  bool outsideBounds = false;  // onEnded also fires for a release outside the box
  bool blocked = false;        // onEnded and onTouchEnd are not called (setGrey)
  bool blockTouchBehind = false;
};

// The nine-slice panel: a frame of any size drawn from a sheet of one-pixel
// cells, a clipping content area, an optional image, and optionally a touch
// target with a press highlight, a hold timer and release callbacks. A box
// does not report its touches handled (unless blockTouchBehind or
// touchBlocker), so they also reach what lies behind it.
class class_box : public BoxOptions {
 public:
  static std::unique_ptr<class_box> create(BoxOptions options = {}, platform::Group* parent = nullptr);
  ~class_box();
  class_box(const class_box&) = delete;
  class_box& operator=(const class_box&) = delete;

  enum class TextField { Title, Input };
  // Title: replaces the title and centres it again on (titlePositionX,
  // titlePositionY). Input: replaces the input text as given (callers wrap it
  // in their own black colour markup).
  void setText(std::string_view text, TextField which = TextField::Title);
  // Removes the current image; then shows `path` (without one: imagePath)
  // at its natural size centred on the box, unless it is empty.
  void callImage(std::optional<std::string> path = std::nullopt);
  // Tints the nine frame pieces.
  void setColor(platform::Color color);
  // Lightens every part (true) or takes the lightening back (false).
  void changeSelectionState(bool on);
  void setPosition(double x, double y, double anchorX = 0, double anchorY = 0);
  void setVisibility(double alpha, bool hitTestable = false);
  enum class Grey { On, Remove };
  // On: blocks onEnded and onTouchEnd and greys every part; Remove: undoes both.
  void setGrey(Grey mode = Grey::On);
  // Removes what the box made and its group; a running hold timer stops.
  void remove();

  // The parts by name; they live as long as `group`.
  struct Parts {
    platform::SheetFrame* center = nullptr;
    platform::SheetFrame* borderUp = nullptr;
    platform::Rect* touchBorderTop = nullptr;
    platform::SheetFrame* borderRight = nullptr;
    platform::Rect* touchBorderRight = nullptr;
    platform::SheetFrame* borderDown = nullptr;
    platform::Rect* touchBorderBottom = nullptr;
    platform::SheetFrame* borderLeft = nullptr;
    platform::Rect* touchBorderLeft = nullptr;
    platform::SheetFrame* cornerULeft = nullptr;
    platform::SheetFrame* cornerURight = nullptr;
    platform::SheetFrame* cornerDRight = nullptr;
    platform::SheetFrame* cornerDLeft = nullptr;
  };

  platform::Handle<platform::Group> group;
  platform::Group* boxGroup = nullptr;  // frame pieces, touch strips and image; takes the touches
  Parts box;
  std::unique_ptr<pixel_font_box::TextBox> boxTitle;
  std::unique_ptr<pixel_font_box::TextBox> boxInput;  // with inputText only
  platform::Image* image = nullptr;
  platform::Container* contentGroup = nullptr;  // clipping content area, origin at its top-left corner
  // With scrollAble: the scroll view covering the content area, and its content view.
  platform::Handle<::scrollView> scrollView;
  platform::Group* view = nullptr;
  double titlePositionX = 0;  // where the title's centre goes
  double titlePositionY = 0;
  double titleAnchorX = 0.5;
  platform::ScopedTimer myTimer;  // the running hold timer

  const platform::Lifetime& lifetime() const { return life; }

 private:
  explicit class_box(BoxOptions options) : BoxOptions(std::move(options)) {}
  void build(platform::Group* parent);
  void drawFrame();
  void addTexts();
  std::unique_ptr<pixel_font_box::TextBox> newText(std::string_view font, const std::string& text,
                                                   double textWidth, pixel_font_box::Align align) const;
  void addTouchHandling();
  void addScrollView();
  bool isTouchTarget() const;
  template <class Each>
  void forEachPart(Each&& each) const;
  template <class Each>
  void forEachPiece(Each&& each) const;

  bool touch(const platform::TouchEvent& event);
  void press(const platform::TouchEvent& event);
  void release(const platform::TouchEvent& event);

  platform::Lifetime life;
  bool held = false;
};
