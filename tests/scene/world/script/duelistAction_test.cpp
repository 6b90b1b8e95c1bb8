// The duelist runner on the real client against the test game server:
// every client answers, dialog letters, the timer, the conditions of
// "ifManager" and the two other pushes.
#include "scene/world/script/duelistAction.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "module/textbox/textbox_slots.h"
#include "platform/runtime.h"
#include "support/script_world.h"

namespace {

// Runs duelist steps on a live client and checks the answers, their timing and the conditions that
// choose a branch. Character 12 is moved out of the actor registry and into the duelist registry,
// which the runner uses to find the speaker. A pushed step stops the player on arrival and is
// answered without any lead being named. The tests therefore clear the stop flag and mark the old
// answers as seen before they time the next step. The condition tests need no client and set the
// shared data directly.
constexpr long long duelistId = 12;

class DuelistRunner : public support::ScriptWorld {
 protected:
  void SetUp() override {
    support::ScriptWorld::SetUp();
    duelistAction::install();
    // Character 12 of map 1 plays the duelist.
    duelistAction::duelists()["1"][duelistId] = std::move(data().actors.characters[1][duelistId]);
    data().actors.characters[1].erase(duelistId);
  }
  void TearDown() override {
    // The duelists own the moved actor, so they are cleared before the base class takes the world
    // down.
    duelistAction::duelists().clear();
    support::ScriptWorld::TearDown();
  }
  // Indexing adds an empty entry for a missing id, so this relies on the entry made in `SetUp`.
  static actor* duelist() { return dynamic_cast<actor*>(duelistAction::duelists()["1"][duelistId].get()); }
  static textboxClass* bubble() { return duelist()->overhead->textbox.get(); }
  static bool bubbleShown() { return bubble()->group->alpha > 0; }
  // The list ends with a timer that should not run. If it did, a second answer would turn up in
  // the comparisons.
  void pushStep(const Json& step, long long id = duelistId) {
    pushRaw({{"action", "duelistAction"},
             {"mapId", 1},
             {"duelistId", id},
             {"actionList", Json::array({step, {{"action", "timer"}}})}});
  }
  // The first answer: the ms between the step's arrival (the player stops)
  // and the frame the server has it.
  double answerDelay() {
    EXPECT_TRUE(h.runUntil([] { return player()->stop; }, 60));
    const double start = platform::runtime().clock().now();
    EXPECT_TRUE(h.runUntil([&] { return !answers().empty(); }, 60));
    return platform::runtime().clock().now() - start;
  }
  // The answers since the last `forget`.
  std::vector<Json> answers() {
    std::vector<Json> all = sent("duelistAction");
    // The minimum keeps the start of the range within the list if it is ever shorter than `seen`.
    return {all.begin() + static_cast<std::ptrdiff_t>(std::min(seen, all.size())), all.end()};
  }
  void forget() { seen = sent("duelistAction").size(); }
  // The expected message has neither a lead nor an action id, and `extra` adds or replaces fields.
  static Json answer(const Json& extra = Json::object()) {
    Json message = {
        {"action", "duelistAction"}, {"space", "duelist"}, {"mapId", 1}, {"duelistId", duelistId}};
    message.update(extra);
    return message;
  }
  size_t seen = 0;
};

const Json question = {
    {"action", "dialog"},
    {"dialog", {{"EN-US", "Ready, <username>?\r\nGo to <map/1>"}}},
    {"answer", Json::array({{{"answer", {{"EN-US", "Yes"}}}}, {{"answer", {{"EN-US", "No"}}}}})}};

}  // namespace

TEST_F(DuelistRunner, AnyClientAnswersTheChosenLetterOrNothingWithoutAnswers) {
  struct Case {
    Json step;
    DialogAnswer chosen;
    Json sentAnswer;
  };
  Json plain = question;
  plain.erase("answer");
  // Choices count from 1 and are sent as letters, so 1 becomes "a" and 2 becomes "b". Closing the
  // two-answer question without a choice is sent as "b". A line without answers sends no
  // `dialogData` at all.
  const std::vector<Case> cases = {
      {question, DialogAnswer{1}, answer({{"dialogData", {{"answer", "a"}}}})},
      {question, DialogAnswer{2}, answer({{"dialogData", {{"answer", "b"}}}})},
      {question, DialogAnswer{}, answer({{"dialogData", {{"answer", "b"}}}})},
      {plain, DialogAnswer{}, answer()},
  };
  for (const Case& c : cases) {
    forget();
    pushStep(c.step);
    ASSERT_TRUE(h.runUntil([] { return bubbleShown(); }, 30));
    h.runFrames(120);
    EXPECT_EQ(bubble()->buttons.size(), c.step.contains("answer") ? 2u : 0u);
    bubble()->hideBox(c.chosen);
    h.runFrames(2);
    EXPECT_EQ(answers(), std::vector<Json>{c.sentAnswer}) << c.step.dump();
    // The old bubble must be gone first, or the next case would take it for its own.
    h.runUntil([] { return !bubbleShown(); }, 60);
  }
}

