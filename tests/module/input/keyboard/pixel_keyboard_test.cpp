/*
 * Checks the drawn keyboard from the outside: what its keys do to the text, the cursor and the
 * layout, and which callbacks they cause. Time advances through frames at 60 per second, which is
 * how double taps and key repeat are timed. The later tests follow the state that outlives one
 * keyboard, namely the text cache, the run's language, the menu list and the hot key switch.
 */
#include "module/input/keyboard/pixel_keyboard.h"

#include <gtest/gtest.h>

#include "keyboard_fixture.h"
#include "platform/null/null_clipboard.h"

using platform::TouchPhase;
using Strings = std::vector<std::string>;

namespace {

class PixelKeys : public KeyboardTest {
 protected:
  // The sign pages give the shift key a label instead of an image, which reads as an empty path
  // here.
  std::string shiftImage() {
    const platform::Image* image = pixel().special.shift->image;
    return image ? image->path : "";
  }
  std::string shiftLabel() { return pixel().special.shift->boxTitle->text; }
  // A shift tap `gapMs` after the previous one (whole frames).
  void shiftAfter(double gapMs) {
    // Whole frames are cut down: 200 ms gives 12 frames and 250 ms would give 15, while a gap
    // under 17 ms gives none.
    frames(static_cast<int>(gapMs * 60 / 1000));
    tap(*pixel().special.shift);
  }
};

TEST_F(PixelKeys, ShiftAndPageKeysWalkTheirStates) {
  open();
  EXPECT_EQ(pixel().layout, "upper");
  EXPECT_EQ(pixel().shiftState, "upper");
  EXPECT_EQ(rowLabels(0), (Strings{"Q", "W", "E", "R", "T", "Y", "U", "I", "O", "P"}));
  // One letter uses up the capital, so the layout falls back to small letters.
  tapKey("H");
  EXPECT_EQ(pixel().layout, "lower");
  EXPECT_EQ(pixel().shiftState, "lower");
  EXPECT_EQ(shiftImage(), "module/input/keyboard/images/shift_lower.png");
  EXPECT_EQ(rowLabels(2), (Strings{"z", "x", "c", "v", "b", "n", "m"}));

  shiftAfter(1000);  // to capitals, time recorded
  EXPECT_EQ(pixel().shiftState, "upper");
  shiftAfter(200);  // within 250 ms: locked
  EXPECT_EQ(pixel().shiftState, "locked");
  EXPECT_EQ(pixel().layout, "upper");
  EXPECT_EQ(shiftImage(), "module/input/keyboard/images/shift_upper_locked.png");
  // In the locked state letters do not use up the capital, so both taps find an "I" and the state
  // stays.
  type("II");
  EXPECT_EQ(text(), "HII");
  EXPECT_EQ(pixel().shiftState, "locked");
  shiftAfter(400);  // more than 250 ms after the recorded tap: small letters
  EXPECT_EQ(pixel().shiftState, "lower");
  EXPECT_EQ(pixel().layout, "lower");
  shiftAfter(600);
  EXPECT_EQ(pixel().shiftState, "upper");

  // Going to the signs also drops the shift state from "upper" to "lower".
  tap(*pixel().special.pageKey);
  EXPECT_EQ(pixel().layout, "num");
  EXPECT_EQ(pixel().shiftState, "lower");
  EXPECT_EQ(shiftImage(), "");
  EXPECT_EQ(shiftLabel(), "#+=");
  EXPECT_EQ(pixel().special.pageKey->boxTitle->text, "ABC");
  EXPECT_EQ(rowLabels(1), (Strings{"-", "/", ":", ";", "(", ")", "$", "&", "@", "\""}));
  // The 100 ms gap would lock capitals on a letter page; on the sign pages shift merely swaps
  // "num" and "more".
  shiftAfter(100);
  EXPECT_EQ(pixel().layout, "more");
  EXPECT_EQ(shiftLabel(), "123");
  EXPECT_EQ(rowLabels(1), (Strings{"_", "\\", "|", "~", "<", ">", "€", "£", "¥", "•"}));
  shiftAfter(100);
  EXPECT_EQ(pixel().layout, "num");
  // This ends on "more", so the page key is tried from the second sign page as well.
  shiftAfter(100);
  tap(*pixel().special.pageKey);  // from a sign page always small letters
  EXPECT_EQ(pixel().layout, "lower");
  EXPECT_EQ(shiftImage(), "module/input/keyboard/images/shift_lower.png");
  EXPECT_EQ(shiftLabel(), "");
  EXPECT_EQ(pixel().special.pageKey->boxTitle->text, "123");
}

TEST_F(PixelKeys, KeySizeFollowsTheScreenWidth) {
  struct Case {
    double width;
    double key;
  };
  // Ten more units of width add one to the key from 262 to 282. At 400 the same step would give
  // 36, but the key stops at 26.
  for (const Case c : {Case{262, 23}, Case{272, 24}, Case{282, 25}, Case{400, 26}}) {
    data().contentWidth = c.width;
    data().resetDisplayInfo();
    open();
    EXPECT_EQ(pixel().keyWidth, c.key) << c.width;
    EXPECT_EQ(pixel().keySpecialWidth, c.key + 8) << c.width;
    // The keyboard is closed so that the next width is applied to a newly built one.
    keyboard::current()->remove();
  }
}

TEST_F(PixelKeys, EditingAtTheCursorAndAtTheLimit) {
  open({.maxCharacters = 6, .initialText = "abc"});
  // The position counts the characters before the cursor, so 1 lies between "a" and "b" and the X
  // lands there.
  pixel().textBox->cursor->position = 1;
  tapKey("X");
  EXPECT_EQ(text(), "aXbc");
  EXPECT_EQ(pixel().cursorPosition(), 2);
  EXPECT_EQ(take(), (Strings{"key:aXbc"}));
  // Backspace removes the character before the cursor: first the X, then the "a", which leaves the
  // cursor at 0.
  tap(*pixel().special.backspace);
  tap(*pixel().special.backspace);
  EXPECT_EQ(text(), "bc");
  EXPECT_EQ(pixel().cursorPosition(), 0);
  tap(*pixel().special.backspace);  // the cursor at the start: nothing removed
  EXPECT_EQ(text(), "bc");
  tap(*pixel().special.comma);
  tap(*pixel().special.point);
  tap(*pixel().special.spaceBar);
  EXPECT_EQ(text(), ",. bc");
  // The three signs moved the cursor to 3, so the "q" goes before "bc" and makes the sixth and
  // last character allowed.
  tapKey("q");
  EXPECT_EQ(text(), ",. qbc");
  // Full: every adder is ignored, also the accent strip and the shift state.
  pixel().shiftState = "upper";
  // Just the state was set to "upper", so the small "w" key still exists. An accepted letter would
  // turn the state to "lower", and its staying shows that the tap was dropped before that step.
  for (class_box* adder : {pixel().key("w"), pixel().special.comma.get(), pixel().special.point.get(),
                           pixel().special.spaceBar.get()})
    tap(*adder);
  EXPECT_EQ(text(), ",. qbc");
  EXPECT_EQ(pixel().shiftState, "upper");
}

TEST_F(PixelKeys, SpaceIsRefusedInAnEmptyTextButCommaAndPointAreNot) {
  open();
  tap(*pixel().special.spaceBar);
  EXPECT_EQ(text(), "");
  tap(*pixel().special.point);
  tap(*pixel().special.comma);
  EXPECT_EQ(text(), ".,");
}

TEST_F(PixelKeys, ClearEmptiesWithoutKeyTouch) {
  open({.initialText = "hello"});
  const platform::Bounds del = pixel().clearButton->contentBounds();
  touch(TouchPhase::Began, del.xMin + 2, del.yMin + 2);
  touch(TouchPhase::Ended, del.xMin + 2, del.yMin + 2);
  EXPECT_EQ(text(), "");
  EXPECT_EQ(pixel().cursorPosition(), 0);
  // The text changed, yet clearing is not reported as a key touch.
  EXPECT_EQ(take(), Strings{});
}

TEST_F(PixelKeys, BackspaceRepeatsFrom300MsUntilTheFingerLeaves) {
  open({.maxCharacters = 40, .initialText = std::string(30, 'a')});
  const platform::Point at = centre(*pixel().special.backspace);
  touch(TouchPhase::Began, at.x, at.y);
  // The press itself removes the first character, before any repeat.
  EXPECT_EQ(text().size(), 29u);
  frames(18);  // 300 ms after the press
  EXPECT_EQ(text().size(), 28u);
  // Six frames last 100 ms; a 30 ms repeat can fire only on a frame, hence every second one, which
  // takes 28 down to 25.
  frames(6);  // then every 30 ms: one per two frames
  EXPECT_EQ(text().size(), 25u);
  touch(TouchPhase::Moved, at.x, at.y - 40);  // slid off
  const size_t left = text().size();
  // Twenty frames would be enough for about ten more repeats if the slide had not stopped them.
  frames(20);
  EXPECT_EQ(text().size(), left);
}

TEST_F(PixelKeys, PasteAppendsCutToTheLimitAndKeepsTheCursor) {
  auto clipboard = std::make_unique<platform::NullClipboard>();
  // The text is set before the clipboard is moved into the services, after which this pointer is
  // empty.
  clipboard->setText("12345\n678");
  platform::installServices({.clipboard = std::move(clipboard)});
  open({.maxCharacters = 8, .initialText = "ab"});
  pixel().textBox->cursor->position = 1;
  // The line break is dropped and "12345678" goes to the end of "ab", not to the cursor. Of the
  // ten characters the first eight stay, and one key touch reports the result.
  keyboard::current()->paste();
  EXPECT_EQ(text(), "ab123456");
  EXPECT_EQ(pixel().cursorPosition(), 1);
  EXPECT_EQ(take(), (Strings{"key:ab123456"}));
}

TEST_F(PixelKeys, ConfirmTrimsAndClearsTheCacheCancelStores) {
  open({.initialText = "start", .textChacheId = "chat"});
  tap(*pixel().special.enter);
  EXPECT_EQ(take(), (Strings{"enter:start", "remove"}));
  EXPECT_EQ(keyboard::current(), nullptr);
  EXPECT_FALSE(data().hotKeysOff);
  EXPECT_TRUE(data().menus.empty());

  open({.initialText = "start", .textChacheId = "chat"});
  EXPECT_TRUE(data().hotKeysOff);
  EXPECT_EQ(data().menus.size(), 1u);
  // Each key touch reports the whole text, untrimmed, as does the cancel; trimming belongs to
  // confirming.
  tap(*pixel().special.spaceBar);
  tapKey("O");
  touch(TouchPhase::Began, 140, 5);  // the backdrop, above the text panel
  touch(TouchPhase::Ended, 140, 5);
  EXPECT_EQ(take(), (Strings{"key:start ", "key:start O", "cancel:start O", "remove"}));
  EXPECT_EQ(keyboard::cachedText("chat"), "start O");

  // A cached text wins over the initial text. Confirming removes the entry, so the last opening
  // shows "start" again.
  open({.initialText = "start", .textChacheId = "chat"});
  EXPECT_EQ(text(), "start O");
  keyboard::current()->confirm("  start O ");
  EXPECT_EQ(take(), (Strings{"enter:start O", "remove"}));
  EXPECT_EQ(keyboard::cachedText("chat"), std::nullopt);
  open({.initialText = "start", .textChacheId = "chat"});
  EXPECT_EQ(text(), "start");
}

TEST_F(PixelKeys, TheSessionResetClosesWithOnlyOnRemove) {
  open();
  const platform::Handle<platform::Group> group = keyboard::current()->group;
  const platform::Handle<platform::Group> preview = keyboard::current()->previewGroup;
  // A copy is walked because remove() takes entries out of data().menus, which would invalidate
  // its iterators. Going backwards closes the latest menu first.
  const auto menus = data().menus;
  for (auto it = menus.rbegin(); it != menus.rend(); ++it) (*it)->remove();
  EXPECT_EQ(take(), (Strings{"remove"}));
  EXPECT_FALSE(group || preview) << "the keyboard's groups are gone";
  menus.front()->remove();  // a second close does nothing
  EXPECT_EQ(take(), Strings{});
}

TEST_F(PixelKeys, LanguagesAtOpening) {
  struct Case {
    std::string preset;
    bool paste;
    std::string shown;  // the object's language
    std::string run;    // the run's language afterwards
  };
  // A language without a layout falls back to EN-US for the run too. With the paste button the
  // object shows EN-US while the run keeps DE, so the two can differ.
  for (const Case& c : {Case{"PT-BR", false, "EN-US", "EN-US"}, Case{"DE", false, "DE", "DE"},
                        Case{"DE", true, "EN-US", "DE"}, Case{"", false, "EN-US", "EN-US"}}) {
    // The run's language is emptied so that the preset decides, not the case before.
    data().keyboardLanguage.clear();
    data().presetLanguage = c.preset;
    open({.showPasteButton = c.paste});
    EXPECT_EQ(keyboard::current()->keyboardLanguage, c.shown) << c.preset;
    EXPECT_EQ(data().keyboardLanguage, c.run) << c.preset;
    // The German top row has one key more, and the row follows the object's language rather than
    // the run's.
    EXPECT_EQ(rowLabels(0).size(), c.shown == "DE" ? 11u : 10u);
    keyboard::current()->remove();
  }
  // The keyboard's own preference wins over the user's language.
  data().playerData = {{"preferences", {{"user_language", "FR"}, {"keyboard_language", "RU"}}}};
  data().keyboardLanguage.clear();
  open();
  EXPECT_EQ(data().keyboardLanguage, "RU");
  EXPECT_EQ(rowLabels(0).front(), "Й");
}

}  // namespace
