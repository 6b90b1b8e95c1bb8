// The letter-by-letter reveal, paging and page-complete mark of a text box.
#include <cmath>

#include "module/pixelFont/text_box.h"
#include "platform/display.h"
#include "platform/runtime.h"

namespace pixel_font_box {

void TextBox::makeRevealParts(const LetterBlending& options) {
  framesPerLetter = actualFramesPerLetter = options.framesPerLetter;
  advanceTextFPL = options.advanceTextFPL;
  transitionSpeed = options.transitionSpeed;
  preventBlendIn = options.preventBlendIn;
  autoAdvance = options.autoAdvance;
  onPress = options.onPress;
  onRelease = options.onRelease;
  onLetterAdvance = options.onLetterAdvance;
  onTextDraw = options.onTextDraw;
  onTextEnd = options.onTextEnd;
  onLineEnd = options.onLineEnd;
  // A line at this height lies one full line above the window's border, so it is out of sight:
  // height 40, border 2 and line height 10 give -32, while slot 0 is at -20.
  slideOutY = -internalHeight / 2 - containerBorderY - lineHeight;
  if (options.nextGraphic) makeMark(*options.nextGraphic, options.hasButton);
  if (options.hasButton) makeTapArea(options);
  if (debug) {
    platform::Rect* square = platform::newRect(container.get(), 0, 0, 1000, 1000);
    square->setFillColor(1, 0, 0);
    square->alpha = 0.2;
  }
}

void TextBox::makeMark(const NextGraphic& options, bool seen) {
  platform::Group* group = graphicObj.get();
  struct Maker {
    platform::Group* group;
    platform::DisplayObject* operator()(std::monostate) const {
      return platform::newRect(group, 0, 0, 20, 20);
    }
    platform::DisplayObject* operator()(const std::string& path) const {
      return platform::newImage(group, path);
    }
    platform::DisplayObject* operator()(const SheetFrameSource& source) const {
      // A missing sheet or an unknown frame falls back to the plain 20 by 20 square, so a mark
      // always exists after this call.
      const platform::ImageSheet::Frame* frame = source.sheet ? source.sheet->frame(source.frame) : nullptr;
      if (!frame) return (*this)(std::monostate{});
      return platform::newImageRect(group, source.sheet, source.frame, frame->width, frame->height);
    }
    platform::DisplayObject* operator()(const SpriteSource& source) const {
      if (!source.sheet) return (*this)(std::monostate{});
      return platform::newSprite(group, source.sheet, source.sequences);
    }
  };
  platform::DisplayObject* object = std::visit(Maker{group}, options.source);
  object->xScale = object->yScale = textScale;
  // markX, markY and markAlpha keep the resting state, from which bob() starts each round.
  object->x = markX = options.offsetX;
  object->y = markY = options.offsetY;
  // Without a tap area the page is never taken further by a tap, so the mark is never seen.
  object->alpha = markAlpha = seen ? options.alpha : 0;
  object->isVisible = false;
  stateOne = options.stateOne;
  stateTwo = options.stateTwo;
  mark = object;
}

void TextBox::makeTapArea(const LetterBlending& options) {
  // Made without a size; resizeWindow() at the end gives it one, which is why tapArea and the
  // borders must be set before that call.
  platform::Rect* area = platform::newRect(graphicObj.get(), options.buttonOffsetX / textScale,
                                           options.buttonOffsetY / textScale, 0, 0);
  area->xScale = area->yScale = textScale;
  area->setFillColor(0.5, 0.5, 0.5);
  area->alpha = 0.5;
  area->isVisible = debug;
  area->addTouchListener([this](const platform::TouchEvent& event) { return touch(event); });
  tapArea = area;
  buttonBorderX = options.buttonBorderX;
  buttonBorderY = options.buttonBorderY;
  resizeWindow();
}

void TextBox::resizeWindow() {
  if (auto* window = dynamic_cast<platform::Container*>(container.get())) {
    window->width = internalWidth;
    window->height = internalHeight + 2 * containerBorderY;
  }
  if (tapArea) {
    // The area is itself scaled by textScale, so the border is divided by it first: a border of 10
    // at scale 2 adds 5 units a side, drawn as 10.
    tapArea->width = internalWidth + 2 * buttonBorderX / textScale;
    tapArea->height = internalHeight + 2 * buttonBorderY / textScale;
  }
}

// Slots count from 0 at the top, around a vertical centre of 0: with height 30 and line height 10,
// slots 0, 1 and 2 start at -15, -5 and 5.
double TextBox::slotY(int slot) const {
  return slot * lineHeight - internalHeight / 2;
}

void TextBox::drawPage(int fromLine) {
  const int lines = static_cast<int>(positionedLines.size());
  if (fromLine < 1 || fromLine > lines) fromLine = 1;
  const bool page = fromLine == 1 || positionedLines[fromLine - 2].paragraphEnd;
  if (fromLine == 1) {
    beginDrawing();
    currentLine = 1;
  } else {
    // When advance() leads here this list is already empty, because its lines were moved to
    // slideOutLines to stay visible.
    for (auto& line : activeLines) eraseLine(line);
    activeLines.clear();
    currentLine = page ? fromLine : currentLine + 1;
  }
  blendingIn = true;
  blendInLine = blendInLetter = 0;
  restoreSpeed();
  int letterCount = 0;
  LetterSprite* previous = nullptr;
  if (page) {
    for (int slot = 0; slot < windowLines() && fromLine + slot <= lines; ++slot)
      activeLines.push_back(drawLine(fromLine - 1 + slot, slotY(slot), 0, letterCount, previous));
  } else {
    activeLines.push_back(drawLine(fromLine - 1, slotY(windowLines() - 1), 0, letterCount, previous));
  }
  endDrawing();
  textDrawn = true;
  updateCursor();
  // Comes last, when the reveal state is complete, because the callback may change the text or
  // remove the box.
  notify(onTextDraw);
}

void TextBox::start() {
  if (!letterBlending || isActive || removed) return;
  frameWork = platform::runtime().addFrameListener([this](const platform::FrameEvent&) { onFrame(); });
  isActive = true;
}

// Stops sliding, revealing and the auto-advance countdown together, since all three run from
// onFrame(), and turns the button off. start() does not turn the button on again; that takes
// startButton().
void TextBox::pause() {
  if (!isActive) return;
  frameWork.reset();
  isActive = false;
  pauseButton();
}

void TextBox::startButton() {
  if (!tapArea || buttonIsActive) return;
  buttonIsActive = true;
  tapArea->isHitTestable = true;
}

void TextBox::pauseButton() {
  buttonIsActive = false;
  if (tapArea) tapArea->isHitTestable = false;
  restoreSpeed();
}

void TextBox::restoreSpeed() {
  actualFramesPerLetter = framesPerLetter;
  spedUp = false;
}

// Drops a countdown already running. The new value is loaded when a page next finishes its reveal.
void TextBox::setAutoAdvance(std::optional<int> frames) {
  autoAdvance = frames;
  autoAdvanceFrames.reset();
}

void TextBox::setCallback(std::string_view name, Callback callback) {
  if (name == "onTextDraw") {
    onTextDraw = std::move(callback);
  } else if (name == "onTextEnd") {
    onTextEnd = std::move(callback);
  } else if (name == "onLineEnd") {
    onLineEnd = std::move(callback);
  }
}

bool TextBox::getAdvancable() const {
  return static_cast<int>(positionedLines.size()) <= displayedLinesNum.value_or(0);
}

void TextBox::onFrame() {
  slideLines();
  if (blendingIn) {
    // The countdown waits until the reveal is over, while sliding goes on beside both. A count of
    // 3 advances on the third frame.
    revealSteps();
  } else if (autoAdvanceFrames && --*autoAdvanceFrames == 0) {
    // Cleared before advance(), so a countdown started by a callback in there is not wiped.
    autoAdvanceFrames.reset();
    advance();
  }
}

void TextBox::slideLines() {
  // Lines are numbered from 1 for eraseText(). Counting down keeps the numbers still to be visited
  // valid when a line is taken out.
  for (int k = static_cast<int>(slideOutLines.size()); k >= 1; --k) {
    ActiveLine& line = slideOutLines[k - 1];
    // Without a positive speed the line jumps straight to its goal. A line whose goal is slideOutY
    // is erased on getting there; the others stay in this list, at rest in their slots and still
    // visible.
    const double next = transitionSpeed > 0 ? line.y - transitionSpeed : line.yDes;
    if (next <= slideOutY) {
      eraseText(k);
    } else if (line.y > line.yDes) {
      line.y = next;
      for (const auto& handle : line.letters)
        if (LetterSprite* letter = handle.get()) letter->y = next + letter->offsetY + fontHeight / 2;
    }
  }
}

// Turns frames into reveal steps and carries the remainder over. At 0.4 frames per letter the
// first frame gives 2 steps and leaves 0.2, and the next gives 3. A rate of 0 or less counts as
// 0.1, ten steps a frame. Returns false when a callback says to stop.
bool TextBox::revealSteps() {
  currentFrame += 1;
  if (blendInLine >= activeLines.size()) return true;
  const double frames = actualFramesPerLetter > 0 ? actualFramesPerLetter : 0.1;
  // The tiny addition counts a quotient such as 2.9999999999999996 as 3. It can push the remainder
  // just below zero, hence the clamp on the next line.
  const int steps = static_cast<int>(std::floor(currentFrame / frames + 1e-9));
  currentFrame = std::max(0.0, currentFrame - steps * frames);
  for (int step = 0; step < steps; ++step) {
    if (!blendingIn || blendInLine >= activeLines.size()) return true;  // a callback changed the text
    ActiveLine& line = activeLines[blendInLine];
    if (blendInLetter < line.letters.size()) {
      LetterSprite* letter = line.letters[blendInLetter].get();
      if (letter) letter->alpha = 1;
      // The letter is already visible while it waits, and each step uses up one unit: a wait of 2
      // holds the reveal for two steps, and the third moves on.
      if (letter && letter->wait > 0) {
        letter->wait -= 1;
        continue;
      }
      // Moved on before the callback runs, so a callback that restarts the text does not have its
      // fresh position changed afterwards.
      ++blendInLetter;
      if (!notify(onLetterAdvance)) return false;
      continue;
    }
    // Leaving a line costs a step of its own, also when the line is empty.
    ++blendInLine;
    blendInLetter = 0;
    if (blendInLine < activeLines.size()) continue;
    if (buttonIsActive) showMark();
    blendingIn = false;
    autoAdvanceFrames = autoAdvance;
    // onLineEnd is called once the last active line is done, not after each line. The reveal is
    // marked finished first, so an advance from the callback turns the page instead of completing
    // the reveal.
    return notify(onLineEnd);
  }
  return true;
}

void TextBox::advanceText() {
  if (!removed) advance();
}

// Takes the text one stage further: a running reveal is completed, or left alone under
// preventBlendIn; otherwise the next line or page comes in, or the text ends. A false result tells
// the caller to leave the box alone.
bool TextBox::advance() {
  if (!letterBlending || !container) return true;
  if (blendingIn) return preventBlendIn || completeReveal();
  hideMark();
  restoreSpeed();
  const int window = windowLines();
  if (currentLine + window > static_cast<int>(positionedLines.size())) {
    eraseText();
    if (onTextEnd) return notify(onTextEnd);
    drawPage(1);
    return !removed;
  }
  if (activeLines.empty()) return true;
  // Read before the lines are moved away and the list is cleared, as back() needs a line to look
  // at.
  const bool paragraphEnd = activeLines.back().paragraphEnd;
  for (auto& line : activeLines) slideOutLines.push_back(std::move(line));
  activeLines.clear();
  // The newest line goes one slot up and each older one above it; lines
  // pushed above the window slide out. (Counted from the newest line, so a
  // line still sliding out from an earlier advance keeps the window right.)
  const int sliding = static_cast<int>(slideOutLines.size());
  for (int k = sliding; k >= 1; --k) {
    if (paragraphEnd) {
      eraseText(k);
      continue;
    }
    // With a window of 3 and three lines here, k = 3 goes to slot 1, k = 2 to slot 0 and k = 1 to
    // -1, which sends it out. Slot 2 stays free for the line drawPage() adds.
    const int slot = k - sliding + window - 2;
    slideOutLines[k - 1].yDes = slot >= 0 ? slotY(slot) : slideOutY;
  }
  drawPage(currentLine + window);
  return !removed;
}

bool TextBox::completeReveal() {
  for (const auto& line : activeLines)
    for (const auto& handle : line.letters)
      if (LetterSprite* letter = handle.get()) letter->alpha = 1;
  blendingIn = false;
  showMark();
  autoAdvanceFrames = autoAdvance;
  restoreSpeed();
  return notify(onLineEnd);
}

void TextBox::resetReveal() {
  hideMark();
  currentLine = 1;
  blendingIn = false;
  blendInLine = blendInLetter = 0;
  currentFrame = 0;
}

void TextBox::showMark() {
  if (!mark) return;
  mark->isVisible = true;
  if (auto* sprite = dynamic_cast<platform::Sprite*>(mark.get())) {
    sprite->setFrame(1);
    sprite->play();
  }
  bob();
}

void TextBox::hideMark() {
  // Both moves are dropped first, since the end of the second one would call bob() and start the
  // motion again.
  moveOne.reset();
  moveTwo.reset();
  if (!mark) return;
  mark->isVisible = false;
  if (auto* sprite = dynamic_cast<platform::Sprite*>(mark.get())) sprite->pause();
}

// One round of the mark's motion, repeated through onComplete. The second move waits for the first
// and adds to it: from y 10, offsets -4 and 4 go to 6 and back to 10. Offsets that do not cancel
// out make the mark jump to its resting place at each restart.
void TextBox::bob() {
  if (!mark || (!stateOne && !stateTwo)) return;
  const MarkMove one = stateOne.value_or(MarkMove{});
  const MarkMove two = stateTwo.value_or(MarkMove{});
  mark->x = markX;
  mark->y = markY;
  mark->alpha = markAlpha;
  moveOne = platform::transition::to(mark.get(), {.time = one.time,
                                                  .x = markX + one.x,
                                                  .y = markY + one.y,
                                                  .alpha = markAlpha + one.alpha,
                                                  .transition = one.transition});
  moveTwo = platform::transition::to(mark.get(), {.time = two.time,
                                                  .delay = one.time,
                                                  .x = markX + one.x + two.x,
                                                  .y = markY + one.y + two.y,
                                                  .alpha = markAlpha + one.alpha + two.alpha,
                                                  .transition = two.transition,
                                                  .onComplete = [this] { bob(); }});
}

bool TextBox::touch(const platform::TouchEvent& event) {
  if (!buttonIsActive) return false;
  if (!isPressed) {
    // Without a press in progress only Began counts; other phases are consumed without effect.
    if (event.phase != platform::TouchPhase::Began) return true;
    if (event.target) platform::setFocus(event.target, event.id);
    isPressed = true;
    touchID = event.id;
    if (advanceTextFPL && blendingIn) {
      actualFramesPerLetter = *advanceTextFPL;
      spedUp = true;
    }
    notify(onPress);
    return true;
  }
  // A second finger is ignored. Any phase but Moved from the first finger ends the press.
  if (event.phase == platform::TouchPhase::Moved || event.id != touchID) return true;
  isPressed = false;
  if (event.target) platform::setFocus(nullptr, event.id);
  // A press that sped up the reveal is used up by that, so its release only restores the speed.
  // Otherwise the release advances the text, and if that returns false, onRelease is not called.
  if (spedUp) {
    restoreSpeed();
  } else if (!noAdvance && !advance()) {
    return true;
  }
  notify(onRelease);
  return true;
}

}  // namespace pixel_font_box