TEST_F(DuelistRunner, TheDuelistsLineFillsItsOwnPlaceholdersAndAnUnknownDuelistSpeaksInTheWorldBox) {
  data().mapList["1"]["display_name"] = "Harbour";
  pushStep(question);
  ASSERT_TRUE(h.runUntil([] { return bubbleShown(); }, 30));
  h.runFrames(120);
  // The line break of the text arrives as the two characters "/n", and the map placeholder becomes
  // the display name set above.
  EXPECT_EQ(bubble()->text(), "Ready, Tester?/nGo to Harbour");
  bubble()->hideBox(DialogAnswer{1});
  forget();
  // No duelist 99 is registered, so there is no bubble to speak in. The answer still carries the
  // id 99 from the step.
  pushStep(question, 99);
  textboxClass* world = textbox_slots::worldTextbox();
  ASSERT_TRUE(h.runUntil([&] { return world->group->alpha > 0; }, 30));
  world->hideBox(DialogAnswer{1});
  h.runFrames(2);
  ASSERT_EQ(answers().size(), 1u);
  EXPECT_EQ(answers()[0]["duelistId"], 99);
  EXPECT_EQ(answers()[0]["dialogData"], (Json{{"answer", "a"}}));
}

TEST_F(DuelistRunner, TheTimerWaitsTenMillisecondsATickAndOtherKindsAMillisecond) {
  // A timer of 5 waits 5 x 10 = 50 ms. An empty or absent value counts as 0, and an unknown kind
  // waits 1 ms.
  const std::vector<std::pair<Json, double>> cases = {
      {{{"action", "timer"}, {"timer", 5}}, 50},
      {{{"action", "timer"}, {"timer", ""}}, 0},
      {{{"action", "timer"}}, 0},
      {{{"action", "teleportEveryone"}}, 1},
  };
  for (const auto& [step, ms] : cases) {
    forget();
    player()->stop = false;
    pushStep(step);
    const double delay = answerDelay();
    EXPECT_GE(delay, ms) << step.dump();
    // Time is seen only frame by frame, so up to two frames are allowed on top of the wait.
    EXPECT_LT(delay, ms + 2 * platform::Clock::frameMs) << step.dump();
    EXPECT_EQ(answers(), std::vector<Json>{answer()});
  }
}

TEST(DuelistConditions, ATimeWindowIncludesBothEndsAndRunsOverMidnightWhenFromIsNotBeforeTo) {
  struct Case {
    int fromHour, fromMinute, toHour, toMinute, hour, minute;
    bool holds;
  };
  // From 22:00 to 6:00 the window runs over midnight, so 23:00 and 5:00 hold and 12:00 does not.
  // The end minute belongs to it: 6:00 holds and 6:01 does not. With both ends at 12:00 the window
  // covers the whole day, and 3:00 holds.
  const std::vector<Case> cases = {
      {22, 0, 6, 0, 23, 0, true}, {22, 0, 6, 0, 5, 0, true},  {22, 0, 6, 0, 12, 0, false},
      {22, 0, 6, 0, 6, 0, true},  {22, 0, 6, 0, 6, 1, false}, {9, 0, 9, 5, 9, 5, true},
      {9, 0, 9, 5, 9, 6, false},  {9, 0, 9, 5, 8, 59, false}, {12, 0, 12, 0, 3, 0, true},
  };
  for (const Case& c : cases) {
    data().currentTime = {{"h", c.hour}, {"minutes", c.minute}};
    const Json step = {{"ifType", "Time"},
                       {"fromHour", c.fromHour},
                       {"fromMinute", c.fromMinute},
                       {"toHour", c.toHour},
                       {"toMinute", c.toMinute}};
    EXPECT_EQ(duelistAction::conditionHolds(step), c.holds) << c.hour << ":" << c.minute;
  }
  // This test has no fixture to reset the shared data, so it clears the time itself.
  data().currentTime = Json::object();
}

