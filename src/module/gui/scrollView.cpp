/*
 * Scrolls content under a clipping window, by finger along one axis at a time. The window owns the
 * scroll view object, so both die together. Touches pass through touch to drag, which picks a
 * direction and moves the view; release leaves the last speed to step, which runs the content on
 * each frame until friction or an end stops it, or bounceBack tweens it home. Inserting or
 * removing content only schedules a measuring, which then resets the extent and the bar. Drag,
 * run-on, wheel and bar all take their limits from range.
 */
#include "module/gui/scrollView.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "data/data.h"
#include "module/gui/widget.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/easing.h"
#include "platform/input.h"
#include "platform/runtime.h"

namespace {

// The share of its speed the run-on keeps per frame: after 60 frames about 18% is left.
constexpr double defaultFriction = 0.972;
// Below this speed (pixels per ms) the content comes to rest.
constexpr double restSpeed = 0.01;
// The finger moves this far before the drag's direction is decided.
constexpr double directionThreshold = 2;
// Past an end, a drag moves the content by this share of the finger's way,
// and the run-on keeps this share of its speed per frame.
constexpr double overshootResistance = 0.5;
constexpr double overshootBrake = 0.6;
constexpr double bounceTime = 300;
constexpr double wheelStep = 10;
constexpr double macWheelFactor = 1.5;
constexpr double wheelRestTime = 800;
constexpr double barThickness = 2;
constexpr double barMinLength = 8;
constexpr double remeasureDelay = 1;
// Longer than remeasureDelay, so a size set right beside an insertion falls due after the
// measuring and overrides it.
constexpr double remakeDelay = 2;

}  // namespace

// The display tree owns this window and the window owns its logic, so removing the window from the
// tree ends the scroll view too.
class scrollView::Window final : public platform::Container {
 public:
  Window(double width, double height) : Container(width, height) {}
  std::unique_ptr<scrollView> logic;
};

// Without a parent the window goes on the stage. The caller gets a reference it does not own,
// valid only as long as the window lives.
scrollView& scrollView::create(ScrollViewOptions options, platform::Group* parent) {
  platform::Group& owner = parent != nullptr ? *parent : platform::runtime().stage();
  const double w = options.width.value_or(data().contentWidth);
  const double h = options.height.value_or(data().contentHeight);
  Window* window = owner.insert(std::make_unique<Window>(w, h));
  window->logic.reset(new scrollView(std::move(options), *window));
  return *window->logic;
}

scrollView::scrollView(ScrollViewOptions given, platform::Container& window)
    : options(std::move(given)), frame(&window) {
  // x and y count only as a pair and name the anchor point; with just one of them given, left and
  // top are used.
  if (options.x && options.y) {
    frame->x = *options.x;
    frame->y = *options.y;
  } else {
    // left and top name the window's corner, so the anchor's share is added: left 10, width 101
    // and anchor 0.5 give 60.5, floored to 60 to keep to whole units.
    frame->x = std::floor(options.left + width() * frame->anchorX);
    frame->y = std::floor(options.top + height() * frame->anchorY);
  }
  horizontalDisabled = options.horizontalScrollDisabled || options.isLocked;
  verticalDisabled = options.verticalScrollDisabled || options.isLocked;
  locked = horizontalDisabled && verticalDisabled;
  friction = options.friction.value_or(defaultFriction);
  contentWidth = std::max(options.scrollWidth.value_or(width()), width());
  contentHeight = std::max(options.scrollHeight.value_or(height()), height());

  background = platform::newRect(frame, 0, 0, width(), height());
  background->anchorX = background->anchorY = 0;
  background->fill = options.backgroundColor;
  // Still hit-testable while hidden, so a drag can start in the gaps between the content's
  // objects.
  if (options.hideBackground) {
    background->isVisible = false;
    background->isHitTestable = true;
  }
  view = platform::newGroup(frame);
  view->x = options.leftPadding;
  view->y = options.topPadding;
  // Two nested groups keep two offsets apart: scrolling moves view, the window's anchors move
  // holder. The view's position is thus the pure scroll position that range limits.
  holder = platform::newGroup(view);
  syncOrigin();

  // The background catches touches on empty space, the view those on content and those it holds
  // the focus for.
  const auto handler = [this](const platform::TouchEvent& e) { return touch(e); };
  background->addTouchListener(handler);
  view->addTouchListener(handler);
  frame->addMouseListener([this](const platform::MouseEvent& e) { return wheel(e); });
  everyFrame = platform::runtime().addFrameListener([this](const platform::FrameEvent& e) { step(e); });
  if (!options.hideScrollBar) makeScrollBar();
}

