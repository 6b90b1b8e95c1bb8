// The developer console window and the capture of console lines into it.
#include "module/developer_console.h"

#include <algorithm>
#include <functional>
#include <string_view>
#include <vector>

#include "data/data.h"
#include "module/gui/scrollView.h"
#include "platform/console.h"
#include "platform/display.h"
#include "platform/input.h"
#include "platform/runtime.h"
#include "platform/services.h"
#include "platform/timer.h"

namespace developer_console {
namespace {

constexpr double consoleHeight = 400;
constexpr double titleHeight = 20;
constexpr double borderWidth = 4;
constexpr double scrollHeight = 2000;
constexpr double firstLine = 10;
constexpr double margin = 10;
constexpr double minimumSize = 100;
constexpr double layoutSize = 14;  // the lines laid out at creation; also the size a resize scales to
constexpr double messageSize = 22;
constexpr double layoutGap = 5;
constexpr double toFrontMs = 50;
constexpr double jumpMs = 50;
constexpr double jumpFrame = 20;  // the last frame of the jump is drawn with every page yet
constexpr platform::Color frameColor{0.3, 0.7, 1, 1};
constexpr platform::Color background{0, 0, 0, 0.8};
constexpr size_t linesPerPage = 50;

// A run of lines in a group of its own, so the frame draws only the runs near
// the window instead of every line ever held.
// Its lines go down the view one below the other.
struct Page {
  platform::Handle<platform::Group> group;
  double top = 0;  // the first line's y
  platform::Handle<platform::Text> last{};
  size_t lines = 0;
  double bottom() const {
    const platform::Text* line = last.get();
    return line != nullptr ? line->y + line->height * line->yScale : top;
  }
};

struct State {
  bool loaded = false;
  platform::Subscription capture;
  platform::Handle<platform::Group> group;
  platform::Handle<scrollView> view;
  platform::Handle<platform::Group> lines;  // the pages of texts, directly in the view
  std::vector<Page> pages;                  // top to bottom
  platform::Subscription showNearPages;     // per frame, before the frame is drawn
  platform::ScopedTimer jumping;            // runs while the arrow's scroll does
  double nextLine = firstLine;              // where the next added line goes, for the whole run
  platform::Point grabbedAt;                // the console's position when a drag began
  platform::Size sizeAtGrab;                // the view's size when a resize began
  platform::ScopedTimer scrollSoon;
};

State& state() {
  static State s;
  return s;
}

double consoleWidth() {
  return 0.8 * data().contentWidth;
}

// The content stands so that the last line shows at the bottom.
double lastLineOffset() {
  return -state().nextLine + consoleHeight - margin;
}

bool isPhone() {
  const std::string& name = data().platform;
  return name == "ios" || name == "android";
}

void capture(const std::string& line) {
  data().printMessages.push_back(line);
  addMessage(line);
}

// ---- dragging the console by the view or its frame ----

bool moveConsole(const platform::TouchEvent& event, platform::DisplayObject& holder) {
  State& s = state();
  platform::Group* own = s.group.get();
  if (own == nullptr) return true;
  using platform::TouchPhase;
  if (event.phase == TouchPhase::Began) {
    platform::setFocus(&holder, event.id);
    s.grabbedAt = {own->x, own->y};
  } else if (event.phase == TouchPhase::Moved) {
    own->x = s.grabbedAt.x + event.x - event.xStart;
    own->y = s.grabbedAt.y + event.y - event.yStart;
  } else {
    platform::setFocus(nullptr, event.id);
  }
  return true;
}

void makeMovable(platform::DisplayObject& part) {
  part.addTouchListener([&part](const platform::TouchEvent& event) { return moveConsole(event, part); });
}

// ---- the view ----

// The view's touches reach the scroll view first; its drag is locked, so they move the console.
void moveByView(const ScrollViewEvent& event) {
  if (scrollView* view = state().view.get()) moveConsole(event.touch, view->getView());
}

bool overlaps(double top, double bottom, double from, double to) {
  return top < to && bottom > from;
}

// The pages within a window's height of what the window shows, and those of
// the last lines, where the scroll after an added line goes in this frame;
// every page while the arrow's scroll runs through them.
void showNearPages() {
  State& s = state();
  const scrollView* view = s.view.get();
  if (view == nullptr) return;
  const double height = view->window().height;
  const double shownTop = -view->getContentPosition().y;
  const bool jumping = s.jumping.get().isActive();
  for (const Page& page : s.pages) {
    platform::Group* own = page.group.get();
    if (own == nullptr) continue;
    const double bottom = page.bottom();
    own->isVisible = jumping || overlaps(page.top, bottom, shownTop - height, shownTop + 2 * height) ||
                     overlaps(page.top, bottom, s.nextLine - 2 * height, s.nextLine);
  }
}

// The page a line at y goes into: the last one, or a new one once it is full
// or when the line starts above its last line.
Page& pageFor(double y) {
  State& s = state();
  const Page* last = s.pages.empty() ? nullptr : &s.pages.back();
  if (last == nullptr || last->lines == linesPerPage || !last->group || !last->last || y < last->last->y)
    s.pages.push_back({.group = platform::newGroup(s.lines.get()), .top = y});
  return s.pages.back();
}

scrollView& makeView(double width, double height) {
  State& s = state();
  const Data& d = data();
  scrollView& made = scrollView::create({.x = d.contentWidth / 2,
                                         .y = d.contentHeight / 2,
                                         .width = width,
                                         .height = height,
                                         // A drag moves the console; the wheel still scrolls.
                                         .listener = moveByView,
                                         .backgroundColor = background,
                                         .scrollWidth = width,
                                         .scrollHeight = scrollHeight,
                                         .isLocked = true},
                                        s.group.get());
  made.window().toBack();
  platform::Group* holder = platform::newGroup(nullptr);
  made.insert(*holder);
  s.view = &made;
  s.lines = holder;
  s.pages.clear();
  // After the view's own frame handler, so a drag or the wheel has moved the content already.
  s.showNearPages =
      platform::runtime().addFrameListener([](const platform::FrameEvent&) { showNearPages(); });
  return made;
}

void scaleLines(double viewWidth) {
  const double size = layoutSize * viewWidth / consoleWidth();
  for (const Page& page : state().pages) {
    platform::Group* lines = page.group.get();
    if (lines == nullptr) continue;
    for (size_t i = 0; i < lines->numChildren(); ++i)
      if (auto* text = dynamic_cast<platform::Text*>(&lines->child(i)))
        text->xScale = text->yScale = size / text->fontSize;
  }
}

constexpr double squareSide = 20;

// In the view's window, not its content, so it stays at the corner however the lines scroll.
void placeSquare(platform::Rect& square, const platform::Container& window) {
  square.x = window.width / 2 - squareSide / 2;
  square.y = window.height / 2 - squareSide / 2;
}

bool resize(const platform::TouchEvent& event, platform::Rect& square) {
  State& s = state();
  scrollView* view = s.view.get();
  if (view == nullptr) return true;
  using platform::TouchPhase;
  if (event.phase == TouchPhase::Began) {
    platform::setFocus(&square, event.id);
    s.sizeAtGrab = {view->window().width, view->window().height};
  } else if (event.phase == TouchPhase::Moved) {
    const double width = std::max(minimumSize, s.sizeAtGrab.width + event.x - event.xStart);
    const double height = std::max(minimumSize, s.sizeAtGrab.height + event.y - event.yStart);
    view->setSize(width, height);
    placeSquare(square, view->window());
    scaleLines(width);
  } else {
    platform::setFocus(nullptr, event.id);
  }
  return true;
}

void addResizeSquare(scrollView& view) {
  platform::Rect* square = platform::newRect(&view.window(), 0, 0, squareSide, squareSide);
  square->setFillColor(0.5, 0.5, 0.5);
  placeSquare(*square, view.window());
  square->addTouchListener([square](const platform::TouchEvent& event) { return resize(event, *square); });
}

platform::Text* newLine(const std::string& text, double y, double size) {
  Page& page = pageFor(y);
  platform::Text* line = platform::newText(
      page.group.get(),
      {.text = text, .x = margin, .y = y, .width = consoleWidth() - 2 * margin, .fontSize = size});
  line->anchorX = line->anchorY = 0;
  line->setFillColor(1, 1, 1);
  page.last = line;
  ++page.lines;
  return line;
}

void layOutCaptured() {
  double y = firstLine;
  for (const std::string& text : data().printMessages) {
    const platform::Text* line = newLine(text, y, layoutSize);
    y += line->height + layoutGap;
  }
}

// ---- the frame, the title and the buttons ----

platform::Rect* frameBar(double x, double y, double width, double height) {
  platform::Rect* bar = platform::newRect(state().group.get(), x, y, width, height);
  bar->fill = frameColor;
  makeMovable(*bar);
  return bar;
}

void addButton(const platform::Rect& titleBar, double fromLeft, std::string_view label, platform::Color fill,
               double labelSize, std::function<void()> onTap) {
  platform::Group* own = state().group.get();
  const double x = titleBar.x - titleBar.width / 2 + fromLeft;
  platform::Rect* button = platform::newRect(own, x, titleBar.y, 60, 40);
  button->fill = fill;
  button->addTouchListener([onTap = std::move(onTap)](const platform::TouchEvent& event) {
    if (event.phase == platform::TouchPhase::Ended) onTap();
    return true;
  });
  platform::Text* text =
      platform::newText(own, {.text = std::string(label), .x = x, .y = titleBar.y, .fontSize = labelSize});
  text->setFillColor(0, 0, 0);
}

void copyLines() {
  if (!isPhone()) return;
  std::string all;
  for (const std::string& line : data().printMessages) all += (all.empty() ? "" : "\n") + line;
  platform::clipboard().setText(all);
  platform::console::print("logs copied!");
}

void clearLines() {
  State& s = state();
  data().printMessages.clear();
  scrollView* old = s.view.get();
  if (old == nullptr) return;
  const double width = old->window().width;
  const double height = old->window().height;
  old->window().removeSelf();
  data().console = &makeView(width, height);  // the record keeps the view on screen
}

void jumpToLastLine() {
  State& s = state();
  scrollView* view = s.view.get();
  if (view == nullptr) return;
  // A timer rather than the scroll's end, which a later scroll may cancel.
  s.jumping = platform::timer::performWithDelay(jumpMs + jumpFrame, [](const platform::TimerEvent&) {},
                                                {.owner = &view->window()});
  showNearPages();
  view->scrollToPosition({.y = lastLineOffset(), .time = jumpMs});
}

void buildFrame() {
  const Data& d = data();
  const double width = consoleWidth();
  const double left = d.contentWidth / 2 - width / 2;
  const double top = d.contentHeight / 2 - consoleHeight / 2;
  // Each outline as a filled strip of its line width, so it takes touches where it is drawn.
  const platform::Rect* title =
      frameBar(d.contentWidth / 2, top - titleHeight / 2, width - 2 * borderWidth, titleHeight);
  frameBar(d.contentWidth / 2, top + consoleHeight + borderWidth / 2, width + 2 * borderWidth, borderWidth);
  frameBar(left - borderWidth / 2, d.contentHeight / 2, borderWidth, consoleHeight);
  frameBar(left + width + borderWidth / 2, d.contentHeight / 2, borderWidth, consoleHeight);
  platform::Text* caption = platform::newText(
      state().group.get(),
      {.text = "Developer Console", .x = title->x, .y = title->y, .font = "DejaVuSans-Bold", .fontSize = 20});
  caption->setFillColor(1, 1, 1);
  addButton(*title, 70, "Copy", {1, 0.6, 0.3, 1}, 16, copyLines);
  addButton(*title, 150, "Clear", {1, 0.8, 0.2, 1}, 16, clearLines);
  addButton(*title, 230, "↓", {1, 0.5, 0.4, 1}, 20, jumpToLastLine);
}

}  // namespace

void load() {
  State& s = state();
  if (s.loaded) return;
  s.loaded = true;
  data().printMessages.clear();
  s.capture = platform::console::addLineListener(capture);
}

scrollView& create() {
  State& s = state();
  if (platform::Group* old = s.group.get()) old->removeSelf();
  platform::Group* own = platform::newGroup(nullptr);
  s.group = own;
  buildFrame();
  scrollView& view = makeView(consoleWidth(), consoleHeight);
  addResizeSquare(view);
  platform::timer::performWithDelay(toFrontMs, [own](const platform::TimerEvent&) { own->toFront(); },
                                    {.iterations = 0, .owner = own});
  layOutCaptured();
  return view;
}

void addMessage(const std::string& text) {
  State& s = state();
  scrollView* view = s.view.get();
  if (view == nullptr || !s.lines) return;
  s.nextLine += newLine(text, s.nextLine, messageSize)->height;
  view->setScrollHeight(s.nextLine + margin);
  // One scroll for the lines of a frame, to where the last of them ends.
  if (s.scrollSoon.get().isActive()) return;
  s.scrollSoon =
      platform::timer::performWithDelay(1,
                                        [](const platform::TimerEvent&) {
                                          if (scrollView* shown = state().view.get())
                                            shown->scrollToPosition({.y = lastLineOffset(), .time = 0});
                                        },
                                        {.owner = &view->window()});
}

void unload() {
  State& s = state();
  if (platform::Group* own = s.group.get()) own->removeSelf();
  s = State{};
}

}  // namespace developer_console
