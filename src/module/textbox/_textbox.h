#pragma once
#include <optional>
#include <string>

#include "module/pixelFont/text_box.h"
#include "module/textbox/decisionButtons.h"
#include "module/textbox/dialogOptions.h"

// The older full-width dialog box with yes/no answers, one for the whole
// program. Nothing uses it any more; it is kept working as it was. (C++
// reserves names with a leading underscore at global scope, so the module's
// namespace drops it.)
namespace legacy_textbox {

// Builds the box in the current style, or only takes it down with "exit".
void init(const std::string& mode = "");
// Shows a text: `stay` keeps the box up at the end, `tapStop` takes taps
// away, `hideItself` ends the page that many frames after it is complete.
// The callback gets true or false for an answer, nothing otherwise.
void loadText(const std::string& text, bool stay = false, bool tapStop = false, int hideItself = 0,
              DialogCallback callback = {}, const std::optional<DialogActionData>& actionData = {});
void hideNow();
// Builds the box hidden when it does not exist: style 1 the short one, any other the tall one.
void openBox(bool showInfobar = false, int style = 0);
void remove();

// What the box shows, for the screens that inspect it.
struct State {
  int boxStyle = 0;
  bool stay = false;
  bool tapStop = false;
  int hideItself = 0;  // frames
  bool textFinished = false;
  bool textDone = true;
};
const State& state();
bool isShown();
// The page text, or nullptr while there is no box.
const pixel_font_box::TextBox* pageText();
// Answer 1 or 2 while the answers show, else nullptr.
decisionButtons* answerButton(int number);

}  // namespace legacy_textbox