scrollView::~scrollView() = default;

// ---- geometry ----

double scrollView::Range::clamp(double value) const {
  return std::clamp(value, min, max);
}

// The positions the view may take, from the content's far end to its start. A window of 100 over
// content of 300 without padding gives -200 to 0. Content of 60 gives an end of 40, which min
// replaces by the start, so short content has no way to go.
scrollView::Range scrollView::range(bool vertical) const {
  const double start = vertical ? options.topPadding : options.leftPadding;
  const double end = vertical ? -contentHeight + height() - options.bottomPadding
                              : -contentWidth + width() - options.rightPadding;
  return {std::min(start, end), start};
}

platform::Point scrollView::local(const platform::TouchEvent& event) const {
  return frame->contentToLocal(event.x, event.y);
}

// The window's clip box lies around its origin by its anchors; the parts
// inside follow the box's top-left corner.
void scrollView::syncOrigin() {
  const double left = -frame->anchorX * width();
  const double top = -frame->anchorY * height();
  background->x = left;
  background->y = top;
  background->width = width();
  background->height = height();
  holder->x = left;
  holder->y = top;
  if (bar != nullptr) placeScrollBar();
}

// The content's extent, counting the space above and left of the first child.
platform::Size scrollView::measureContent() const {
  const platform::Bounds extent = holder->localBounds();
  platform::Size size{extent.width(), extent.height()};
  if (holder->numChildren() > 0) {
    const platform::DisplayObject& first = holder->child(0);
    const platform::Bounds lead = first.boundsUnder(first.localTransform());
    if (!lead.empty()) {
      // The bounds begin at the first child, not at 0, so its lead is added: a child 200 high at y
      // 10 needs 210. A child that starts before 0 adds nothing.
      size.width += std::max(0.0, lead.xMin);
      size.height += std::max(0.0, lead.yMin);
    }
  }
  return size;
}

// ---- content ----

void scrollView::insert(platform::DisplayObject& object, std::optional<size_t> index) {
  // Anchors set since the last frame count at once, so the content is
  // where it shows, and takes touches there, before the next frame.
  syncOrigin();
  if (holder->insert(object, index)) updateScrollAreaSize();
}

void scrollView::remove(platform::DisplayObject& object) {
  // Only direct children of the holder are taken out; an object nested deeper stays where it is.
  if (object.parent() == holder) object.removeSelf();
  updateScrollAreaSize();
}

void scrollView::remove(size_t index) {
  if (index < holder->numChildren()) holder->child(index).removeSelf();
  updateScrollAreaSize();
}

void scrollView::remove() {
  updateScrollAreaSize();
}

void scrollView::after(double ms, std::function<void()> action) {
  // Bound to the window: once it is gone the timer does nothing.
  platform::timer::performWithDelay(
      ms, [action = std::move(action)](const platform::TimerEvent&) { action(); }, {.owner = frame});
}

