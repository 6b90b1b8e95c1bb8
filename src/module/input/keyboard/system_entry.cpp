/*
 * Takes text through the platform's own text field and mirrors it in a pixel-font preview that has
 * a cursor of its own. Text flows one way, from the field's events into the preview. The caret
 * flows both ways: poll() compares the field's selection and the preview's cursor with agreed, the
 * last position that both shared, and lets the side that moved win. The entry ends through confirm
 * or cancel, and closing must be set before the focus is dropped, or the field would take it back.
 */
#include "module/input/keyboard/system_entry.h"

#include <algorithm>

#include "data/data.h"
#include "module/gui/widget.h"
#include "module/pixelFont/pixel_font_box.h"
#include "platform/runtime.h"
#include "platform/services.h"
#include "platform/utf8.h"

namespace keyboard {

namespace {

namespace utf8 = platform::utf8;

constexpr int previewLines = 5;
constexpr double oneLineHeight = 20;

int length(const std::string& text) {
  return static_cast<int>(utf8::len(text));
}

// A rectangle that is never drawn but takes touches.
platform::Rect* touchArea(platform::Group* group, double x, double y, double width, double height) {
  platform::Rect* made = widget::atTopLeft(platform::newRect(group, 0, 0, width, height), x, y);
  made->isVisible = false;
  made->isHitTestable = true;
  return made;
}

bool beganOrEnded(const platform::TouchEvent& event) {
  return event.phase == platform::TouchPhase::Began || event.phase == platform::TouchPhase::Ended;
}

}  // namespace

SystemEntry::SystemEntry(Keyboard& owner) : owner(owner) {
  build();
  // Polling starts only after startMs and then repeats until pollTimer is reset.
  pollStart = platform::timer::performWithDelay(startMs, [this](const platform::TimerEvent&) {
    pollTimer = platform::timer::performWithDelay(pollMs, [this](const platform::TimerEvent&) { poll(); },
                                                  {.iterations = 0});
  });
  focusTimer = platform::timer::performWithDelay(startMs, [this](const platform::TimerEvent&) {
    if (field) platform::textInput().setFocus(field.get());
  });
}

SystemEntry::~SystemEntry() {
  // Set first, because giving up the field can report Ended, which would otherwise ask for the
  // focus again. The field goes before the preview, since its events draw into the preview.
  closing = true;
  pollStart.reset();
  pollTimer.reset();
  focusTimer.reset();
  escapeListener.reset();
  field.reset();
  preview.reset();
}

double SystemEntry::previewTop() const {
  return 0.15 * data().displayHeight;
}

void SystemEntry::build() {
  const Data& d = data();
  platform::Group* group = owner.group.get();
  const std::string opening = utf8::sub(owner.openingText(), 1, owner.maxCharacters);
  // The field comes first because showPreview reads its text and selection. Its events can arrive
  // while the preview does not exist yet, hence the checks in previewCursor and fieldEvent.
  field = platform::textInput().createField(
      {.text = opening,
       .maxLength = owner.maxCharacters,
       .onInput = [this](const platform::TextFieldEvent& event) { fieldEvent(event); }});
  agreed = length(opening);
  field->setSelection(agreed, agreed);

  tapOutside = touchArea(group, 0, 0, d.displayWidth, d.displayHeight);
  tapOutside->addTouchListener([this](const platform::TouchEvent& event) {
    if (event.phase == platform::TouchPhase::Ended) cancel();
    return true;
  });
  const double top = previewTop();
  previewBox = widget::atTopLeft(platform::newRect(group, 0, 0, d.displayWidth, oneLineHeight), 0, top);
  previewBox->alpha = 0.9;
  previewBox->setFillColor(1, 1, 1);
  previewBox->strokeWidth = 1;
  previewBox->setStrokeColor(0.35, 0.35, 0.36);
  // Takes the touch, so that a tap on the box does not fall through to tapOutside and cancel the
  // entry.
  previewBox->addTouchListener([](const platform::TouchEvent&) { return true; });
  tapToEnd = touchArea(group, 4, top + 3, d.displayWidth - 20, oneLineHeight - 6);
  tapToEnd->addTouchListener([this](const platform::TouchEvent& event) {
    if (!beganOrEnded(event)) return true;
    if (preview->cursor && preview->cursor->rect) {
      preview->cursor->rect->alpha = 1;
      preview->cursorTouched = true;
    }
    const int end = length(field->text());
    // Moves only the field's caret. The next poll sees that it differs from agreed and brings the
    // preview along.
    field->setSelection(end, end);
    return true;
  });
  escapeListener = platform::runtime().addKeyListener([this](const platform::KeyEvent& event) {
    if (event.phase == platform::KeyPhase::Up && event.keyName == "escape") cancel();
    return false;
  });
  preview = pixel_font_box::newTextBox("font_7normal_box", opening,
                                       {.width = d.displayWidth - 26,
                                        .textAlign = pixel_font_box::Align::Left,
                                        .displayedLinesNum = previewLines,
                                        .layer = group,
                                        .literal = true,
                                        .hasCursor = true,
                                        .cursorColor = pixel_font_box::Rgb{0.4, 0.66, 0.76}});
  const double inset = platform::window().safeAreaInsets().left;
  preview->setPosition(inset > 0 ? inset : 2, top, 0, 0);
  preview->drawText();
  showPreview(agreed);
  clearButton = platform::newImage(group, "module/pixelFont/del.png");
  clearButton->anchorX = 1;
  clearButton->x = d.displayWidth - 10;
  clearButton->y = top + oneLineHeight / 2 - 0.5;
  clearButton->addTouchListener([this](const platform::TouchEvent& event) {
    if (event.phase == platform::TouchPhase::Ended) clear();
    return true;
  });
}

// Before the preview has a cursor, the last agreed position stands in for it.
int SystemEntry::previewCursor() const {
  return preview && preview->cursor ? preview->cursor->position : agreed;
}

void SystemEntry::showPreview(int cursor) {
  if (preview->cursor) preview->cursor->position = cursor;
  // What an input method is still composing shows at the caret, before it is typed.
  const std::string typed = field->text();
  const int caret = field->selection().start;
  // With "abcd", the caret at 2 and "x" being composed, the preview shows "abxcd" while the
  // field's text is still "abcd".
  preview->setText(utf8::sub(typed, 1, caret) + field->composition() + utf8::sub(typed, caret + 1));
  if (preview->cursor && preview->cursor->rect) {
    preview->cursor->rect->alpha = 1;
    preview->cursorTouched = true;
  }
}

void SystemEntry::fitHeights(int lines) {
  // One line gives 20, the same as oneLineHeight, and five give 68. Longer texts stay at 68, as
  // the preview shows no more than previewLines.
  const double height = 8 + 12 * std::clamp(lines, 1, previewLines);
  previewBox->height = height;
  tapToEnd->height = height - 6;
}

// Afterwards agreed, the field's caret and the preview's cursor are all equal, which is the state
// that poll() looks for.
void SystemEntry::collapseTo(int caret) {
  agreed = caret;
  field->setSelection(caret, caret);
  showPreview(caret);
}

void SystemEntry::poll() {
  if (!field) return;
  const platform::TextSelection selection = field->selection();
  // For a selected range, takes the end that moved away from agreed. With agreed at 3, the range 1
  // to 3 gives 1 and the range 3 to 6 gives 6; either way the range collapses to a plain caret.
  const int caret =
      selection.start == selection.end || selection.start < agreed ? selection.start : selection.end;
  if (caret != agreed) return collapseTo(caret);
  // The field has not moved, so a difference here comes from the preview's cursor, and the field
  // follows it.
  const int touched = previewCursor();
  if (touched != caret) collapseTo(touched);
}

void SystemEntry::fieldEvent(const platform::TextFieldEvent& event) {
  switch (event.phase) {
    case platform::TextFieldPhase::Began:
      // Gaining the focus must not lose the place, so the caret goes back to where the preview
      // shows it.
      field->setSelection(previewCursor(), previewCursor());
      break;
    case platform::TextFieldPhase::Editing:
      edited();
      break;
    case platform::TextFieldPhase::Submitted: {
      // Must come before setFocus(nullptr), which can lead to the Ended case below.
      closing = true;
      platform::textInput().setFocus(nullptr);
      // A local copy, so the string stays valid even if confirm ends this entry and its field.
      const std::string typed = field->text();
      owner.confirm(typed);
      break;
    }
    case platform::TextFieldPhase::Ended:
      // Losing the focus without closing takes it straight back, so typing can go on.
      if (!closing && field && preview) platform::textInput().setFocus(field.get());
      break;
  }
}

void SystemEntry::edited() {
  const std::string typed = field->text();
  // Cuts text that got past the field's own maxLength, counted in characters.
  if (length(typed) > owner.maxCharacters) field->setText(utf8::sub(typed, 1, owner.maxCharacters));
  // The cursor keeps its old place here; the next poll moves it to the field's new caret.
  showPreview(previewCursor());
  fitHeights(static_cast<int>(preview->positionedLinesNum()));
}

// Reached by a tap outside the box and by escape. The text typed so far still goes to the owner.
void SystemEntry::cancel() {
  closing = true;
  platform::textInput().setFocus(nullptr);
  const std::string typed = field->text();
  owner.cancel(typed);
}

void SystemEntry::clear() {
  field->setText("");
  // Sets agreed to 0 along with both cursors, so the next poll does not bring the old position
  // back.
  collapseTo(0);
  fitHeights(1);
}

void SystemEntry::paste(const std::string& pasted) {
  // Appends to the end, wherever the caret is, and drops what exceeds the limit.
  field->setText(utf8::sub(field->text() + pasted, 1, owner.maxCharacters));
  showPreview(previewCursor());
  fitHeights(static_cast<int>(preview->positionedLinesNum()));
}

}  // namespace keyboard