TEST(DuelistConditions, PartyItemAndTheConditionsThatNeverHold) {
  // Slots count from 1: slot 1 holds 4, slot 2 holds 0, slots 3 and 5 are empty and slot 4 holds
  // 8. An `evo_id` of 0 counts as no party member.
  data().playerParty = Json::array(
      {{{"evo_id", 4}}, {{"evo_id", 0}}, Json::object(), {{"evo_id", 8}}, Json::object(), {{"evo_id", 9}}});
  data().userInventory = {{"5", {{"quantity", 1}}}, {"6", {{"quantity", 1}, {"RemainingUses", 2}}}};
  // `partyIndex` may be a number or digits in a string, while `monId` searches the slots. For
  // items, quantity 0 asks that the player has none, so it holds for item 7 and fails for item 5.
  // Item 6 is measured by its 2 remaining uses, so 2 is enough and 3 is not, although its quantity
  // is 1.
  const std::vector<std::pair<Json, bool>> cases = {
      {{{"ifType", "Party"}, {"partyIndex", 1}}, true},
      {{{"ifType", "Party"}, {"partyIndex", "4"}}, true},
      {{{"ifType", "Party"}, {"partyIndex", 2}}, false},
      {{{"ifType", "Party"}, {"partyIndex", 3}}, false},
      {{{"ifType", "Party"}, {"partyIndex", 7}}, false},
      {{{"ifType", "Party"}, {"monId", 8}}, true},
      {{{"ifType", "Party"}, {"monId", 9}}, false},  // slot 6 is outside the party's five
      {{{"ifType", "Party"}, {"monId", 3}}, false},
      {{{"ifType", "Item"}, {"item", 5}, {"quantity", 1}}, true},
      {{{"ifType", "Item"}, {"item", 7}, {"quantity", 1}}, false},
      {{{"ifType", "Item"}, {"item", 7}, {"quantity", 0}}, true},
      {{{"ifType", "Item"}, {"item", 5}, {"quantity", 0}}, false},
      {{{"ifType", "Item"}, {"item", 6}, {"quantity", 2}}, true},
      {{{"ifType", "Item"}, {"item", 6}, {"quantity", 3}}, false},
      {{{"ifType", "Duv"}}, false},
      {{{"ifType", "Variable"}, {"variableName", "x"}, {"value", ""}}, false},
      {{{"ifType", "Date"}, {"variableName", "x"}, {"daysAgo", 0}, {"dateType", "Always"}}, false},
  };
  for (const auto& [step, holds] : cases)
    EXPECT_EQ(duelistAction::conditionHolds(step), holds) << step.dump();
  data().playerParty = Json::array();
  data().userInventory = Json::object();
}

TEST_F(DuelistRunner, IfManagerAnswersTheBranchOnlyWhenItsConditionHolds) {
  data().playerParty = Json::array({{{"evo_id", 4}}});
  // Slot 1 is filled, so the answer names branch 3. Slot 2 does not exist, and the answer then has
  // no `toBranch` field, which leaves the choice to the server.
  for (const auto& [index, branch] : std::vector<std::pair<int, Json>>{{1, 3}, {2, nullptr}}) {
    forget();
    player()->stop = false;
    pushStep({{"action", "ifManager"}, {"ifType", "Party"}, {"partyIndex", index}, {"toBranch", 3}});
    EXPECT_LT(answerDelay(), 2 * platform::Clock::frameMs);
    EXPECT_EQ(answers(), std::vector<Json>{branch.is_null() ? answer() : answer({{"toBranch", 3}})});
  }
}

TEST_F(DuelistRunner, TheBubbleRemovalTakesOnlyAFullyShownBubbleAndTheEndStoresRechargesAndFreesThePlayer) {
  // A bubble at alpha 1 is taken away, while one at 0.5 is left as it is.
  for (const auto& [alpha, after] : std::vector<std::pair<double, double>>{{1, 0}, {0.5, 0.5}}) {
    bubble()->group->alpha = alpha;
    pushRaw({{"action", "duelistTextBoxRemove"}, {"result", {{"duelistId", duelistId}, {"mapId", 1}}}});
    h.runFrames(3);
    EXPECT_DOUBLE_EQ(bubble()->group->alpha, after);
  }
  // The timer has no wait of its own. It is pushed to hold the player and hide the HUD, so that
  // the end message has something to undo.
  pushStep({{"action", "timer"}});
  ASSERT_TRUE(h.runUntil([] { return player()->stop; }, 60));
  EXPECT_DOUBLE_EQ(hudAlpha(), 0);
  pushRaw({{"action", "duelistActionEnd"}, {"result", {{"recharges", 4}}}});
  ASSERT_TRUE(h.runUntil([] { return !player()->stop; }, 60));
  EXPECT_EQ(data().playerData["misc"]["recharges"], 4);
  // The player is free again but stands still until the next movement begins.
  EXPECT_EQ(data().movement, Data::movementStop);
  // The HUD comes back over several frames, so its alpha is waited for and not read at once.
  EXPECT_TRUE(h.runUntil([] { return hudAlpha() == 1; }, 120));
}