// Gathers many changes into one measuring: the first call starts the timer, later ones before it
// fires only refresh the position to return to.
void scrollView::updateScrollAreaSize() {
  const bool due = remeasureAt.has_value();
  remeasureAt = getContentPosition();
  if (due) return;
  after(remeasureDelay, [this] {
    const platform::Point at = remeasureAt.value_or(getContentPosition());
    // Cleared before the work, so that a change from here on can schedule the next measuring.
    remeasureAt.reset();
    const platform::Size extent = measureContent();
    contentWidth = std::max(extent.width, width());
    contentHeight = std::max(extent.height, height());
    remakeScrollBar();
    // Puts the view back where it was, unclamped. This also stops a drag under way, but the view
    // keeps the touch's focus, so the finger's next move starts a new drag.
    scrollToPosition({.x = at.x, .y = at.y, .time = 0});
  });
}

void scrollView::setScrollHeight(std::optional<double> h) {
  // Scheduled before the bar's remake with the same delay, so the new bar is sized by the new
  // height. Without a value the height stays.
  after(remakeDelay, [this, h] { contentHeight = h.value_or(contentHeight); });
  remakeScrollBar();
}

void scrollView::setScrollWidth(std::optional<double> w) {
  after(remakeDelay, [this, w] { contentWidth = w.value_or(contentWidth); });
}

void scrollView::setSize(double w, double h) {
  frame->width = w;
  frame->height = h;
  syncOrigin();
  const platform::Size extent = measureContent();
  // Not raised to the window's size as in the other measuring; range and the bar's code cope with
  // content smaller than the window.
  contentWidth = extent.width;
  contentHeight = extent.height;
  // Without x and y the view keeps its place; the call ends any motion that was based on the old
  // size.
  scrollToPosition({.time = 0});
  if (!options.hideScrollBar && !locked) after(remakeDelay, [this] { makeScrollBar(); });
}

void scrollView::setIsLocked(bool lock, Axis axis) {
  // An axis that is neither Vertical nor Horizontal passes both tests and so sets both directions.
  if (axis != Axis::Vertical) horizontalDisabled = lock;
  if (axis != Axis::Horizontal) verticalDisabled = lock;
  locked = horizontalDisabled && verticalDisabled;
  remakeScrollBar();
}

void scrollView::scale(double, double) const {
  platform::console::print("scrollView: the scroll view does not support scaling");
}

// ---- moving the content ----

void scrollView::scrollTo(End where, ScrollToOptions to) {
  // The running tween is dropped first, so that two never pull at the view together.
  tween.reset();
  platform::TransitionOptions motion{.time = to.time, .transition = platform::easing::inOutQuad};
  switch (where) {
    case End::Top:
      motion.y = options.topPadding;
      break;
    case End::Bottom:
      motion.y = -(contentHeight - height());
      break;
    case End::Left:
      motion.x = options.leftPadding;
      break;
    case End::Right:
      motion.x = -contentWidth + options.rightPadding + width();
      break;
  }
  motion.onComplete = [this, done = std::move(to.onComplete)] {
    widget::invoke(done);
    stop();
  };
  tween = platform::transition::to(view, std::move(motion));
}

// A coordinate left out keeps its current value. Nothing is clamped here: the caller may place the
// view beyond its range.
void scrollView::scrollToPosition(ScrollPositionOptions to) {
  stop();
  tween.reset();
  tween = platform::transition::to(view, {.time = to.time,
                                          .x = to.x.value_or(view->x),
                                          .y = to.y.value_or(view->y),
                                          .transition = platform::easing::inOutQuad,
                                          .onComplete = std::move(to.onComplete)});
}

// Ends drag and run-on but leaves the tween alone, since tweens call this on completion; whoever
// wants the tween gone resets it too.
void scrollView::stop() {
  velocity = 0;
  moving = false;
  tracking = false;
  if (options.autoHideScrollBar) hideScrollBar();
}

// ---- touches ----

