// The skill node popup: which button a node offers in each mode, its look
// and sound, the learn with its wait and its late answer, and the unlearn
// under its confirmation.
#include "menu/mon_detail/skill_popup_mon.h"

#include <gtest/gtest.h>

#include "menu/mon_detail/growth_view_fixture.h"
#include "module/gui/class_popup.h"

namespace {

using Kind = SkillButton::Kind;

// Each case names a node by level and boxPosition and an evo by its record, and expects the kind
// of button plus whether a press on it acts. Order matters in the decision: a catch, a trade and a
// preview offer nothing even where the same node and evo would otherwise give Learn or Unlearn.
TEST(SkillButtonOf, TheButtonAndWhetherItActsByLevelLearningFertilityAndMode) {
  const Json attack = {{"type", "attack"}, {"id", 2}, {"boxPosition", 3}};
  const Json sibling = {{"type", "attack"}, {"id", 3}, {"boxPosition", 1}};
  // `growth` holds one entry per level, found at level - 1. For level 7 that is entry 6, whose 3
  // equals the boxPosition of `attack`, so `attack` is the learned node there and `sibling`, at
  // position 1, is not.
  const Json evo = {{"unique_id", 4}, {"lvl", 7}, {"fertility", 2}, {"growth", {2, 2, 3, 3, 2, 2, 3}}};
  Json spent = evo;
  spent["fertility"] = 0;
  // A missing fertility is a different case from 0: with no field the evo can still unlearn, with
  // 0 the button stays but is disabled.
  Json unspent = evo;
  unspent.erase("fertility");
  struct Case {
    const char* name;
    SkillPopupMonOptions options;
    Kind kind;
    bool enabled;
  };
  // Level 8 is tried against two evos. The one at lvl 7 has no eighth growth entry, so the node
  // offers Learn but disabled; the one at lvl 8 has reached the level and gets it enabled. The
  // level 1 row has boxPosition 2, which matches growth entry 0, and still gets no button.
  const std::vector<Case> cases = {
      {"nothing learned at its level", {.level = 8, .boxData = attack, .monData = evo}, Kind::Learn, false},
      {"above the evo's level", {.level = 9, .boxData = attack, .monData = evo}, Kind::Learn, false},
      {"learnable", {.level = 8, .boxData = attack, .monData = {{"lvl", 8}}}, Kind::Learn, true},
      {"the learned node", {.level = 7, .boxData = attack, .monData = evo}, Kind::Unlearn, true},
      {"its sibling", {.level = 7, .boxData = sibling, .monData = evo}, Kind::None, false},
      {"learned at fertility 0", {.level = 7, .boxData = attack, .monData = spent}, Kind::Unlearn, false},
      {"no fertility counts as 5", {.level = 7, .boxData = attack, .monData = unspent}, Kind::Unlearn, true},
      {"level 1 never unlearns",
       {.level = 1, .boxData = {{"boxPosition", 2}}, .monData = evo},
       Kind::None,
       false},
      {"from storage",
       {.viewMode = "storage", .level = 7, .boxData = attack, .monData = evo},
       Kind::Unlearn,
       true},
      {"learns from storage",
       {.viewMode = "storage", .level = 8, .boxData = attack, .monData = {{"lvl", 8}}},
       Kind::Learn,
       true},
      {"a catch", {.viewMode = "catch", .level = 7, .boxData = attack, .monData = evo}, Kind::None, false},
      {"a catch learns nothing",
       {.viewMode = "catch", .level = 8, .boxData = attack, .monData = {{"lvl", 8}}},
       Kind::None,
       false},
      {"a trade", {.level = 7, .boxData = attack, .monData = evo, .trade = true}, Kind::None, false},
      {"a trade learns nothing",
       {.level = 8, .boxData = attack, .monData = {{"lvl", 8}}, .trade = true},
       Kind::None,
       false},
      {"a preview",
       {.level = 7, .boxData = attack, .monData = evo, .calledFromFirstEvoMenu = true},
       Kind::None,
       false},
      {"a preview learns nothing",
       {.level = 8, .boxData = attack, .monData = {{"lvl", 8}}, .calledFromFirstEvoMenu = true},
       Kind::None,
       false},
  };
  for (const Case& c : cases) {
    const SkillButton button = skillButtonOf(c.options);
    EXPECT_EQ(button.kind, c.kind) << c.name;
    // `enabled` has a meaning only where there is a button, so the false in the Kind::None rows is
    // a filler and is not compared.
    if (c.kind != Kind::None) {
      EXPECT_EQ(button.enabled, c.enabled) << c.name;
    }
  }
  EXPECT_EQ(skillButtonLabel(Kind::Learn, "DE"), "LERNEN");
  EXPECT_EQ(skillButtonLabel(Kind::Unlearn, "FR"), "DÉSAPPREND");
  EXPECT_EQ(skillButtonLabel(Kind::Unlearn, "EN-GB"), "UNLEARN");
}

// Fixture that owns the popup under test and records its three callbacks: `done` counts closings,
// while `learned` and `unlearned` keep the replies handed over, so a test can tell "called once"
// from "called twice" or "not at all".
class SkillPopup : public GrowthViewTest {
 protected:
  void TearDown() override {
    // Also runs for a popup the test has already closed, so remove() has to bear a second call. It
    // comes before the base TearDown, while the screen the popup stands on still exists.
    if (popup) popup->remove();
    popup.reset();
    GrowthViewTest::TearDown();
  }
  // Overwrites the three callbacks in `options`, so a case can't pass its own. The reference
  // points into `popup` and holds only until the next show() replaces it.
  skill_popup_mon& show(SkillPopupMonOptions options) {
    options.whenDone = [this] { ++done; };
    options.onLearn = [this](const Json& reply) { learned.push_back(reply); };
    options.onUnlearn = [this](const Json& reply) { unlearned.push_back(reply); };
    popup = skill_popup_mon::init(std::move(options));
    return *popup;
  }
  // Needs a node that offers a button, since `actionButton` is used without a check.
  void press() { tapAt(centreOf(*popup->actionButton->group)); }
  static Json attackNode() { return {{"type", "attack"}, {"id", 2}, {"boxPosition", 3}}; }

