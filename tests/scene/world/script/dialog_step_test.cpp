// The dialog step on the real client against the test game server: which
// box takes a line, whether answer buttons show and what the lead sends
// when it closes; languages, "REMOVE" and the watchers' bubble removal.
#include "scene/world/script/dialog_step.h"

#include <gtest/gtest.h>

#include <string>

#include "module/textbox/textboxManager.h"
#include "module/textbox/textbox_slots.h"
#include "support/script_world.h"

namespace {

// Plays dialog steps on a running client and checks which of three boxes takes the line: the
// speaker's bubble, the world box or the box at the bottom. A test pushes a line, runs frames
// until a box shows, closes it as a player would and then reads the answers the server received.
// The choice depends on the speaker, the direction, the answers and on whether this client is the
// lead. The boxes are shared state, so one has to be closed before the next line can be judged.
class DialogStep : public support::ScriptWorld {
 protected:
  static textboxClass* bubble() { return character(12)->overhead->textbox.get(); }
  static bool bubbleShown() { return bubble()->group->alpha > 0; }
  static bool worldShown() { return textbox_slots::worldTextbox()->group->alpha > 0; }
  // The bottom box can be gone altogether, so the pointer is checked first. A box that is still
  // there but done with its text counts as closed.
  static bool bottomShown() { return textboxManager::box() != nullptr && !textboxManager::box()->textDone; }
  static std::string shownBox() {
    if (bubbleShown()) return "bubble";
    if (worldShown()) return "world";
    return bottomShown() ? "bottom" : "";
  }
  // Closes whichever box shows, choosing answer 2 where buttons show.
  static void close() {
    // An empty `DialogAnswer` closes the bubble without a choice, which is the case for watchers
    // and for lines without answers.
    if (bubbleShown()) return bubble()->hideBox(bubble()->buttons.empty() ? DialogAnswer{} : DialogAnswer{2});
    if (worldShown()) return textbox_slots::worldTextbox()->hideBox();
    if (bottomShown()) textboxManager::box()->hideBox();
  }
};

// `index` is kept as Json because speakers arrive as numbers, as digits in a string, as "follower"
// or as an empty string.
Json line(const Json& index, const std::string& direction, bool withAnswers) {
  Json step = {{"action", "dialog"},
               {"index", index},
               {"direction", direction},
               {"dialog", "Hello <username></username>"}};
  if (withAnswers) step["answer"] = {"Yes", "No"};
  return step;
}

}  // namespace