bool scrollView::touch(const platform::TouchEvent& event) {
  // A locked view does not move, yet its listener still hears of every touch.
  if (!locked) drag(event);
  if (options.listener) {
    // The listener may remove the scroll view, so no member is read after it has been called.
    const auto alive = life.watch();
    ScrollViewEvent told{event, {}};
    told.touch.target = frame;
    // The direction is known only once the finger has passed the threshold. It is kept after
    // release, so the event that ends a drag still carries it.
    if (dragVertical) told.direction = *dragVertical ? "vertical" : "horizontal";
    widget::invoke(options.listener, told);
    if (alive.expired()) return true;
  }
  return true;
}

void scrollView::drag(const platform::TouchEvent& event) {
  using platform::TouchPhase;
  // A move counts as a press as well, so a finger already down can start a drag, for instance
  // after stop has cut off the last one.
  const bool presses = event.phase == TouchPhase::Began || event.phase == TouchPhase::Moved;
  if (!tracking) {
    // A row in front that took the touch decides whether to hand it over.
    const platform::DisplayObject* owner = platform::runtime().input().focus(event.id);
    if (presses && (owner == nullptr || owner == view)) startDrag(event);
    return;
  }
  // A second finger is ignored until the first one is released.
  if (event.id != touchId) return;
  if (event.phase == TouchPhase::Moved) moveWith(event);
  if (event.phase == TouchPhase::Ended || event.phase == TouchPhase::Cancelled) release(event);
}

void scrollView::startDrag(const platform::TouchEvent& event) {
  // Touching the content catches it in mid-tween, and the drag starts from where it stands.
  tween.reset();
  // With the focus on the view, the finger may leave the window without ending the drag.
  platform::setFocus(view, event.id);
  tracking = true;
  moving = false;
  touchId = event.id;
  dragVertical.reset();
  dragStart = local(event);
  dragStartView = getContentPosition();
  velocity = 0;
  lastMoveTime = prevTime = event.time;
}

void scrollView::moveWith(const platform::TouchEvent& event) {
  const platform::Point at = local(event);
  const double dx = at.x - dragStart.x;
  const double dy = at.y - dragStart.y;
  if (!dragVertical) {
    if (std::max(std::abs(dx), std::abs(dy)) < directionThreshold) return;
    // With both axes free the longer way wins and a tie goes to vertical: dx 3, dy -3 scrolls
    // vertically. With one axis disabled the other is taken whatever the angle.
    const bool vertical = enabled(true) && (!enabled(false) || std::abs(dy) >= std::abs(dx));
    if (!enabled(vertical)) return;
    dragVertical = vertical;
    prevPosition = position(vertical);
    showScrollBar();
  }
  const bool vertical = *dragVertical;
  const Range ends = range(vertical);
  // Counted from the drag's start instead of the last position, so the resistance past an end does
  // not add up from move to move.
  const double wanted = (vertical ? dragStartView.y : dragStartView.x) + (vertical ? dy : dx);
  double& pos = position(vertical);
  // Past an end only half of the excess counts: with a range of -200 to 0 and a wanted position of
  // 30, the view goes to 15, or stays at 0 without bounce.
  if (ends.contains(wanted))
    pos = wanted;
  else if (options.isBounceEnabled)
    pos = ends.clamp(wanted) + (wanted - ends.clamp(wanted)) * overshootResistance;
  else
    pos = ends.clamp(wanted);
  // Two moves with the same time would divide by zero, so the last speed stands. Otherwise 12
  // units in 16 ms give 0.75 per ms.
  if (event.time > prevTime) {
    velocity = (pos - prevPosition) / (event.time - prevTime);
    prevPosition = pos;
    prevTime = event.time;
  }
  lastMoveTime = event.time;
  placeScrollBar();
}

void scrollView::release(const platform::TouchEvent& event) {
  tracking = false;
  platform::setFocus(nullptr, event.id);
  // The finger never passed the threshold: this was a tap and there is nothing to run on.
  if (!dragVertical) return stop();
  // A finger that rested before lifting leaves the content where it is instead of flinging it with
  // an old speed.
  if (event.time - lastMoveTime > options.scrollStopThreshold) velocity = 0;
  velocity = std::clamp(velocity, -options.maxVelocity, options.maxVelocity);
  moving = true;
  // Released past an end, the content goes straight back without a run-on.
  if (!range(*dragVertical).contains(position(*dragVertical))) bounceBack();
}

