/*
 * Checks how text fields edit, select, focus and report. The fixture owns one TextInput that makes
 * the fields; edits change a field at once, but their events wait in the input until dispatch()
 * hands them to the onInput handlers. A test therefore acts first, dispatches, and then reads the
 * events the fixture collected. Switching the system input on or off is recorded apart from these
 * events.
 */
#include "platform/text_field.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/console.h"

using namespace platform;

namespace {

class TextFieldTest : public ::testing::Test {
 protected:
  std::vector<bool> activations;
  TextInput input{[this](bool active) { activations.push_back(active); }};
  std::vector<TextFieldEvent> events;

  // A maxLength of 0 sets no limit: the 11 characters of "héllo wörld" go in whole.
  std::unique_ptr<TextField> field(std::string text = "", int maxLength = 0) {
    return input.createField({.text = std::move(text),
                              .maxLength = maxLength,
                              .onInput = [this](const TextFieldEvent& e) { events.push_back(e); }});
  }
  std::vector<std::string> phases() const {
    std::vector<std::string> names;
    for (const auto& e : events) names.emplace_back(phaseName(e.phase));
    return names;
  }
};

}  // namespace

TEST_F(TextFieldTest, TypingBeyondTheMaximumKeepsTheFirstCharactersAndReportsWhatWentIn) {
  auto f = field("abc", 5);
  // Two of five places are free, so "dé" goes in and "fg" is dropped. The é is two bytes, so a
  // limit counted in bytes would fail here.
  f->type("défg");
  EXPECT_EQ(f->text(), "abcdé");
  f->type("x");
  // Text set by the program raises no event, which is why one event is expected below.
  f->setText("0123456789");
  EXPECT_EQ(f->text(), "01234") << "written back cut to the maximum";
  input.dispatch();
  ASSERT_EQ(events.size(), 1u) << "a keystroke that found no room changes nothing";
  EXPECT_EQ(events[0].newCharacters, "dé");
  EXPECT_EQ(events[0].oldText, "abc");
  EXPECT_EQ(events[0].text, "abcdé");
  EXPECT_EQ(events[0].startPosition, 3);
}

TEST_F(TextFieldTest, EditsReplaceTheSelectionAndCountCharactersNotBytes) {
  auto f = field("héllo wörld");
  EXPECT_EQ(f->selection(), (TextSelection{11, 11})) << "the caret starts at the end";
  // The ends are given backwards and come back in order. Positions lie between characters, from 0,
  // so 1 to 4 holds "éll".
  f->setSelection(4, 1);
  EXPECT_EQ(f->selection(), (TextSelection{1, 4}));
  EXPECT_EQ(f->selectedText(), "éll");
  f->type("E");
  EXPECT_EQ(f->text(), "hEo wörld");
  EXPECT_EQ(f->selection(), (TextSelection{2, 2}));
  f->move(TextField::Move::End, false);
  f->move(TextField::Move::Left, false);
  // From the end at 9 the caret goes to 8; the two extending moves then select 6 to 8.
  f->move(TextField::Move::Left, true);
  f->move(TextField::Move::Left, true);
  EXPECT_EQ(f->selectedText(), "rl");
  f->move(TextField::Move::Right, false);
  EXPECT_EQ(f->selection(), (TextSelection{8, 8})) << "an arrow collapses a selection to its end";
  f->erase(TextField::Erase::Backward);
  f->move(TextField::Move::Home, false);
  // Nothing lies before the caret at 0, so this makes no event. The three events are the typed E,
  // the erased l and the erased h.
  f->erase(TextField::Erase::Backward);
  f->erase(TextField::Erase::Forward);
  EXPECT_EQ(f->text(), "Eo wörd");
  input.dispatch();
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].numDeleted, 3);
  EXPECT_EQ(events[1].startPosition, 7);
  EXPECT_EQ(events[2].oldText, "hEo wörd");
}

TEST_F(TextFieldTest, FocusEventsArriveInTheNextDispatchAndTheSystemInputFollowsTheFocus) {
  auto a = field("a");
  auto b = field("b");
  input.setFocus(a.get());
  EXPECT_TRUE(events.empty());
  EXPECT_TRUE(a->hasFocus());
  // The input goes straight from one field to the other, so the system input stays on and no extra
  // false and true are recorded.
  input.setFocus(b.get());
  b->submit();
  input.setFocus(nullptr);
  input.dispatch();
  EXPECT_EQ(phases(), (std::vector<std::string>{"began", "ended", "began", "submitted", "ended"}));
  EXPECT_EQ(events[3].text, "b");
  EXPECT_EQ(activations, (std::vector<bool>{true, false}));
}

TEST_F(TextFieldTest, ADestroyedFieldGetsNothingAndAHandlerMayDestroyItsOwnField) {
  auto gone = field();
  input.setFocus(gone.get());
  gone->type("x");
  // Two events are still queued for this field and must be dropped with it.
  gone.reset();
  EXPECT_EQ(input.focus(), nullptr);
  EXPECT_EQ(activations, (std::vector<bool>{true, false}));

  std::unique_ptr<TextField> self;
  self = input.createField({.onInput = [&](const TextFieldEvent&) { self.reset(); }});
  self->type("a");
  // The second event is queued when the first one's handler destroys the field, so it must not be
  // delivered.
  self->type("b");
  input.dispatch();
  EXPECT_EQ(self, nullptr);
  EXPECT_TRUE(events.empty());
}

TEST_F(TextFieldTest, CompositionIsReportedApartFromTheTextUntilCommitted) {
  auto f = field("a");
  f->compose("k");
  // Composing the same text again changes nothing and adds no event.
  f->compose("k");
  f->type("か");
  f->type("\n\tb");
  input.dispatch();
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].composition, "k");
  EXPECT_EQ(events[0].text, "a");
  EXPECT_EQ(events[1].newCharacters, "か");
  EXPECT_EQ(events[1].composition, "");
  EXPECT_EQ(f->text(), "aかb") << "a single line takes no line breaks or tabs";
}

TEST_F(TextFieldTest, AThrowingHandlerBecomesAConsoleLine) {
  console::Capture console;
  auto f = input.createField({.onInput = [](const TextFieldEvent&) { throw std::runtime_error("bad"); }});
  f->type("a");
  input.dispatch();
  EXPECT_TRUE(console.contains("Runtime error in text field: bad"));
}