TEST_F(DialogStep, EachSpeakerDirectionAnswersAndViewerHasItsBoxButtonsAndAnswer) {
  // "BOX CLASSIC" sends a line to the bottom box, even for a character on the map. Otherwise
  // character 12 speaks in its bubble. A speaker without one uses the bottom box, or the world box
  // for "TOP CENTER", except that a lead with answers gets the bottom box there too. Buttons
  // appear only in the bubble, and only for the lead. An empty object as `dialogData` means that
  // the lead answered without a choice.
  const struct {
    Json index;
    std::string direction;
    bool answers;
    bool lead;
    std::string box;
    size_t buttons;
    Json dialogData;  // null: nothing sent
  } cases[] = {
      {12, "", true, true, "bubble", 2, {{"answer", 2}}},
      {"12", "", true, false, "bubble", 0, nullptr},
      {12, "", false, true, "bubble", 0, Json::object()},
      {12, "BOX CLASSIC", true, true, "bottom", 0, Json::object()},
      {12, "BOX CLASSIC", false, false, "bottom", 0, nullptr},
      {12, "TOP CENTER", true, true, "bubble", 2, {{"answer", 2}}},
      {12, "TOP CENTER", false, true, "bubble", 0, Json::object()},
      {99, "", true, true, "bottom", 0, Json::object()},
      {99, "TOP CENTER", true, true, "bottom", 0, Json::object()},
      {99, "TOP CENTER", false, true, "world", 0, Json::object()},
      {99, "TOP CENTER", true, false, "world", 0, nullptr},
      {"follower", "", false, true, "bottom", 0, Json::object()},
      {"follower", "TOP CENTER", false, false, "world", 0, nullptr},
      {0, "", false, true, "bottom", 0, Json::object()},
      {"0", "", true, true, "bottom", 0, Json::object()},
      {"0", "BOX CLASSIC", false, true, "bottom", 0, Json::object()},
      {0, "TOP CENTER", false, true, "world", 0, Json::object()},
      {"", "", false, false, "bottom", 0, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(json::dump(c.index) + " \"" + c.direction + "\" answers " + std::to_string(c.answers) +
                 " lead " + std::to_string(c.lead));
    // Answers pile up over the cases, so each case counts from here.
    const size_t before = sent().size();
    push(line(c.index, c.direction, c.answers), c.lead ? ownId : "44");
    ASSERT_TRUE(h.runUntil([] { return !shownBox().empty(); }, 30));
    EXPECT_EQ(shownBox(), c.box);
    h.runFrames(120);  // the whole line is written and the buttons are up
    EXPECT_EQ(bubble()->buttons.size(), c.buttons);
    close();
    h.runFrames(2);
    const std::vector<Json> answers = sent();
    // The lead sends exactly one answer for a line and a watcher sends none.
    ASSERT_EQ(answers.size(), before + (c.dialogData.is_null() ? 0 : 1));
    if (!c.dialogData.is_null()) {
      EXPECT_EQ(answers.back()["dialogData"], c.dialogData);
    }
    EXPECT_TRUE(shownBox().empty());
  }
}

TEST_F(DialogStep, AGlobalDialogAnswerNamesTheSpeakerAlsoWithoutAChoice) {
  // For a global dialog the answer carries the speaker and a request to remove the bubble, even
  // when no choice was made.
  push(line(12, "", false), ownId, {{"globalDialog", true}});
  ASSERT_TRUE(h.runUntil([] { return bubbleShown(); }, 30));
  bubble()->hideBox();
  h.runFrames(2);
  ASSERT_EQ(sent().size(), 1u);
  EXPECT_EQ(sent()[0]["dialogData"], (Json{{"textBoxRemove", true}, {"actorId", 12}}));
}

TEST_F(DialogStep, ALanguageRecordShowsThePlayersLanguageWithItsPlaceholdersFilled) {
  data().playerData["preferences"]["user_language"] = "DE";
  Json step = line(12, "", false);
  // The step brings one text per language, and the player's preference "DE" picks the second
  // before the name is filled in.
  step["dialog"] = {{"EN-US", "Hello <username></username>"}, {"DE", "Hallo <username></username>"}};
  push(step);
  ASSERT_TRUE(h.runUntil([] { return bubbleShown(); }, 30));
  EXPECT_EQ(bubble()->text(), "Hallo Tester");
}

TEST_F(DialogStep, RemoveHidesTheBubbleSilentlyAndAnswersUnlessItPages) {
  push(line(12, "", false));
  ASSERT_TRUE(h.runUntil([] { return bubbleShown(); }, 30));
  // The removal is a step of its own and gets the one answer. The line it hides does not send
  // anything when it goes.
  push({{"action", "dialog"}, {"index", 12}, {"direction", "REMOVE"}});
  h.runFrames(3);
  EXPECT_FALSE(bubbleShown());
  ASSERT_EQ(sent().size(), 1u) << "the hidden line does not answer";
  EXPECT_FALSE(sent()[0].contains("dialogData"));
  EXPECT_EQ(sent()[0]["actionId"], actionId);

  // With `initPager` the removal is silent, so of these two pushes only the second adds an answer.
  push({{"action", "dialog"}, {"index", 12}, {"direction", "REMOVE"}, {"initPager", true}});
  push({{"action", "dialog"}, {"index", 99}, {"direction", "REMOVE"}});
  h.runFrames(3);
  ASSERT_EQ(sent().size(), 2u) << "a missing character only answers";
  EXPECT_EQ(sent()[1]["actionId"], actionId);
}

TEST_F(DialogStep, FixBoxRemoveTakesTheBottomBoxAwayAndAnswersAtOnce) {
  push(line(0, "", false));
  ASSERT_TRUE(h.runUntil([] { return bottomShown(); }, 30));
  // The box itself is destroyed, so its line can no longer answer and only this step does.
  push({{"action", "dialog"}, {"index", 0}, {"fixBox", "REMOVE"}});
  h.runFrames(2);
  EXPECT_EQ(textboxManager::box(), nullptr);
  ASSERT_EQ(sent().size(), 1u) << "the removed line's own answer is dropped with it";
  EXPECT_EQ(sent()[0]["actionId"], actionId);
}

TEST_F(DialogStep, AStepForAMapWithoutRegistryShowsNothingAndSendsNothing) {
  // Map 7 has no actor registry on this client, so the step is dropped without an answer, even for
  // the lead.
  push(line(12, "", true), ownId, {{"mapId", 7}});
  h.runFrames(30);
  EXPECT_TRUE(shownBox().empty());
  EXPECT_TRUE(sent().empty());
}

TEST_F(DialogStep, TheWatchersRemovalLeavesAHalfFadedBubbleAlone) {
  push(line(12, "", false), "44");
  ASSERT_TRUE(h.runUntil([] { return bubbleShown(); }, 30));
  h.runFrames(30);
  // Stands for a bubble in the middle of fading. The removal touches only a bubble at full alpha,
  // so this one keeps its value.
  bubble()->group->alpha = 0.5;
  pushRaw({{"action", "textBoxRemove"}, {"actorId", "12"}, {"mapId", "1"}});
  h.runFrames(2);
  EXPECT_DOUBLE_EQ(bubble()->group->alpha, 0.5);
  bubble()->group->alpha = 1;
  pushRaw({{"action", "textBoxRemove"}, {"actorId", "12"}, {"mapId", "1"}});
  // A character that is not on the map is passed over without effect.
  pushRaw({{"action", "textBoxRemove"}, {"actorId", "99"}, {"mapId", "1"}});
  h.runFrames(2);
  EXPECT_DOUBLE_EQ(bubble()->group->alpha, 0);
  EXPECT_TRUE(sent().empty());
}
