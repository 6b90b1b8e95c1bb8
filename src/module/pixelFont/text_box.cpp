/*
 * Turns a string into positioned lines and draws them as letter sprites in a container centred on
 * the box's group. setText decodes, parses, lays out, sizes and trims the text; it draws only if
 * text was already drawn, so the first drawing needs drawText. Layout and internalWidth or
 * internalHeight are in font pixels, which the container scales by textScale; width and height are
 * in the parent's units. A redraw passes the old sprites on through the recycled list before it
 * asks the pool for more.
 */
#include "module/pixelFont/text_box.h"

#include <algorithm>
#include <cmath>

#include "module/pixelFont/pixel_font_box.h"
#include "module/pixelFont/text_measure.h"
#include "platform/display.h"
#include "platform/utf8.h"

namespace pixel_font_box {

namespace {

platform::Color fillOf(const std::optional<Rgb>& color) {
  const Rgb c = color.value_or(Rgb{});
  return {c.r, c.g, c.b, 1};
}

}  // namespace

// Members are initialised in the order the class declares them, not the order written here. The
// reads of fontRecord must stay ahead of font, which takes it by move, and pool must follow
// caching and font, which it uses.
TextBox::TextBox(std::shared_ptr<FontRecord> fontRecord, std::string_view initialText, TextBoxOptions options)
    : fontHeight(fontRecord->height),
      lineHeight(options.lineHeight.value_or(fontRecord->lineHeight)),
      letterSpacing(options.letterSpacing),
      wordSpacing(options.wordSpacing),
      textScale(usableScale(options.textScale)),
      textAlign(options.textAlign),
      displayedLinesNum(options.displayedLinesNum),
      ignoreSpans(options.ignoreSpans),
      literal(options.literal),
      caching(options.caching.value_or(fontRecord->caching)),
      anchorX(options.anchorX),
      anchorY(options.anchorY),
      tag(std::move(options.tag)),
      debug(options.debug),
      fluidWidth(!options.width),
      textCutOff(options.textCutOff),
      letterBlending(options.letterBlending.has_value()),
      hasCursor(options.hasCursor),
      cursorColor(options.cursorColor),
      font(std::move(fontRecord)),
      pool(caching, font) {
  if (options.width) internalWidth = fontPixels(*options.width, textScale);
  if (letterBlending && !displayedLinesNum) displayedLinesNum = 2;
  graphicObj = platform::newGroup(options.layer);
  if (debug) makeDebugFrame();
  // The cut-off text is laid out once, with the markup words and spacing of this moment and no
  // width limit. Its first line is kept and the rest dropped.
  if (textCutOff && !options.textCutOffText.empty()) {
    const std::u32string cutText = platform::utf8::decode(options.textCutOffText);
    parseMarkup(cutText, ignoreSpans ? Markup::IgnoreSpans : Markup::Spans, markupWords(), segments);
    std::vector<PositionedLine> cutLines;
    layoutLines(segments, Markup::Spans, font->letterData, spacing(), std::nullopt, cutLines);
    if (!cutLines.empty()) cutOffText = {std::move(cutLines.front().characters), cutLines.front().width};
  }
  if (letterBlending) {
    // The window needs a height before any text is laid out, so it comes from the line count. A
    // box without a width still has internalWidth 0 here; setText resizes its window after layout.
    internalHeight = linesHeight(windowLines(), lineHeight, fontHeight);
    // Stored in font pixels because the container is scaled: a border of 6 at textScale 2 becomes
    // 3.
    containerBorderY = options.letterBlending->containerBorderY / textScale;
    container =
        platform::newContainer(graphicObj.get(), internalWidth, internalHeight + 2 * containerBorderY);
  } else {
    container = platform::newGroup(graphicObj.get());
  }
  container->xScale = container->yScale = textScale;
  if (letterBlending) makeRevealParts(*options.letterBlending);
  text = std::string(initialText);
  // textDrawn is still false, so this lays the text out without drawing it.
  setText();
}

TextBox::~TextBox() {
  remove();
}

// The frame starts at 0 x 0 and setText sizes it. It sits in the group, not in the scaled
// container, so it takes width and height in the parent's units.
void TextBox::makeDebugFrame() {
  platform::Rect* frame = platform::newRect(graphicObj.get(), 0, 0, 0, 0);
  frame->setFillColor(0, 0, 0, 0);
  frame->setStrokeColor(1, 0.5, 0.5);
  frame->strokeWidth = 2;
  frame->alpha = 0.5;
  debugFrame = frame;
}

const std::string& TextBox::fontName() const {
  return font->name;
}

Markup TextBox::markupMode() const {
  return markupModeOf(literal, ignoreSpans);
}

LayoutSpacing TextBox::spacing() const {
  return spacingOf(*font, letterSpacing, wordSpacing, lineHeight);
}

void TextBox::setText(std::optional<std::string_view> newText, bool resize) {
  if (removed) return;
  if (newText) text.assign(*newText);
  characters = platform::utf8::decode(text);
  parseMarkup(characters, markupMode(), markupWords(), segments);
  layoutLines(segments, markupMode(), font->letterData, spacing(),
              fluidWidth ? std::nullopt : std::optional<double>(internalWidth), positionedLines);
  noAdvance = false;
  // Sizing comes first because cutOff compares lines with internalWidth and slideOutY below is
  // built on internalHeight.
  size();
  if (textCutOff) cutOff();
  // New text puts the reveal back at its first line and letter.
  if (letterBlending) {
    currentLine = 1;
    blendInLine = blendInLetter = 0;
    currentFrame = 0;
    // A line placed here has its top one line height above the window's upper edge. With height
    // 32, border 2 and line height 16 the edge is at -18 and this gives -34.
    slideOutY = -internalHeight / 2 - containerBorderY - lineHeight;
    // A revealing box without a width has its window follow the text.
    if (resize || fluidWidth) resizeWindow();
  }
  if (debugFrame) {
    debugFrame->width = width;
    debugFrame->height = height;
  }
  if (textDrawn) drawText();
}

void TextBox::size() {
  // A set line count fixes the height even when the text has fewer lines.
  const double shown = displayedLinesNum ? *displayedLinesNum : static_cast<double>(positionedLines.size());
  internalHeight = linesHeight(shown, lineHeight, fontHeight);
  if (fluidWidth) {
    internalWidth = 0;
    // Measured over every laid-out line, hidden ones included, so the width does not depend on
    // which lines are shown.
    for (const auto& line : positionedLines) internalWidth = std::max(internalWidth, line.width);
  }
  width = internalWidth * textScale;
  height = internalHeight * textScale;
}

void TextBox::cutOff() {
  const size_t lines = positionedLines.size();
  // A negative count is raised to 0 before the cast, which would otherwise turn it into a huge
  // size.
  const size_t shown = displayedLinesNum ? static_cast<size_t>(std::max(*displayedLinesNum, 0)) : lines;
  // A plain box that hides lines has each shown line cut, wide or not, to mark that text is
  // missing. A revealing box can page on to the rest, so there only a line wider than the box is
  // cut.
  cutLines(positionedLines, shown, !letterBlending && shown < lines, internalWidth, cutOffText);
}

double TextBox::alignShift(Align align, double lineWidth) const {
  switch (align) {
    case Align::Left:
      return -internalWidth / 2;
    case Align::Right:
      return -lineWidth + internalWidth / 2;
    default:
      return -lineWidth / 2;
  }
}

void TextBox::drawText(int fromLine) {
  if (removed || !container) return;
  if (letterBlending) return drawPage(fromLine);
  drawAll();
}

void TextBox::beginDrawing() {
  recycled.clear();
  recycledUsed = 0;
  // The letters are moved out before eraseText runs, so it does not hand them to the pool. While
  // lines are sliding out nothing is recycled, and eraseText returns all letters instead.
  if (textDrawn && slideOutLines.empty())
    for (auto& line : activeLines)
      for (auto& letter : line.letters) recycled.push_back(std::move(letter));
  eraseText();
}

LetterSprite& TextBox::takeLetter() {
  // A recycled sprite that is gone or now has another parent is passed over; once the list is used
  // up, letters come from the pool.
  while (recycledUsed < recycled.size()) {
    LetterSprite* letter = recycled[recycledUsed++].get();
    if (letter && letter->parent() == container.get()) return *letter;
  }
  return pool.take(*container);
}

void TextBox::endDrawing() {
  // Going from 10 letters to 7 leaves three unused sprites, which return to the pool here.
  for (size_t i = recycledUsed; i < recycled.size(); ++i)
    if (LetterSprite* letter = recycled[i].get()) pool.give(*letter);
  recycled.clear();
  recycledUsed = 0;
}

void TextBox::drawAll() {
  beginDrawing();
  size_t count = positionedLines.size();
  if (displayedLinesNum) count = std::min(count, static_cast<size_t>(std::max(*displayedLinesNum, 0)));
  int letterCount = 0;
  LetterSprite* previous = nullptr;
  // Laid-out y counts down from the first line, so half the height is taken off to centre the
  // block. letterCount and previous run on across lines, which numbers the letters through the
  // whole text.
  for (size_t i = 0; i < count; ++i)
    activeLines.push_back(drawLine(i, positionedLines[i].y - internalHeight / 2, 1, letterCount, previous));
  endDrawing();
  // Set after beginDrawing, whose eraseText clears the flag.
  textDrawn = true;
  updateCursor();
}

// place is the top of the line in container units, and half the font height is added to reach its
// middle. In a box 32 high with line height and font height 16, the second line has place 0, and a
// letter with offset 0 gets y 8.
TextBox::ActiveLine TextBox::drawLine(size_t line, double place, double alpha, int& letterCount,
                                      LetterSprite*& previous) {
  const PositionedLine& laid = positionedLines[line];
  ActiveLine active{{}, static_cast<int>(line + 1), laid.width, laid.paragraphEnd, place, place};
  active.letters.reserve(laid.characters.size());
  for (const PlacedChar& c : laid.characters) {
    LetterSprite& letter = takeLetter();
    letter.setGlyph(c.number);
    letter.alpha = alpha;
    letter.x = c.x + alignShift(textAlign, laid.width);
    letter.y = c.y + place + fontHeight / 2;
    letter.offsetY = c.y;
    letter.fill = fillOf(c.color);
    letter.wait = c.wait.value_or(0);
    letter.index = active.number;
    // Incremented before it is stored, so the first letter is 1; cursor position 0 then means
    // before all letters.
    letter.letterCount = ++letterCount;
    letter.previousLetter = previous;
    if (hasCursor)
      letter.setTouchHandler(
          [this, &letter](const platform::TouchEvent& event) { return touchLetter(letter, event); });
    active.letters.emplace_back(&letter);
    previous = &letter;
  }
  return active;
}

// A handle can be empty, because its sprite went away or was taken for recycling, and is then
// skipped.
void TextBox::eraseLine(ActiveLine& line) {
  for (const auto& handle : line.letters)
    if (LetterSprite* letter = handle.get()) pool.give(*letter);
  line.letters.clear();
}

void TextBox::eraseText() {
  if (!textDrawn) return;
  for (auto& line : activeLines) eraseLine(line);
  for (auto& line : slideOutLines) eraseLine(line);
  activeLines.clear();
  slideOutLines.clear();
  textDrawn = false;
  if (letterBlending) resetReveal();
}

void TextBox::eraseText(int slidingLine) {
  if (slidingLine < 1 || slidingLine > static_cast<int>(slideOutLines.size())) return;
  const auto at = slideOutLines.begin() + (slidingLine - 1);
  eraseLine(*at);
  slideOutLines.erase(at);
  // The text counts as drawn until both the active and the sliding lines are gone.
  if (activeLines.empty() && slideOutLines.empty()) textDrawn = false;
}

void TextBox::setTextAlign(Align align) {
  if (align == textAlign) return;
  if (textDrawn)
    for (auto& line : activeLines) {
      // Alignment only adds a constant to x, so drawn letters are shifted by the difference
      // without a new layout. From left to right in a box 100 wide, a line of 60 moves by -10 -
      // (-50) = 40. textAlign must keep its old value until this loop ends.
      const double shift = alignShift(align, line.width) - alignShift(textAlign, line.width);
      for (const auto& handle : line.letters)
        if (LetterSprite* letter = handle.get()) letter->x += shift;
    }
  textAlign = align;
}

// The group stands at the box's centre, so an anchor is turned into an offset from 0.5. With width
// 40, x 10 and anchor 0 the group goes to 30. Anchors passed here are used once and not stored.
// The offset uses the current size, so set the position again after new text if an edge must stay
// put.
void TextBox::setPosition(std::optional<double> x, std::optional<double> y, std::optional<double> ax,
                          std::optional<double> ay) {
  if (!graphicObj) return;
  if (x) graphicObj->x = *x - (ax.value_or(anchorX.value_or(0.5)) - 0.5) * width;
  if (y) graphicObj->y = *y - (ay.value_or(anchorY.value_or(0.5)) - 0.5) * height;
}

// The inverse of setPosition: a group at 30 with width 40 reads as 10 at anchor 0.
std::optional<platform::Point> TextBox::getPosition(std::optional<double> ax,
                                                    std::optional<double> ay) const {
  if (!graphicObj) return std::nullopt;
  return platform::Point{graphicObj->x + (ax.value_or(anchorX.value_or(0.5)) - 0.5) * width,
                         graphicObj->y + (ay.value_or(anchorY.value_or(0.5)) - 0.5) * height};
}

std::optional<double> TextBox::getX(std::optional<double> ax) const {
  const auto position = getPosition(ax, std::nullopt);
  return position ? std::optional(position->x) : std::nullopt;
}

std::optional<double> TextBox::getY(std::optional<double> ay) const {
  const auto position = getPosition(std::nullopt, ay);
  return position ? std::optional(position->y) : std::nullopt;
}

void TextBox::setAnchor(double ax, double ay, bool move) {
  if (move && graphicObj) {
    // With width 40, going from anchor 0.5 to 0 moves the group by 20.
    graphicObj->x += (anchorX.value_or(0.5) - ax) * width;
    graphicObj->y += (anchorY.value_or(0.5) - ay) * height;
  }
  anchorX = ax;
  anchorY = ay;
}

platform::Point TextBox::getAnchor() const {
  return {anchorX.value_or(0.5), anchorY.value_or(0.5)};
}

void TextBox::insertInto(platform::Group& group) {
  if (graphicObj) group.insert(*graphicObj);
}

void TextBox::show(std::optional<double> x, std::optional<double> y, platform::Group* group) {
  setPosition(x, y);
  hide(false);
  if (group) insertInto(*group);
}

void TextBox::hide(bool hidden) {
  if (graphicObj) graphicObj->isVisible = !hidden;
}

// Without relayout the lines keep their old breaks, and width keeps its old value, until the next
// setText.
void TextBox::setWidth(std::optional<double> newWidth, bool relayout) {
  if (newWidth) {
    const double pixels = fontPixels(*newWidth, textScale);
    if (pixels != internalWidth) {
      internalWidth = pixels;
      fluidWidth = false;
    }
  } else {
    fluidWidth = true;
  }
  if (relayout) setText(std::nullopt, true);
}

void TextBox::setDisplayedLinesNum(int count, bool relayout) {
  displayedLinesNum = count;
  if (relayout) setText(std::nullopt, true);
}

// Later calls return at once, so an explicit remove followed by the destructor is fine. Letters
// going back to a global cache must leave before removeSelf takes the group that holds them.
// Resetting alive tells a notify in progress that the box is gone.
void TextBox::remove() {
  if (removed) return;
  pause();
  if (caching == Caching::Global) eraseText();
  cursorBlinker.reset();
  if (cursor && cursor->rect) cursor->rect->removeSelf();
  cursor.reset();
  moveOne.reset();
  moveTwo.reset();
  if (graphicObj) graphicObj->removeSelf();
  removed = true;
  alive.reset();
}

// Returns false when the box was removed or destroyed, and the caller must then touch no member.
// watch is a local, so the last check does not read the box.
bool TextBox::notify(const Callback& callback) {
  const std::weak_ptr<char> watch = alive;
  if (callback && !watch.expired()) {
    const Callback call = callback;  // the box, and the callback with it, may go while it runs
    call(*this);
  }
  return !watch.expired();
}

NextGraphic bobbingArrow(double boxWidth, double boxHeight, double insetX, double insetY) {
  NextGraphic mark;
  mark.source = std::string("module/pixelFont/arrow.png");
  // Offsets count from the box's centre: a 200 x 60 box with insets of 8 gives 92 and 22. The two
  // moves are equal and opposite, so a pair of them brings the mark back.
  mark.offsetX = boxWidth / 2 - insetX;
  mark.offsetY = boxHeight / 2 - insetY;
  mark.stateOne = MarkMove{.time = 200, .y = 1};
  mark.stateTwo = MarkMove{.time = 200, .y = -1};
  return mark;
}

// At 2 pixels a frame, a line slides 16 pixels in 8 frames. Fields not set here keep their
// defaults, so pages do not advance by themselves and the callbacks are empty.
LetterBlending pagedReveal(std::optional<NextGraphic> mark) {
  LetterBlending reveal;
  reveal.framesPerLetter = 1;
  reveal.advanceTextFPL = 0.5;
  reveal.transitionSpeed = 2;
  reveal.hasButton = true;
  reveal.nextGraphic = std::move(mark);
  return reveal;
}

}  // namespace pixel_font_box
