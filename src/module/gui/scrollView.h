#pragma once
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
#include "platform/transition.h"

// A custom scroll bar: three frames of a sheet, the middle one stretched.
struct ScrollBarOptions {
  std::shared_ptr<const platform::ImageSheet> sheet{};
  int topFrame = 1;
  int middleFrame = 2;
  int bottomFrame = 3;
};

// What the scroll view's listener is told: the touch, with the scroll view's
// window as its target, and the drag's direction ("vertical", "horizontal")
// once it is decided.
struct ScrollViewEvent {
  platform::TouchEvent touch;
  std::string direction{};
};

struct ScrollViewOptions {
  double left = 0;  // where the window's top-left corner goes, unless x and y are given
  double top = 0;
  std::optional<double> x{};  // where the window's anchor point goes
  std::optional<double> y{};
  std::optional<double> width{};  // default: the display's content size
  std::optional<double> height{};
  std::function<void(const ScrollViewEvent&)> listener{};
  bool hideBackground = false;  // the hidden background still takes touches
  platform::Color backgroundColor{1, 1, 1, 1};
  double topPadding = 0;
  double bottomPadding = 0;
  double leftPadding = 0;
  double rightPadding = 0;
  bool horizontalScrollDisabled = false;
  bool verticalScrollDisabled = false;
  std::optional<double> friction{};     // share of the speed kept per frame after a release; default 0.972
  double maxVelocity = 1.5;             // pixels per ms
  std::optional<double> scrollWidth{};  // size of the content; raised to the window's size
  std::optional<double> scrollHeight{};
  bool hideScrollBar = false;
  bool isLocked = false;
  // A release after the finger rested this long (ms) does not fling.
  double scrollStopThreshold = 250;
  bool isBounceEnabled = true;
  bool autoHideScrollBar = true;
  std::optional<ScrollBarOptions> scrollBarOptions{};
};

struct ScrollToOptions {
  double time = 400;
  std::function<void()> onComplete{};
};

struct ScrollPositionOptions {
  std::optional<double> x{};  // default: where the view is
  std::optional<double> y{};
  double time = 400;
  std::function<void()> onComplete{};
};

// The vertical scrolling list: a clipping window over a taller content view
// that a finger drags (with momentum and a bounce at the ends after the
// release) and the mouse wheel scrolls. The window is a display object owned by
// the group that holds it; the scroll view lives as long as the window, so
// keep a Handle to it.
//
// The content view's position is the scroll offset: (0, topPadding) at the
// top, y growing negative as the list scrolls down. Inserted objects go into a
// holder inside it whose origin is the window's top-left corner.
class scrollView {
 public:
  // Makes the window in parent (nullptr: the stage).
  static scrollView& create(ScrollViewOptions options = {}, platform::Group* parent = nullptr);
  ~scrollView();
  scrollView(const scrollView&) = delete;
  scrollView& operator=(const scrollView&) = delete;

  // The window: place it by its x, y and anchors, move it into another group.
  platform::Container& window() const { return *frame; }
  platform::Group& getView() const { return *view; }

  // Moves an object from wherever it is into the holder (at that index of
  // the holder's children, if given), then re-measures.
  void insert(platform::DisplayObject& object, std::optional<size_t> index = {});
  template <class T>
  T* insert(std::unique_ptr<T> object, std::optional<size_t> index = {}) {
    T* raw = holder->insert(std::move(object), index);
    updateScrollAreaSize();
    return raw;
  }
  // Removes a child of the holder (nothing when it is not one), then re-measures.
  void remove(platform::DisplayObject& object);
  void remove(size_t index);
  // Only re-measures; the scroll view goes with the group that holds it.
  void remove();

