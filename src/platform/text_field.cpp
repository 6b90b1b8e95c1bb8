/*
 * Keeps the text of keyboard fields as code points and turns each edit into a queued event. Typing
 * and erasing meet in replace(), which changes the text, moves the caret and posts the event
 * through the owning TextInput. The handlers run later, in dispatch(). Field and TextInput point
 * at each other, so whichever is destroyed first detaches itself from the other.
 */
#include "platform/text_field.h"

#include <utf8.h>

#include <algorithm>
#include <iterator>
#include <utility>

#include "platform/guard.h"

namespace platform {

namespace {

// Invalid bytes are first replaced by U+FFFD, because the conversion to UTF-32 throws on malformed
// input. One element per code point lets positions serve directly as indexes.
std::u32string decode(std::string_view text) {
  std::string valid;
  utf8::replace_invalid(text.begin(), text.end(), std::back_inserter(valid));
  std::u32string out;
  utf8::utf8to32(valid.begin(), valid.end(), std::back_inserter(out));
  return out;
}

std::string encode(std::u32string_view characters) {
  std::string out;
  utf8::utf32to8(characters.begin(), characters.end(), std::back_inserter(out));
  return out;
}

// Code points that cannot stand in a single line of text.
bool isLineBreakOrControl(char32_t c) {
  return c < 0x20 || c == 0x7f;
}

}  // namespace

std::string_view phaseName(TextFieldPhase phase) {
  switch (phase) {
    case TextFieldPhase::Began:
      return "began";
    case TextFieldPhase::Editing:
      return "editing";
    case TextFieldPhase::Submitted:
      return "submitted";
    case TextFieldPhase::Ended:
      return "ended";
  }
  return "editing";
}

TextField::TextField(TextInput& input, TextFieldOptions options)
    : input(&input), limit(std::max(options.maxLength, 0)), onInput(std::move(options.onInput)) {
  setText(options.text);
}

TextField::~TextField() {
  // The pointer is null when the TextInput was destroyed first; there is then nothing to sign off
  // from.
  if (input != nullptr) input->forget(*this);
}

std::string TextField::text() const {
  return encode(characters);
}

void TextField::setText(std::string_view text) {
  characters = decode(text);
  std::erase_if(characters, isLineBreakOrControl);
  // Cuts at the end: with a limit of 5, "abcdefg" becomes "abcde". Control characters are removed
  // beforehand and use up no room.
  if (limit > 0 && length() > limit) characters.resize(static_cast<std::size_t>(limit));
  anchor = caret = length();
}

TextSelection TextField::selection() const {
  return {selectionStart(), selectionEnd()};
}

// The ends may come in either order: (5, 2) puts the caret at 2 and selection() still reports 2 to
// 5.
void TextField::setSelection(int start, int end) {
  anchor = std::clamp(start, 0, length());
  caret = std::clamp(end, 0, length());
}

std::string TextField::selectedText() const {
  return encode(std::u32string_view(characters)
                    .substr(static_cast<std::size_t>(selectionStart()),
                            static_cast<std::size_t>(selectionEnd() - selectionStart())));
}

bool TextField::hasFocus() const {
  return input != nullptr && input->focus() == this;
}

void TextField::type(std::string_view typed) {
  std::u32string inserted = decode(typed);
  std::erase_if(inserted, isLineBreakOrControl);
  // Selected characters are about to go, so they free room: with a limit of 10, 8 characters and 3
  // of them selected, 5 are kept and 5 more fit.
  const int kept = length() - (selectionEnd() - selectionStart());
  if (limit > 0)
    inserted.resize(std::min(inserted.size(), static_cast<std::size_t>(std::max(limit - kept, 0))));
  // Cleared before replace(), which copies it into the event, so the edit reports no pending
  // composition.
  composing.clear();
  replace(selectionStart(), selectionEnd(), std::move(inserted));
}

void TextField::compose(std::string_view composition) {
  // An unchanged composition posts nothing. A changed one is reported with equal old and new text,
  // since it is not part of the text yet.
  if (composition == composing) return;
  composing = std::string(composition);
  post({.phase = TextFieldPhase::Editing,
        .text = text(),
        .oldText = text(),
        .startPosition = caret,
        .composition = composing});
}

void TextField::erase(Erase direction) {
  int from = selectionStart();
  int to = selectionEnd();
  // A selection is removed as a whole in either direction. A plain caret at 3 erases 2 to 3
  // backward; at the edge of the text the range stays empty and replace() ignores it.
  if (from == to) {
    if (direction == Erase::Backward) from = std::max(from - 1, 0);
    if (direction == Erase::Forward) to = std::min(to + 1, length());
  }
  replace(from, to, {});
}

void TextField::move(Move where, bool extend) {
  // Without extending, Left and Right first collapse a selection to its near edge: with 2 to 5
  // selected, Left goes to 2 and Right to 5, wherever the caret was.
  const bool collapsing = !extend && anchor != caret;
  switch (where) {
    case Move::Left:
      caret = collapsing ? selectionStart() : std::max(caret - 1, 0);
      break;
    case Move::Right:
      caret = collapsing ? selectionEnd() : std::min(caret + 1, length());
      break;
    case Move::Home:
      caret = 0;
      break;
    case Move::End:
      caret = length();
      break;
  }
  if (!extend) anchor = caret;
}

void TextField::selectAll() {
  anchor = 0;
  caret = length();
}

void TextField::submit() {
  post({.phase = TextFieldPhase::Submitted, .text = text()});
}

void TextField::replace(int from, int to, std::u32string inserted) {
  // Nothing removed and nothing inserted is no edit, for example when the limit leaves no room for
  // typed text.
  if (from == to && inserted.empty()) return;
  // The old text has to be captured before the change and the new text after it. Replacing 1 to 3
  // of "abcd" by "X" gives "aXd", start 1, 2 deleted and the caret at 2.
  TextFieldEvent event{.phase = TextFieldPhase::Editing,
                       .oldText = text(),
                       .newCharacters = encode(inserted),
                       .startPosition = from,
                       .numDeleted = to - from,
                       .composition = composing};
  characters.replace(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from), inserted);
  anchor = caret = from + static_cast<int>(inserted.size());
  event.text = text();
  post(std::move(event));
}

