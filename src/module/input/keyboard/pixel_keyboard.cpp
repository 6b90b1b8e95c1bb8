/*
 * Runs the on-screen keyboard, from building its boxes to handing the typed text to its owner. Row
 * keys, special keys and physical keys meet in a few editing methods that change typed and redraw
 * it through showText; changed() then tells the owner and refits the text panel. The layout field
 * picks the page that callKeys builds, while shiftState says whether the capitals last for one
 * letter or stay. The first callKeys settles the key widths, so it has to come before
 * makeSpecialKeys. The owner's callback can close the keyboard, so after changed() returns false
 * no member may be used.
 */
#include "module/input/keyboard/pixel_keyboard.h"

#include <algorithm>

#include "data/data.h"
#include "module/input/keyboard/layouts.h"
#include "module/net/client.h"
#include "module/net/socket_manager.h"
#include "module/pixelFont/pixel_font_box.h"
#include "platform/runtime.h"
#include "platform/services.h"
#include "platform/transition.h"
#include "platform/utf8.h"

namespace keyboard {

namespace {

namespace utf8 = platform::utf8;

// The three shift pictures below are joined from this string at start-up, so it has to stay
// defined above them.
const std::string imageFolder = "module/input/keyboard/images/";
const std::string shiftUpper = imageFolder + "shift_upper.png";
const std::string shiftLower = imageFolder + "shift_lower.png";
const std::string shiftLocked = imageFolder + "shift_upper_locked.png";
constexpr double doubleTapMs = 250;
constexpr double holdMs = 300;
constexpr double repeatDelayMs = 300;
constexpr double repeatMs = 30;
// Multiplied by data().scaleN in spaceMoved before it is compared with a touch distance.
constexpr double swipeDistance = 33;
// The key height of 20 plus a gap of 2, the same gap as keyDistance between neighbours in a row.
constexpr double rowStep = 22;
constexpr double screenMargin = 8;

// Counts characters, not bytes: "Ü" is two bytes in UTF-8 but counts as 1. Limits and cursor
// positions here all use this count.
int length(const std::string& text) {
  return static_cast<int>(utf8::len(text));
}

bool isLetterPage(const std::string& layout) {
  return layout == "upper" || layout == "lower";
}

// The look shared by row keys and special keys. Callers adjust the result before the box is made,
// for example the title offset or the lower touch border.
BoxOptions keyFace(double width, std::string label) {
  return {.width = width,
          .height = PixelKeyboard::keyHeight,
          .sheetImageName = "mon_box_selected_sheet",
          .touchBorderRight = 1,
          .touchBorderBottom = 1,
          .titleText = std::move(label),
          .titleFont = "font_7normal",
          .titleAdjustY = 1,
          .touchSound = true};
}

// Positions move by whole characters; the "?", "-", "_" and "@" rules of a
// physical keyboard go by the character the key produces on common layouts.
struct SignRule {
  const char* keyName;
  bool shift;
  bool alt;
  const char* sign;
};
// Shift has to match a rule exactly, whereas Alt is checked only for rules that ask for it. So "-"
// gives "_" with Shift and "-" without.
constexpr SignRule signRules[] = {
    {"/", true, false, "?"},                                                     // US layouts
    {"ß", true, false, "?"},                                                     // German layouts
    {"-", true, false, "_"}, {"-", false, false, "-"}, {"2", true, false, "@"},  // US layouts
    {"q", false, true, "@"},                                                     // AltGr on German layouts
};

}  // namespace

PixelKeyboard::PixelKeyboard(Keyboard& owner) : owner(owner), typed(owner.openingText()) {
  // An opening text over the limit is cut here, before buildPanel draws it. The later edits keep
  // to the limit as well, so typed never exceeds it.
  typed = utf8::sub(typed, 1, owner.maxCharacters);
  buildPanel();
  // The number page is built first because makeSpecialKeys takes its measures from the widths that
  // callKeys settles. The capitals replace it at the end of the constructor.
  layout = "num";
  callKeys();
  makeSpecialKeys();
  slideIn();
  keyListener = platform::runtime().addKeyListener(
      [this](const platform::KeyEvent& event) { return physicalKey(event); });
  layout = "upper";
  callKeys();
}

PixelKeyboard::~PixelKeyboard() {
  // The listener, the timers and the accent strip call back into this object, so they go before
  // the things they would use. The two text boxes are drawn inside groups of spaceBar and
  // textPanel and are therefore released before those boxes.
  keyListener.reset();
  altKeySelector.reset();
  backspaceRepeat.reset();
  slide.reset();
  spaceLabel.reset();
  textBox.reset();
}

// The three rows start 10, 32 and 54 below this line and the space bar row 76 below it. With a key
// height of 20 the last row ends at 96, 3 above the screen's lower edge.
double PixelKeyboard::keyAreaTop() const {
  return data().displayHeight - 99;
}

void PixelKeyboard::buildPanel() {
  const Data& d = data();
  platform::Group* group = owner.group.get();
  keyArea = class_box::create({.width = d.displayWidth,
                               .height = 100,
                               .yPosition = keyAreaTop(),
                               .sheetImageName = "emptyBoxSheet",
                               .touchBlocker = true},
                              group);
  textPanel = class_box::create({.width = d.displayWidth,
                                 .height = d.displayHeight,
                                 .sheetImageName = "blueBoxSheet",
                                 .touchBlocker = true},
                                group);
  platform::Group* panel = textPanel->group.get();
  // An invisible strip over the text lines: touching it puts the cursor behind the last character.
  // It starts one line high and setTexfieldPosition lets it grow with the text.
  tapToEnd = widget::atTopLeft(platform::newRect(panel, 0, 0, d.displayWidth - 30, 14), 4, 3);
  tapToEnd->isVisible = false;
  tapToEnd->isHitTestable = true;
  tapToEnd->addTouchListener([this](const platform::TouchEvent& event) {
    if (event.phase == platform::TouchPhase::Began || event.phase == platform::TouchPhase::Ended)
      showText(length(typed));
    return true;
  });
  textBox = pixel_font_box::newTextBox("font_7normal_outlined", typed,
                                       {.width = d.displayWidth - 30,
                                        .textAlign = pixel_font_box::Align::Left,
                                        .displayedLinesNum = 20,
                                        .layer = panel,
                                        .literal = true,
                                        .hasCursor = true});
  const double inset = platform::window().safeAreaInsets().left;
  // With a safe area on the left, the text starts at its edge instead of 4 from the screen's edge.
  textBox->setPosition(inset > 0 ? inset : 4, inset > 0 ? -2 : -1, 0, 0);
  textBox->drawText();
  showText(length(typed));
  clearButton = platform::newImage(panel, "module/pixelFont/del.png");
  clearButton->anchorX = 1;
  clearButton->anchorY = 0;
  clearButton->x = d.displayWidth - 10;
  clearButton->addTouchListener([this](const platform::TouchEvent& event) {
    if (event.phase == platform::TouchPhase::Ended) clear();
    return true;
  });
  // The text panel is as high as the screen and was added after the key area, so without this it
  // would cover the key area.
  keyArea->group->toFront();
}

void PixelKeyboard::settleKeySize() {
  if (keySizeSettled) return;
  keySizeSettled = true;
  // Widens the keys while ten of them, one unit wider and with their gaps, still fit. On a width
  // of 280 the limit is 278: 260 and 270 pass, 280 does not, so keyWidth goes from 23 to 25 and
  // keySpecialWidth from 31 to 33.
  while (keyWidth < keyWidthMax && 10 * (keyDistance + keyWidth + 1) < data().displayWidth - 2) {
    keyWidth += 1;
    keySpecialWidth += 1;
  }
}

// Throws the current rows away and builds new ones, so it must follow every change of layout or
// language. Pointers to row keys, such as those from key(), are dead afterwards.
void PixelKeyboard::callKeys() {
  settleKeySize();
  // The boxes go before the group that they were created in.
  keys.clear();
  if (rowGroup != nullptr) rowGroup->removeSelf();
  rowGroup = platform::newGroup(owner.group.get());
  const layouts::Page& page = layouts::page(layout, owner.keyboardLanguage);
  double width = keyWidth;
  // Longer rows get narrower keys so that they take about the room of ten. At a width of 26, ten
  // keys span 278, eleven at 23.5 span 278.5 and twelve at 21.2 span 276.4. The first row decides
  // for the whole page, so its keys are all equally wide.
  if (isLetterPage(layout) && page[0].size() == 12) width -= 4.8;
  if (isLetterPage(layout) && page[0].size() == 11) width -= 2.5;
  for (size_t r = 0; r < page.size(); ++r) {
    const double count = static_cast<double>(page[r].size());
    // One gap is taken off because the last key has none after it; without that the row would sit
    // off centre.
    const double left = data().displayCenterX - (count * (width + keyDistance) - keyDistance) / 2;
    const double top = keyAreaTop() + 10 + static_cast<double>(r) * rowStep;
    for (size_t k = 0; k < page[r].size(); ++k)
      makeCharacterKey(page[r][k], left + static_cast<double>(k) * (width + keyDistance), top, width);
  }
}

void PixelKeyboard::makeCharacterKey(const std::string& character, double x, double rowTop, double width) {
  BoxOptions options = keyFace(width, character);
  options.xPosition = x;
  options.yPosition = rowTop;
  options.pressWaitTime = holdMs;
  const double centerX = x + width / 2;
  // A press shows the preview, a lift types the character, and a press of holdMs opens the accent
  // strip. The character is copied into each handler because the handlers outlive this call.
  options.onBegan = [this, character, centerX, rowTop](const platform::TouchEvent&) {
    owner.showPreview(character, centerX, rowTop);
  };
  options.onEnded = [this, character](const platform::TouchEvent&) {
    owner.hidePreview();
    typeCharacter(character);
  };
  options.onTouchEnd = [this] { keyReleased(); };
  keys.push_back(class_box::create(std::move(options), rowGroup));
  class_box& made = *keys.back();
  // Set after creation because the handler needs the box itself. The reference stays good while
  // keys grows, since the vector moves only the owning pointers and not the boxes.
  made.onHold = [this, character, &made, rowTop](const platform::TouchEvent& event) {
    holdKey(character, made, rowTop, event);
  };
}

class_box* PixelKeyboard::key(std::string_view label) const {
  for (const auto& k : keys)
    if (k->titleText == label) return k.get();
  return nullptr;
}

// Puts the box into the owner's group and not into rowGroup, so that callKeys can drop the rows
// without touching it.
std::unique_ptr<class_box> PixelKeyboard::specialKey(BoxOptions options, double x, double y, double width) {
  options.width = width;
  options.xPosition = x;
  options.yPosition = y;
  options.outsideBounds = true;
  return class_box::create(std::move(options), owner.group.get());
}

void PixelKeyboard::makeSpecialKeys() {
  // Placed from the number row: ten keys of the settled width.
  const double rowWidth = 10 * (keyWidth + keyDistance) - keyDistance;
  const double leftEnd = data().displayCenterX - rowWidth / 2;
  const double rightEnd = leftEnd + rowWidth;
  const double w = keySpecialWidth;
  const double row3 = keyAreaTop() + 10 + 2 * rowStep;
  const double row4 = row3 + rowStep;
  // The bottom row holds four special keys besides the space bar, each with one gap. At the
  // largest widths that is 278 - 4 * (34 + 2) = 134.
  const double spaceWidth = rowWidth - 4 * (w + keyDistance);

  BoxOptions shift = keyFace(w, "");
  shift.imagePath = shiftUpper;
  shift.titleAdjustY = 0;
  shift.onEnded = [this](const platform::TouchEvent& event) { shiftTap(event.time); };
  special.shift = specialKey(std::move(shift), leftEnd, row3, w);

  BoxOptions backspace = keyFace(w, "");
  backspace.imagePath = imageFolder + "remove.png";
  backspace.onBegan = [this](const platform::TouchEvent&) {
    deleteOne();
    // The press deletes one character at once, a second follows after repeatDelayMs, and from then
    // on one every repeatMs. Both timers use the same member, so onTouchEnd stops whichever is
    // running.
    backspaceRepeat = platform::timer::performWithDelay(repeatDelayMs, [this](const platform::TimerEvent&) {
      deleteOne();
      backspaceRepeat = platform::timer::performWithDelay(
          repeatMs, [this](const platform::TimerEvent&) { deleteOne(); }, {.iterations = 0});
    });
  };
  backspace.onTouchEnd = [this] { backspaceRepeat.reset(); };
  special.backspace = specialKey(std::move(backspace), rightEnd - w, row3, w);

  BoxOptions page = keyFace(w, "123");
  page.onEnded = [this](const platform::TouchEvent&) { pageTap(); };
  special.pageKey = specialKey(std::move(page), leftEnd, row4, w);

  // Comma and point skip typeCharacter, so they leave a capital that is still waiting for its
  // letter in force.
  const auto sign = [this](std::string character) {
    BoxOptions options = keyFace(keySpecialWidth, character);
    options.onEnded = [this, character](const platform::TouchEvent&) {
      if (insertAtCursor(character)) changed();
    };
    return options;
  };
  special.comma = specialKey(sign(","), leftEnd + w + keyDistance, row4, w);
  special.point = specialKey(sign("."), rightEnd - 2 * w - keyDistance, row4, w);

  BoxOptions space = keyFace(spaceWidth, "");
  space.touchBorderBottom = 6;
  space.onBegan = [this](const platform::TouchEvent& event) {
    swipeStartX = event.x;
    languageChanged = false;
  };
  space.onMoved = [this](const platform::TouchEvent& event, bool) { spaceMoved(event); };
  space.onEnded = [this](const platform::TouchEvent&) { spaceLifted(); };
  const double spaceLeft = data().displayCenterX - spaceWidth / 2;
  special.spaceBar = specialKey(std::move(space), spaceLeft, row4, spaceWidth);
  spaceLabel = pixel_font_box::newTextBox(
      "font_4normal", "",
      {.width = 40, .textAlign = pixel_font_box::Align::Center, .layer = special.spaceBar->group.get()});
  spaceLabel->setPosition(spaceWidth / 2 - 8, 8, 0.5, 0);
  // Step 0 changes no language and sends nothing; it only fills the label that was just created.
  stepLanguage(0);

  BoxOptions enter = keyFace(w, "");
  enter.touchBorderBottom = 6;
  enter.imagePath = imageFolder + "enter.png";
  enter.onEnded = [this](const platform::TouchEvent&) { owner.confirm(typed); };
  special.enter = specialKey(std::move(enter), rightEnd - w, row4, w);
}

void PixelKeyboard::slideIn() {
  platform::Group& group = *owner.group;
  // Starts the whole group lower by its own height and moves it up to 0. The height is measured
  // here, so panel and keys must exist already.
  group.y = group.contentBounds().height();
  slide = platform::transition::to(&group, {.time = 100, .y = 0});
}

// ---- editing ----

int PixelKeyboard::cursorPosition() const {
  const int end = length(typed);
  if (!textBox || !textBox->cursor) return end;
  return std::clamp(textBox->cursor->position, 0, end);
}

// Inserts everything or nothing. With "ABD" and the cursor at 2, "C" goes between "AB" and "D" and
// the cursor moves to 3. The caller has to run changed() itself.
bool PixelKeyboard::insertAtCursor(const std::string& characters) {
  if (length(typed) + length(characters) > owner.maxCharacters) return false;
  const int at = cursorPosition();
  typed = utf8::sub(typed, 1, at) + characters + utf8::sub(typed, at + 1);
  showText(at + length(characters));
  return true;
}

void PixelKeyboard::showText(int cursor) {
  if (!textBox) return;
  if (textBox->cursor) textBox->cursor->position = cursor;
  textBox->setText(typed);
  showCursorNow();
}

// Reads textBox without a check, so it relies on showText having made one.
void PixelKeyboard::showCursorNow() {
  if (!textBox->cursor || !textBox->cursor->rect) return;
  textBox->cursor->rect->alpha = 1;
  textBox->cursorTouched = true;
}

bool PixelKeyboard::changed() {
  // The watch is taken before the callback, because the callback may destroy this object;
  // afterwards only the local may be asked whether it still exists.
  const auto alive = life.watch();
  widget::invoke(owner.onKeyTouch, typed);
  if (alive.expired()) return false;
  setTexfieldPosition();
  return true;
}

void PixelKeyboard::setTexfieldPosition() {
  if (!textBox || !textPanel) return;
  // The upper bound is the displayedLinesNum given in buildPanel. Three lines put the panel's top
  // 36 above the key area; more than 20 lines raise it no further.
  const int shown = std::clamp(static_cast<int>(textBox->positionedLinesNum()), 1, 20);
  textPanel->setPosition(0, keyAreaTop() - (6 + 10 * shown));
  tapToEnd->height = 14 + 12 * (shown - 1);
}

void PixelKeyboard::typeCharacter(const std::string& character) {
  if (!insertAtCursor(character)) return;
  if (!changed()) return;
  // A single capital is used up by one character, while "locked" stays. Typing on the sign pages
  // does not jump to the letters, because pageTap sets shiftState to "lower" on the way there.
  if (shiftState != "upper") return;
  layout = shiftState = "lower";
  setShiftFace(shiftLower, "");
  callKeys();
}

void PixelKeyboard::deleteOne() {
  if (typed.empty()) return;
  const int at = cursorPosition();
  // With the cursor at the front nothing is removed. Otherwise the character before it goes: "ABC"
  // with the cursor at 2 becomes "AC" with the cursor at 1.
  if (at > 0) {
    typed = utf8::sub(typed, 1, at - 1) + utf8::sub(typed, at + 1);
    showText(at - 1);
  }
  changed();
}

// Refits the panel directly and does not go through changed(), so onKeyTouch is not called.
void PixelKeyboard::clear() {
  typed.clear();
  showText(0);
  setTexfieldPosition();
}

// Appends at the end wherever the cursor stands, and leaves the cursor there. Unlike
// insertAtCursor it keeps what fits: 8 characters plus 5 pasted with a limit of 10 keep the first
// 2 of the 5.
void PixelKeyboard::paste(const std::string& pasted) {
  const int cursor = cursorPosition();
  typed = utf8::sub(typed + pasted, 1, owner.maxCharacters);
  showText(std::min(cursor, length(typed)));
  changed();
}

// ---- shift and page keys ----

void PixelKeyboard::setShiftFace(const std::string& image, const std::string& label) {
  special.shift->callImage(image);
  special.shift->setText(label);
}

void PixelKeyboard::shiftTap(double time) {
  // On the sign pages this key switches between the two of them, and its label names the page that
  // the next tap brings. shiftState is left alone.
  if (!isLetterPage(layout)) {
    const bool toMore = layout == "num";
    layout = toMore ? "more" : "num";
    setShiftFace("", toMore ? "123" : "#+=");
    return callKeys();
  }
  // From "upper", a tap at 1000 gives "lower" and one at 1200 gives "locked", as 200 is within
  // doubleTapMs. A tap at 2000 then goes back to "lower", since only "lower" leads to "upper". The
  // first tap has no earlier time to compare with.
  if (lastShiftTap && time - *lastShiftTap <= doubleTapMs) {
    layout = "upper";
    shiftState = "locked";
    setShiftFace(shiftLocked, "");
    return callKeys();
  }
  lastShiftTap = time;
  const bool toUpper = shiftState == "lower";
  layout = shiftState = toUpper ? "upper" : "lower";
  setShiftFace(toUpper ? shiftUpper : shiftLower, "");
  callKeys();
}

void PixelKeyboard::pageTap() {
  // Leaving the letters drops a capital or a lock, so the way back leads to small letters.
  if (isLetterPage(layout)) {
    shiftState = "lower";
    layout = "num";
    setShiftFace("", "#+=");
    special.pageKey->setText("ABC");
  } else {
    layout = "lower";
    setShiftFace(shiftLower, "");
    special.pageKey->setText("123");
  }
  callKeys();
}

// ---- accent strip ----

void PixelKeyboard::holdKey(const std::string& character, const class_box& key, double rowTop,
                            const platform::TouchEvent& event) {
  closeSelector();
  altKeySelector = alt_key_selector::create(
      {.xPosition = key.xPosition + key.width / 2,
       .yPosition = rowTop - 6,
       .keyString = character,
       .keyboardLanguage = owner.keyboardLanguage,
       .onKeySelected = [this](const std::string& variant) { typeCharacter(variant); }});
  // Without a strip the touch stays with the key, and lifting the finger types the plain
  // character.
  if (!altKeySelector) return;
  owner.hidePreview();
  // highlight() passes the touch on to the strip, which can end the key's own touch and so call
  // keyReleased. The flag keeps that call from closing the strip that was just opened.
  handingOver = true;
  altKeySelector->highlight(0, event.id);
  handingOver = false;
  altKeySelector->keepOnScreen(screenMargin);
}

void PixelKeyboard::keyReleased() {
  owner.hidePreview();
  if (!handingOver) closeSelector();
}

// The object stays in altKeySelector after remove(), until holdKey replaces it or the destructor
// frees it.
void PixelKeyboard::closeSelector() {
  if (altKeySelector) altKeySelector->remove();
}

// ---- space bar ----

void PixelKeyboard::spaceMoved(const platform::TouchEvent& event) {
  // One swipe changes the language by one step, however far the finger goes on; the next press
  // clears the flag. Moving right goes back in the cycle, moving left goes forward.
  if (languageChanged) return;
  const double moved = event.x - swipeStartX;
  const double distance = swipeDistance * data().scaleN;
  if (moved > distance) stepLanguage(-1);
  if (moved < -distance) stepLanguage(1);
}

void PixelKeyboard::stepLanguage(int step) {
  if (step != 0) {
    languageChanged = true;
    // Steps from the language in data(), which may lie outside the cycle: from "PL", step 1 gives
    // "DE". Both places are set together so that the rows and the stored choice agree.
    data().keyboardLanguage = owner.keyboardLanguage = layouts::stepLanguage(data().keyboardLanguage, step);
    // Without a connection the change stays local.
    if (const auto& link = client::socket())
      link->send(Json{{"action", "updateKeyboardLanguage"},
                      {"space", "user"},
                      {"keyboardLanguage", owner.keyboardLanguage}});
    callKeys();
  }
  spaceLabel->setText("<span color={0.023,0.55,0.67}>" + layouts::spaceBarLabel(owner.keyboardLanguage) +
                      "</span>");
  spaceLabel->drawText();
}

void PixelKeyboard::spaceLifted() {
  languageChanged = false;
  // The bar types nothing while the text is empty; keyDown has the same rule for the physical
  // space key.
  if (typed.empty()) return;
  if (insertAtCursor(" ")) changed();
}

// ---- physical keyboard ----

bool PixelKeyboard::physicalKey(const platform::KeyEvent& event) {
  if (event.phase == platform::KeyPhase::Down) {
    keyDown(event);
    return false;
  }
  if (event.keyName == "escape") {
    owner.cancel(typed);
  } else if (event.keyName == "enter" || event.keyName == "numPadEnter") {
    owner.confirm(typed);
  }
  return false;
}

void PixelKeyboard::keyDown(const platform::KeyEvent& event) {
  const std::string& name = event.keyName;
  const int at = cursorPosition();
  const int n = length(typed);
  if (name == "left" && at > 0) showText(at - 1);
  if (name == "right" && at < n) showText(at + 1);
  // Rules are looked up before the plain characters because "2" and "-" are key characters too.
  // This branch does not look at shortcut, so AltGr with Q still gives "@" when Ctrl is reported
  // as well.
  const auto sign = std::find_if(std::begin(signRules), std::end(signRules), [&](const SignRule& rule) {
    return name == rule.keyName && event.isShiftDown == rule.shift && (!rule.alt || event.isAltDown);
  });
  const bool shortcut = event.isCtrlDown || event.isCommandDown;
  if (name == "deleteBack" && n > 0) {
    deleteOne();
    return;
  }
  if (name == "space" && n > 0) {
    insertAtCursor(" ");
  } else if (sign != std::end(signRules) && n > 0) {
    insertAtCursor(sign->sign);
  } else if (!shortcut && layouts::isKeyCharacter(name)) {
    insertAtCursor(event.isShiftDown ? utf8::upper(name) : name);
  }
  // Arrow keys and refused characters get here too, so onKeyTouch can receive an unchanged text.
  changed();
}

}  // namespace keyboard