  enum class End { Top, Bottom, Left, Right };
  // Animates the content to one end (easing in and out), then calls
  // onComplete and stops the momentum. A running scrollTo is cancelled first.
  void scrollTo(End where, ScrollToOptions options);
  // Stops the momentum and animates the view to (x, y); time 0 moves it on the next frame.
  void scrollToPosition(ScrollPositionOptions options);
  // Hands a touch that began on a row over to the scroll view: the row loses
  // the focus (it is told "cancelled") and the drag starts from the current point.
  void takeFocus(const platform::TouchEvent& event);
  // The rows' rule: hands the touch over once the finger has moved more than
  // 10 pixels vertically from where it began. True when it did.
  bool takeFocusOnDrag(const platform::TouchEvent& event);
  static constexpr double handOverDistance = 10;

  // 2 ms later, the scrollable height (width) becomes h (w); the scroll bar is made again.
  void setScrollHeight(std::optional<double> h);
  void setScrollWidth(std::optional<double> w);
  // Resizes the window and measures the content again.
  void setSize(double w, double h);
  enum class Axis { Both, Horizontal, Vertical };
  // Disables (true) or enables a direction, or both; both disabled lock the view.
  void setIsLocked(bool locked, Axis axis = Axis::Both);
  // 1 ms later, measures the content's extent (at least the window's size)
  // and puts the view back where it was.
  void updateScrollAreaSize();
  // The scroll window does not scale: says so on the console.
  void scale(double xScale, double yScale) const;

  platform::Point getContentPosition() const { return {view->x, view->y}; }
  double getVelocity() const { return velocity; }
  double scrollWidth() const { return contentWidth; }
  double scrollHeight() const { return contentHeight; }
  bool isLocked() const { return locked; }
  bool hasScrollBar() const { return bar != nullptr; }
  bool isScrollBarShown() const { return bar != nullptr && bar->isVisible; }

  const platform::Lifetime& lifetime() const { return life; }

 private:
  class Window;
  scrollView(ScrollViewOptions options, platform::Container& window);

  struct Range {
    double min = 0;
    double max = 0;
    double clamp(double value) const;
    bool contains(double value) const { return value >= min && value <= max; }
  };
  Range range(bool vertical) const;
  double& position(bool vertical) const { return vertical ? view->y : view->x; }
  bool enabled(bool vertical) const { return vertical ? !verticalDisabled : !horizontalDisabled; }
  platform::Point local(const platform::TouchEvent& event) const;
  double width() const { return frame->width; }
  double height() const { return frame->height; }

  bool touch(const platform::TouchEvent& event);
  void drag(const platform::TouchEvent& event);
  void startDrag(const platform::TouchEvent& event);
  void moveWith(const platform::TouchEvent& event);
  void release(const platform::TouchEvent& event);
  void step(const platform::FrameEvent& frame);
  void runOn(double delta);
  void bounceBack();
  void stop();
  bool wheel(const platform::MouseEvent& event);

  void syncOrigin();
  platform::Size measureContent() const;
  void after(double ms, std::function<void()> action);
  void remakeScrollBar();
  void makeScrollBar();
  void removeScrollBar();
  void showScrollBar();
  void hideScrollBar();
  void placeScrollBar();

  platform::Lifetime life;
  ScrollViewOptions options;
  platform::Container* frame;
  platform::Rect* background = nullptr;
  platform::Group* view = nullptr;
  platform::Group* holder = nullptr;
  platform::Group* bar = nullptr;
  double contentWidth = 0;
  double contentHeight = 0;
  // Where the view stood at the latest change of its content while one
  // remeasure is due: rows put in one by one are measured once.
  std::optional<platform::Point> remeasureAt;
  bool horizontalDisabled = false;
  bool verticalDisabled = false;
  bool locked = false;
  double friction = 0.972;

  // The drag and the motion after it.
  bool tracking = false;
  bool moving = false;
  std::optional<bool> dragVertical;  // decided once the finger has moved
  platform::TouchId touchId = 0;
  platform::Point dragStart;      // the finger, in window units
  platform::Point dragStartView;  // the view's position then
  double velocity = 0;            // pixels per ms along the drag's direction
  double lastMoveTime = 0;
  double prevPosition = 0;
  double prevTime = 0;

  platform::ScopedTransition tween;
  platform::ScopedTimer wheelHide;  // hides a bar the wheel showed once the wheel rests
  platform::Subscription everyFrame;
};