// Lets a row give up a touch it has taken. The focus is set first because drag refuses a touch
// held by another object, and tracking is cleared so that drag takes its starting branch. The
// start is the finger's present place, so the content does not jump by the way already gone.
void scrollView::takeFocus(const platform::TouchEvent& event) {
  platform::setFocus(view, event.id);
  platform::TouchEvent began = event;
  began.phase = platform::TouchPhase::Began;
  began.target = view;
  tracking = false;
  touch(began);
}

bool scrollView::takeFocusOnDrag(const platform::TouchEvent& event) {
  // Only the vertical way counts, so a sideways drag stays with the row. On true the touch belongs
  // to the list and the row must leave it alone.
  if (event.phase != platform::TouchPhase::Moved || std::abs(event.y - event.yStart) <= handOverDistance)
    return false;
  takeFocus(event);
  return true;
}

// ---- every frame ----

void scrollView::step(const platform::FrameEvent& now) {
  if (frame->xScale != 1 || frame->yScale != 1) {
    frame->xScale = frame->yScale = 1;
    scale(1, 1);
  }
  syncOrigin();
  // While a tween moves the view the run-on waits, or both would write its position.
  if (moving && dragVertical && !tween->isActive()) runOn(now.delta);
}

void scrollView::runOn(double delta) {
  const bool vertical = *dragVertical;
  const Range ends = range(vertical);
  double& pos = position(vertical);
  // Counts this step in nominal frames, so slow frames brake just as much: a step of double length
  // gives 2 and keeps 0.972 * 0.972, about 0.945 of the speed.
  const double frames = delta / platform::Clock::frameMs;
  pos += velocity * delta;
  velocity *= std::pow(friction, frames);
  if (!ends.contains(pos)) {
    if (!options.isBounceEnabled) {
      pos = ends.clamp(pos);
      return stop();
    }
    // Comes on top of the friction: with the default friction, 0.972 * 0.6, about 0.58 of the
    // speed, is left per frame past an end, so the overshoot is short.
    velocity *= std::pow(overshootBrake, frames);
    if (std::abs(velocity) < restSpeed) bounceBack();
  } else if (std::abs(velocity) < restSpeed) {
    stop();
  }
  placeScrollBar();
}

// Needs a decided direction, as it reads dragVertical unchecked. moving is cleared so that runOn
// does not start again when the tween ends.
void scrollView::bounceBack() {
  const bool vertical = *dragVertical;
  moving = false;
  velocity = 0;
  platform::TransitionOptions motion{.time = bounceTime, .transition = platform::easing::outQuad};
  (vertical ? motion.y : motion.x) = range(vertical).clamp(position(vertical));
  motion.onComplete = [this] { stop(); };
  tween = platform::transition::to(view, std::move(motion));
}

// ---- the mouse wheel ----

bool scrollView::wheel(const platform::MouseEvent& event) {
  if (event.scrollX == 0 && event.scrollY == 0) {
    if (options.autoHideScrollBar) hideScrollBar();
    return false;
  }
  // Content that fits the window needs no wheel; false passes the event on.
  if (view->contentBounds().height() <= frame->contentBounds().height()) return false;
  double y = view->y;
  // On macOS the amount turned sets the distance; elsewhere only its sign counts and each event
  // moves 10 units.
  if (data().platform == "macos")
    y -= event.scrollY * macWheelFactor;
  else
    y += event.scrollY < 0 ? wheelStep : -wheelStep;
  tween.reset();
  stop();
  // The wheel stops hard at the ends, with no overshoot to bounce back from.
  view->y = range(true).clamp(y);
  if (bar != nullptr) {
    showScrollBar();
    placeScrollBar();
    if (options.autoHideScrollBar)
      wheelHide = platform::timer::performWithDelay(
          wheelRestTime, [this](const platform::TimerEvent&) { hideScrollBar(); }, {.owner = frame});
  }
  return true;
}