  std::shared_ptr<skill_popup_mon> popup;
  int done = 0;
  std::vector<Json> learned;
  std::vector<Json> unlearned;
};

TEST_F(SkillPopup, AnAttackShowsItsNumbersBesideItsButtonAnAbilityTakesTheWidth) {
  // Level 2 is within the evo's lvl 4, so both nodes here are learnable and the buttons differ
  // only through the node's type: 52 wide beside the attack's numbers, 102 wide for the ability,
  // which has no stats box.
  skill_popup_mon& attack = show({.level = 2, .boxData = attackNode(), .monData = {{"lvl", 4}}});
  ASSERT_TRUE(attack.statsBox);
  EXPECT_EQ(attack.statsTexts.at(0)->text, "<span color={0,0,0}>DMG</span>");
  EXPECT_EQ(attack.statsTexts.at(1)->text, "<span color={0,0,0}>50</span>") << "Spark's damage";
  EXPECT_EQ(attack.actionButton->width, 52);
  EXPECT_EQ(attack.actionButton->imageBackPath, "assets/images/gui/button/green_52x16");
  EXPECT_NE(attack.nameText->text.find("Spark"), std::string::npos);
  // Closing reports through whenDone at once, without a frame in between. `attack` is not used
  // after this, as the next show() replaces the popup behind it.
  popup->remove();
  EXPECT_EQ(done, 1);

  skill_popup_mon& ability = show(
      {.level = 2, .boxData = {{"type", "ability"}, {"id", 2}, {"boxPosition", 1}}, .monData = {{"lvl", 4}}});
  EXPECT_FALSE(ability.statsBox);
  EXPECT_EQ(ability.actionButton->width, 102);
  EXPECT_NE(ability.nameText->text.find("Torrent"), std::string::npos);
}

TEST_F(SkillPopup, AGreyButtonSoundsTap3AndSendsNothing) {
  // Level 5 is one above the evo's lvl 4, which gives a Learn button that is shown but disabled.
  // The press is still heard, yet it neither sends a request nor closes the popup.
  show({.level = 5, .boxData = attackNode(), .monData = {{"unique_id", 4}, {"lvl", 4}}});
  EXPECT_TRUE(popup->actionButton->isGrayScale);
  press();
  EXPECT_EQ(std::count(log.begin(), log.end(), "sound:tap3"), 1);
  EXPECT_TRUE(sent("userUpdateEvoGrowth").empty());
  EXPECT_TRUE(popup->isOpen());
}

TEST_F(SkillPopup, AnUnansweredLearnFreesTheScreenAfterTenSecondsAndALateAnswerReachesOnlyTheParty) {
  Json evo = grown(4, 4, 7);
  // The party holds the same record as the popup, so the late answer has an entry to replace once
  // the popup itself is gone.
  data().playerParty = Json::array({evo});
  show({.level = 7, .skillIndex = 2, .boxData = attackNode(), .monData = evo});
  press();
  ASSERT_EQ(sent("userUpdateEvoGrowth").size(), 1u);
  // While the request is open the popup blocks further input, and the running progress animation
  // takes the place of the button's label.
  EXPECT_TRUE(popup->waiting());
  EXPECT_TRUE(popup->inProgress->isPlaying());
  EXPECT_FALSE(popup->actionButton->textDisplay->getGroup()->isVisible);
  // Goes 50 past the limit, so the wait has surely run out and the popup has given the screen
  // back.
  advance(skill_popup_mon::answerWait + 50);
  EXPECT_FALSE(popup->waiting());
  EXPECT_TRUE(console.contains("Skill popup: no answer to userUpdateEvoGrowth after 10 s"));
  // This second press does two jobs: it proves that the button recovered, and it starts a new
  // wait, so the remove() below closes the popup in the middle of a request.
  press();
  EXPECT_EQ(sent("userUpdateEvoGrowth").size(), 2u) << "LEARN works again";

  popup->remove();
  EXPECT_FALSE(popup->waiting()) << "the blocker goes with the popup";
  Json answered = evo;
  // The answer a learn would bring: position 3 stored at entry 6, which is level 7.
  answered["growth"] = {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 3};
  arrive({{"action", "userUpdateEvoGrowth"}, {"evoData", answered}});
  EXPECT_EQ(data().playerParty[0], answered);
  EXPECT_TRUE(learned.empty()) << "nothing of a closed popup is called";
  EXPECT_EQ(done, 1);
}

TEST_F(SkillPopup, ACancelledUnlearnBringsThePopupBackAndAConfirmedOneAnswersOnUnlearn) {
  Json evo = grown(4, 4, 7);
  // Entry 6 is 3, matching the node's boxPosition at level 7, so the popup opens with Unlearn.
  evo["growth"] = {2, 2, 3, 3, 2, 2, 3};
  show({.level = 7, .skillIndex = 2, .boxData = attackNode(), .monData = evo});
  ASSERT_EQ(popup->button.kind, Kind::Unlearn);
  press();
  // The popup only hides behind its confirmation. It stays open, so that a cancel can show it
  // again without building a new one.
  EXPECT_FALSE(popup->group->isVisible);
  // `unlearnPopup` is held under a more general type, so the cast reaches the title and buttons; a
  // null result means another kind of popup was opened.
  auto confirmation = std::dynamic_pointer_cast<class_popup>(popup->unlearnPopup);
  ASSERT_TRUE(confirmation) << "the plain popup stands in for the confirmation";
  EXPECT_EQ(confirmation->title, "UNLEARN SPARK?");
  EXPECT_EQ(confirmation->centerButtonText, " 1 - Confirm");
  // One key event with two popups open: only the confirmation may react. If the hidden one reacted
  // as well, isOpen() below would be false.
  keyUp("escape");
  EXPECT_TRUE(popup->isOpen()) << "the hidden popup is deaf to Escape";
  EXPECT_TRUE(popup->group->isVisible) << "the confirmation closed and the popup is back";
  EXPECT_TRUE(sent("userRemoveSkill").empty());

  press();
  // The first confirmation was closed by Escape, so the pointer has to be fetched again for the
  // one this press opened.
  confirmation = std::dynamic_pointer_cast<class_popup>(popup->unlearnPopup);
  tapAt(centreOf(*confirmation->centerButton->group));
  const std::vector<Json> asked = sent("userRemoveSkill");
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0]["skillLevel"], 7);
  EXPECT_EQ(asked[0]["skillIndex"], 2);
  Json answered = evo;
  // The reply of a successful unlearn: entry 6, level 7, is emptied and fertility is set.
  // onUnlearn gets the whole reply, and the popup closes only once it has arrived.
  answered["growth"][6] = nullptr;
  answered["fertility"] = 2;
  arrive({{"action", "userRemoveSkill"}, {"evoData", answered}});
  ASSERT_EQ(unlearned.size(), 1u);
  EXPECT_EQ(unlearned[0]["evoData"], answered);
  EXPECT_FALSE(popup->isOpen());
  EXPECT_EQ(done, 1);
}

TEST_F(SkillPopup, TheBackdropAndEscapeCloseItOnce) {
  show({.level = 2, .boxData = attackNode(), .monData = {{"lvl", 4}}});
  keyUp("escape");
  EXPECT_FALSE(popup->isOpen());
  show({.level = 2, .boxData = attackNode(), .monData = {{"lvl", 4}}});
  tapAt({1, 1});
  EXPECT_FALSE(popup->isOpen());
  // Two popups were closed, one by key and one by touch, so 2 means exactly one whenDone for each.
  EXPECT_EQ(done, 2);
}

}  // namespace