void TextField::post(TextFieldEvent event) {
  // Without a handler nothing is queued, so dispatch() can call the listener without testing it.
  if (input != nullptr && onInput) input->post(*this, std::move(event));
}

TextInput::TextInput(std::function<void(bool active)> activate) : activate(std::move(activate)) {}

TextInput::~TextInput() {
  // Fields may outlive this object; with the pointer cleared they stop posting and their
  // destructor skips forget().
  for (TextField* field : fields) field->input = nullptr;
}

std::unique_ptr<TextField> TextInput::createField(TextFieldOptions options) {
  // The constructor is private and open to this class as a friend, which std::make_unique is not.
  std::unique_ptr<TextField> field(new TextField(*this, std::move(options)));
  fields.push_back(field.get());
  return field;
}

void TextInput::setFocus(TextField* field) {
  if (field == focused) return;
  TextField* previous = std::exchange(focused, field);
  // "Ended" is queued before "began", so the handlers learn of the change in that order.
  if (previous != nullptr) previous->post({.phase = TextFieldPhase::Ended, .text = previous->text()});
  if (field != nullptr) field->post({.phase = TextFieldPhase::Began, .text = field->text()});
  // Called when focus goes from none to a field or back. A switch between two fields leaves the
  // system's text input running.
  if (activate && (previous == nullptr || field == nullptr)) activate(field != nullptr);
}

void TextInput::post(TextField& field, TextFieldEvent event) {
  queue.push_back({++posted, &field, std::move(event)});
}

void TextInput::forget(TextField& field) {
  // Queued events hold a raw pointer to the field, so they must go with it or dispatch() would use
  // a destroyed object.
  std::erase_if(queue, [&](const Queued& queued) { return queued.field == &field; });
  std::erase(fields, &field);
  if (focused == &field) {
    focused = nullptr;
    if (activate) activate(false);
  }
}

void TextInput::dispatch() {
  // Events posted by the handlers get higher numbers and wait for the next call: if 7 is the last
  // one now, an event 8 posted meanwhile stays queued. Handlers that keep causing events therefore
  // cannot trap this loop.
  const std::uint64_t last = posted;
  while (!queue.empty() && queue.front().order <= last) {
    // Taken off the queue before the handler runs, because the handler may destroy a field and
    // forget() then edits the queue.
    Queued next = std::move(queue.front());
    queue.pop_front();
    // A copy: the handler may destroy its own field.
    const auto listener = next.field->onInput;
    guarded("text field", [&] { listener(next.event); });
  }
}

}  // namespace platform