// ---- the scroll bar ----

void scrollView::remakeScrollBar() {
  if (options.hideScrollBar) return;
  removeScrollBar();
  if (!locked) after(remakeDelay, [this] { makeScrollBar(); });
}

void scrollView::makeScrollBar() {
  // Several remakes may be waiting, so each clears the bar of the one before and a single bar
  // remains.
  removeScrollBar();
  // The bar is vertical only, and content no higher than the window gets none.
  if (verticalDisabled || locked || contentHeight <= height()) return;
  bar = platform::newGroup(frame);
  if (const auto& custom = options.scrollBarOptions) {
    // The order top, middle, bottom matters: placeScrollBar finds the pieces by their index. A
    // missing sheet or frame falls back to a piece 2 by 2.
    for (const int frameNumber : {custom->topFrame, custom->middleFrame, custom->bottomFrame}) {
      const platform::ImageSheet::Frame* cell = custom->sheet ? custom->sheet->frame(frameNumber) : nullptr;
      platform::SheetFrame* piece =
          platform::newImageRect(bar, custom->sheet, frameNumber, cell ? cell->width : barThickness,
                                 cell ? cell->height : barThickness);
      piece->anchorX = piece->anchorY = 0;
    }
  } else {
    platform::RoundedRect* thumb = platform::newRoundedRect(bar, 0, 0, barThickness, barMinLength, 1);
    thumb->anchorX = thumb->anchorY = 0;
    thumb->fill = {0, 0, 0, 0.4};
  }
  bar->isVisible = !options.autoHideScrollBar;
  placeScrollBar();
}

void scrollView::removeScrollBar() {
  if (bar != nullptr) bar->removeSelf();
  // The other bar methods take null to mean no bar, so the pointer must not outlive the object.
  bar = nullptr;
}

void scrollView::showScrollBar() {
  if (bar != nullptr) bar->isVisible = true;
}

void scrollView::hideScrollBar() {
  if (bar != nullptr) bar->isVisible = false;
}

// The bar's length shows the window's share of the content; its place, the view's.
void scrollView::placeScrollBar() {
  if (bar == nullptr) return;
  // A window of 100 over content of 400 gives a bar of 100 * 100 / 400 = 25; content of 2000 would
  // give 5 and is raised to 8.
  const double length = std::max(barMinLength, height() * height() / std::max(contentHeight, height()));
  const Range ends = range(true);
  const double span = ends.max - ends.min;
  // The scrolled share of the range: y -150 in -300 to 0 gives 0.5, so a bar of 25 in a window of
  // 100 starts at 37.5. An empty range gives 0, and overshoot is clamped so the bar stays inside
  // the window.
  const double share = span > 0 ? std::clamp((ends.max - view->y) / span, 0.0, 1.0) : 0;
  bar->x = -frame->anchorX * width() + width() - barThickness - 1;
  bar->y = -frame->anchorY * height() + share * (height() - length);
  const auto piece = [&](size_t i) -> platform::Shape& {
    return static_cast<platform::Shape&>(bar->child(i));
  };
  // Three children mean the custom bar; the plain one is a single piece that stretches as a whole.
  if (bar->numChildren() != 3) {
    piece(0).height = length;
    return;
  }
  platform::Shape& middle = piece(1);
  middle.y = piece(0).height;
  // The end pieces keep their height and the middle fills the rest: 25 with ends of 4 leaves 17.
  // Ends longer than the bar leave 0, never a negative height.
  middle.height = std::max(0.0, length - piece(0).height - piece(2).height);
  piece(2).y = middle.y + middle.height;
}
