// The skill unlearn popup: its texts with the skill's name, and each way of
// closing it with and without preventRemove, onRemove called once each time.
#include "menu/mon_detail/skill_unlearn_popup.h"

#include <gtest/gtest.h>

#include "module/gui/screen_fixture.h"

namespace {

// Fixture whose callbacks write to the same `log` as the sounds, so the order of "confirmed" and
// "removed" can be checked.
class UnlearnPopup : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    data().playerData = {{"preferences", {{"user_language", "EN-US"}}}};
  }
  std::shared_ptr<skill_unlearn_popup> open(bool preventRemove, std::string name = "Spark") {
    return skill_unlearn_popup::create({.abilityName = std::move(name),
                                        .centerButtonFunction = note("confirmed"),
                                        .onRemove = note("removed"),
                                        .preventRemove = preventRemove});
  }
  // Drops the entries that start with "sound:", leaving only the callbacks in the order they ran;
  // rfind with position 0 matches at the start alone.
  std::vector<std::string> calls() const {
    std::vector<std::string> seen;
    for (const std::string& entry : log)
      if (entry.rfind("sound:", 0) != 0) seen.push_back(entry);
    return seen;
  }
};

TEST_F(UnlearnPopup, TheTitleUpperCasesTheNameAndTheMessageKeepsIt) {
  // The accented first letter shows that upper-casing works on whole characters and not on single
  // bytes, as é takes two bytes in UTF-8.
  const auto popup = open(false, "élan");
  EXPECT_EQ(popup->titleText->text, "UNLEARN ÉLAN?");
  EXPECT_NE(popup->messageText->text.find(
                "Are you sure you want your Duv to unlearn élan? It will cost one fertility point."),
            std::string::npos);
  EXPECT_EQ(popup->confirmButton->textDisplay->text, " 1 - Confirm");
  EXPECT_DOUBLE_EQ(popup->touchBlocker->image->alpha, 0.8);
  EXPECT_EQ(data().menus.size(), 1u);
}

TEST_F(UnlearnPopup, EveryLanguageNamesTheSkillAndConfirms) {
  for (const char* language :
       {"EN-US", "DE", "ES", "FR", "IT", "NL", "PT-PT", "PT-BR", "RU", "SV", "PL", "TR"}) {
    const SkillUnlearnTexts words = skillUnlearnTexts(language, "Spark");
    EXPECT_NE(words.title.find("SPARK"), std::string::npos) << language;
    EXPECT_NE(words.message.find("Spark"), std::string::npos) << language;
    EXPECT_FALSE(words.confirm.empty()) << language;
  }
  // EN-GB is not in the list above, so this checks that it gets the English words as well.
  EXPECT_EQ(skillUnlearnTexts("EN-GB", "x").confirm, "Confirm");
}

// Confirm, Escape and the backdrop, each with and without preventRemove.
TEST_F(UnlearnPopup, EachWayOfClosingRunsOnRemoveOnce) {
  struct Case {
    const char* way;
    bool preventRemove;
    std::vector<std::string> calls;
    bool stays;
  };
  // preventRemove does not hold off every close. Confirm still runs its function but leaves the
  // popup open, Escape does nothing, and the backdrop closes it all the same.
  const std::vector<Case> cases = {
      {"confirm", false, {"confirmed", "removed"}, false},
      {"confirm", true, {"confirmed"}, true},
      {"escape", false, {"removed"}, false},
      {"escape", true, {}, true},
      {"backdrop", false, {"removed"}, false},
      {"backdrop", true, {"removed"}, false},
  };
  for (const Case& c : cases) {
    // The log is shared by the six cases, so it is emptied before each one; otherwise the counts
    // below would add up.
    log.clear();
    const auto popup = open(c.preventRemove);
    const std::string way = c.way;
    if (way == "confirm") tapOn(*popup->confirmButton->group);
    if (way == "escape") key(platform::KeyPhase::Up, "escape");
    if (way == "backdrop") tap(4, 4);
    EXPECT_EQ(calls(), c.calls) << way << " " << c.preventRemove;
    EXPECT_EQ(popup->isOpen(), c.stays) << way << " " << c.preventRemove;
    // Closes the popup where preventRemove kept it open, then calls remove() once more. Over the
    // way of closing and both calls, "removed" must stand in the log exactly once.
    popup->remove();
    popup->remove();
    EXPECT_EQ(std::count(log.begin(), log.end(), "removed"), 1) << way << " " << c.preventRemove;
    EXPECT_TRUE(data().menus.empty());
  }
}

TEST_F(UnlearnPopup, ConfirmSoundsTap3) {
  const auto popup = open(false);
  tapOn(*popup->confirmButton->group);
  // Looks in `log` itself, because calls() leaves the sounds out.
  EXPECT_NE(std::find(log.begin(), log.end(), "sound:tap3"), log.end());
}

}  // namespace
