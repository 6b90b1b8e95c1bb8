#pragma once
#include <algorithm>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The system keyboard's single-line text field. The field is never drawn
// (screens show a preview of their own); it holds the text, the caret and the
// selection, and reports what the keyboard did through its onInput events.
// Positions count characters, 0 being before the first.
//
// Field events are queued and delivered by TextInput::dispatch() at the start
// of a frame, so a handler never runs inside the call that caused it, and a
// field destroyed before delivery receives nothing.
namespace platform {

enum class TextFieldPhase { Began, Editing, Submitted, Ended };
// "began", "editing", "submitted", "ended".
std::string_view phaseName(TextFieldPhase phase);

struct TextFieldEvent {
  TextFieldPhase phase = TextFieldPhase::Editing;
  std::string text{};           // the field's text after the event
  std::string oldText{};        // editing: the text before
  std::string newCharacters{};  // editing: what was typed or pasted (after the cut to the maximum)
  int startPosition = 0;        // editing: where the change began
  int numDeleted = 0;           // editing: characters removed there
  std::string composition{};    // editing: what an input method is still composing (not in text)
};

struct TextSelection {
  int start = 0;
  int end = 0;  // start <= end; equal for a plain caret
  bool operator==(const TextSelection&) const = default;
};

struct TextFieldOptions {
  std::string text{};
  int maxLength = 0;  // characters; 0 for no limit
  std::function<void(const TextFieldEvent&)> onInput{};
};

class TextInput;

class TextField {
 public:
  enum class Erase { Backward, Forward };
  enum class Move { Left, Right, Home, End };

  ~TextField();
  TextField(const TextField&) = delete;
  TextField& operator=(const TextField&) = delete;

  std::string text() const;
  // Replaces the text without an event (cut to the maximum); the caret goes to the end.
  void setText(std::string_view text);
  TextSelection selection() const;
  // From `start` to `end` (the caret); clamped to the text.
  void setSelection(int start, int end);
  std::string selectedText() const;
  const std::string& composition() const { return composing; }
  int maxLength() const { return limit; }
  bool hasFocus() const;

  // What the keyboard did: the SDL backend calls these, and tests do.
  // Replaces the selection by the characters, as many as the maximum leaves room for.
  void type(std::string_view characters);
  void compose(std::string_view composition);
  void erase(Erase direction);
  // Moves the caret; `extend` keeps the other end of the selection where it is.
  void move(Move where, bool extend);
  void selectAll();
  void submit();

 private:
  friend class TextInput;
  TextField(TextInput& input, TextFieldOptions options);

  // Replaces the characters from `from` to `to` and reports it as an edit.
  void replace(int from, int to, std::u32string inserted);
  void post(TextFieldEvent event);
  int length() const { return static_cast<int>(characters.size()); }
  int selectionStart() const { return std::min(anchor, caret); }
  int selectionEnd() const { return std::max(anchor, caret); }

  TextInput* input;
  std::u32string characters;
  int anchor = 0;
  int caret = 0;
  int limit = 0;
  std::string composing;
  std::function<void(const TextFieldEvent&)> onInput;
};

// The system keyboard: which field has it, and the queue of field events.
class TextInput {
 public:
  // `activate` is told when the system's text input must start (true) or
  // stop (false): the first field gains the keyboard, the last one loses it.
  explicit TextInput(std::function<void(bool active)> activate = {});
  ~TextInput();
  TextInput(const TextInput&) = delete;
  TextInput& operator=(const TextInput&) = delete;

  std::unique_ptr<TextField> createField(TextFieldOptions options);
  // Gives the keyboard to a field (nullptr: to none). The field that had it
  // gets "ended", the new one "began".
  void setFocus(TextField* field);
  TextField* focus() const { return focused; }

  // Delivers the events queued before this call, in order.
  void dispatch();

 private:
  friend class TextField;
  struct Queued {
    std::uint64_t order;
    TextField* field;
    TextFieldEvent event;
  };

  void post(TextField& field, TextFieldEvent event);
  void forget(TextField& field);

  std::function<void(bool)> activate;
  std::vector<TextField*> fields;
  TextField* focused = nullptr;
  std::deque<Queued> queue;
  std::uint64_t posted = 0;
};

}  // namespace platform
