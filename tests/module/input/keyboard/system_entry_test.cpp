/*
 * Tests text entry through the platform's own text field, with a drawn preview that mirrors it.
 * Text and caret travel both ways: typing and selections in the field reach the preview, and a tap
 * on the preview reaches the field. The two are brought together as frames run, so the tests let
 * one or two frames pass before they compare them. Closing follows the same callbacks and cache as
 * the drawn keyboard.
 */
#include "module/input/keyboard/system_entry.h"

#include <gtest/gtest.h>

#include "keyboard_fixture.h"

using platform::TouchPhase;
using Strings = std::vector<std::string>;

namespace {

class SystemEntryTest : public KeyboardTest {
 protected:
  void SetUp() override {
    KeyboardTest::SetUp();
    // This has to follow the base SetUp, which sets "custom"; the choice takes effect in open().
    data().deviceSettings.keyboardType = "device";
  }
  platform::TextField& field() { return *entry().field; }
  int previewCursor() { return entry().preview->cursor->position; }
};

TEST_F(SystemEntryTest, TheFieldGetsTheFocusAndTypingIsCutToTheMaximum) {
  open({.maxCharacters = 36});
  EXPECT_TRUE(field().hasFocus());
  // The first call fills the field exactly to the maximum, so the "b" is the one character that
  // must be cut.
  field().type(std::string(36, 'a'));
  field().type("b");
  frames(2);
  EXPECT_EQ(field().text(), std::string(36, 'a'));
  EXPECT_EQ(entry().preview->text, std::string(36, 'a'));
  EXPECT_EQ(previewCursor(), 36);
  EXPECT_EQ(take(), Strings{}) << "never onKeyTouch";
}

TEST_F(SystemEntryTest, ASelectionCollapsesToOneCaret) {
  open({.initialText = "abcdef"});
  // The collapses start from this caret: 2 to 4 lies left of 6 and gives 2, then 2 to 5 reaches
  // right of 2 and gives 5.
  EXPECT_EQ(entry().agreed, 6);
  field().setSelection(2, 4);  // grew to the left of the caret: its start
  frames(2);
  EXPECT_EQ(field().selection(), (platform::TextSelection{2, 2}));
  EXPECT_EQ(previewCursor(), 2);
  field().setSelection(2, 5);  // grew to the right: its end
  frames(2);
  EXPECT_EQ(field().selection(), (platform::TextSelection{5, 5}));
  EXPECT_EQ(previewCursor(), 5);
}

TEST_F(SystemEntryTest, ATapOnThePreviewMovesTheCaretWithinOnePoll) {
  open({.initialText = "abcdef"});
  const auto& letters = entry().preview->activeLines.front().letters;
  const platform::Bounds b = letters[1]->contentBounds();  // the left half of "b"
  touch(TouchPhase::Began, b.xMin + 0.5, (b.yMin + b.yMax) / 2);
  touch(TouchPhase::Ended, b.xMin + 0.5, (b.yMin + b.yMax) / 2);
  // The preview's caret moves with the touch itself, while the field follows after the frames. The
  // X typed next then lands at 1.
  EXPECT_EQ(previewCursor(), 1);
  frames(2);
  EXPECT_EQ(field().selection(), (platform::TextSelection{1, 1}));
  field().type("X");
  frames(2);
  EXPECT_EQ(field().text(), "aXbcdef");
  EXPECT_EQ(previewCursor(), 2);
}

TEST_F(SystemEntryTest, ReturnConfirmsTrimmedTapOutsideAndEscapeCancel) {
  open({.initialText = "  hi  ", .textChacheId = "name"});
  field().submit();
  frames(1);
  EXPECT_EQ(take(), (Strings{"enter:hi", "remove"}));
  // A closed keyboard gives up the focus and does not take it back.
  EXPECT_EQ(platform::textInput().focus(), nullptr);
  EXPECT_FALSE(data().hotKeysOff);

  open({.initialText = " x ", .textChacheId = "name"});
  touch(TouchPhase::Began, 140, 180);
  touch(TouchPhase::Ended, 140, 180);
  // Cancelling keeps the outer spaces, in the callback and in the cache, where the next opening
  // finds them.
  EXPECT_EQ(take(), (Strings{"cancel: x ", "remove"}));
  EXPECT_EQ(keyboard::cachedText("name"), " x ");

  open({.textChacheId = "name"});
  EXPECT_EQ(field().text(), " x ");
  rt.input().key({.phase = platform::KeyPhase::Up, .keyName = "escape"});
  frames(1);
  EXPECT_EQ(take(), (Strings{"cancel: x ", "remove"}));
}

TEST_F(SystemEntryTest, ClearEmptiesAndPutsTheCaretAtTheStart) {
  open({.initialText = "hello"});
  const platform::Bounds del = entry().clearButton->contentBounds();
  touch(TouchPhase::Began, del.xMin + 2, del.yMin + 2);
  touch(TouchPhase::Ended, del.xMin + 2, del.yMin + 2);
  EXPECT_EQ(field().text(), "");
  EXPECT_EQ(previewCursor(), 0);
  // One line gives 8 + 12 = 20.
  EXPECT_EQ(entry().previewBox->height, 20);
  EXPECT_TRUE(keyboard::current()->isOpen());
}

TEST_F(SystemEntryTest, ThePreviewGrowsWithItsLinesAfterTheFirstChange) {
  std::string words;
  for (int i = 0; i < 30; ++i) words += "word ";
  open({.maxCharacters = 200, .initialText = words});
  // The 150 characters need several lines, but the box keeps its one-line height until the text
  // changes.
  EXPECT_EQ(entry().previewBox->height, 20);
  field().type("w");
  frames(1);
  // Growth stops at five lines, which gives a box of 68 and a tap area of 62. More than one line
  // is required below, since a single line would give the opening height again.
  const int lines = std::min(5, static_cast<int>(entry().preview->positionedLinesNum()));
  EXPECT_GT(lines, 1);
  EXPECT_EQ(entry().previewBox->height, 8 + 12 * lines);
  EXPECT_EQ(entry().tapToEnd->height, 2 + 12 * lines);
}

TEST_F(SystemEntryTest, ACompositionShowsAtTheCaretUntilItIsTyped) {
  open({.initialText = "ab"});
  field().setSelection(1, 1);
  frames(2);
  field().compose("に");
  frames(1);
  EXPECT_EQ(entry().preview->text, "aにb");
  // Typing the composed character replaces the composition, so it appears once and not twice.
  field().type("に");
  frames(1);
  EXPECT_EQ(entry().preview->text, "aにb");
  EXPECT_EQ(field().text(), "aにb");
}

TEST_F(SystemEntryTest, LosingTheFocusOtherwiseTakesItBack) {
  open();
  // The focus is taken away while the keyboard is still open, unlike after a confirm.
  platform::textInput().setFocus(nullptr);
  frames(1);
  EXPECT_TRUE(field().hasFocus());
}

}  // namespace
