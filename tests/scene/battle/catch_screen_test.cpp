// The catch screen on its own: the caught evo's panel in "catch" mode, the
// nickname checks, CONTINUE with and without a new name, and a screen
// removed under an open keyboard.
#include <gtest/gtest.h>

#include "menu/first_customization/new_player_fixture.h"
#include "menu/mon_detail/stats_view.h"
#include "platform/console.h"
#include "scene/battle/catchScreen.h"

namespace {

// Each test opens the screen for evo 4 and drives it as a player would, by taps on the button
// centres and typed text. An entry passes the name check, then changes the screen's name and the
// text in the detail panel. CONTINUE turns the name into a request, if one is due, and calls the
// finish callback, which is counted in finished. The catalogs have to be filled before the screen
// opens, and the screen has to go before the base fixture is torn down.
class CatchScreen : public NewPlayerTest {
 protected:
  void SetUp() override {
    NewPlayerTest::SetUp();
    data().evoCatalog = world.table("catalogEvo");
    data().attackCatalog = world.table("catalogAttack");
    // Taken from catalog entry "4", the same evo_id that open() hands over, so it is the name
    // expected whenever no nickname applies.
    species = json::getString(data().evoCatalog["4"], "evo_name");
  }
  void TearDown() override {
    // The screen is null in a test that never opened one, and may already be removed by CONTINUE;
    // a repeated remove is allowed.
    if (screen) screen->remove();
    screen.reset();
    NewPlayerTest::TearDown();
  }
  void open() {
    // The nickname is empty, so the panel starts with the species' name. newId comes back as
    // uniqueId in the nickname request.
    const Json caught = {{"evo_id", 4},    {"lvl", 4},      {"hp", 22},
                         {"hp_left", 9},   {"xp", 0},       {"next_lvl", 40},
                         {"nickname", ""}, {"newId", 5001}, {"attack_pool", {1, 4, 5, 6}}};
    screen = catchScreen::init(caught, [this] { ++finished; });
    frames(2);
  }
  std::string shownName() const {
    // The detail menu can hold another view, such as growth. The cast then gives null and the
    // result is an empty string instead of a crash.
    const auto* view = dynamic_cast<const stats_view*>(screen->detailMenu->view.get());
    return view != nullptr && view->monName ? view->monName->text : "";
  }
  void enter(const std::string& text) {
    // Clears the message left by a refused entry, so dialogText() afterwards speaks only of the
    // name typed now.
    textboxManager::remove();
    tapAt(centreOf(*screen->nicknameButton->group));
    typeAndEnter(text);
    frames(1);
  }

  std::shared_ptr<catchScreen> screen;
  std::string species;
  int finished = 0;
};

}  // namespace

TEST_F(CatchScreen, ItShowsTheCaughtEvoInCatchModeOnTheOpenMenus) {
  platform::console::Capture console;
  open();
  EXPECT_EQ(screen->detailMenu->viewMode, "catch");
  EXPECT_EQ(screen->detailMenu->monIndex, 1);
  // open() hands over 40, yet the screen's own record holds 0, so next_lvl is overwritten on the
  // way in.
  EXPECT_EQ(json::getInt(screen->record, "next_lvl", -1), 0);
  EXPECT_EQ(screen->name, species);
  EXPECT_EQ(shownName(), species);
  EXPECT_EQ(screen->nicknameButton->textDisplay->text, "GIVE NICKNAME");
  EXPECT_EQ(screen->continueButton->textDisplay->text, "CONTINUE");
  ASSERT_EQ(data().menus.size(), 1u);
  screen->detailMenu->blockEscape(true);
  EXPECT_TRUE(console.contains("missing - prevent key event"));
}

TEST_F(CatchScreen, ANameNeedsALatinLetterNoBadWordAndNoControlCharacter) {
  struct Case {
    const char* entry;
    bool accepted;
    const char* name;  // the name after it (nullptr: the species' name)
  };
  // The rows run in order on one screen, so a refused entry must leave the name of the row before:
  // "my shit" keeps "Пушокz". One Latin letter is enough, as "12345a" shows. "NICKNAME" and an
  // empty entry are accepted but bring back the species' name.
  const Case cases[] = {
      {"12345", false, "Start"},   {"Пушок", false, "Start"},    {"12345a", true, "12345a"},
      {"Пушокz", true, "Пушокz"},  {"my shit", false, "Пушокz"}, {"Sp\x01ky", false, "Пушокz"},
      {"NICKNAME", true, nullptr}, {"Start", true, "Start"},     {"", true, nullptr},
  };
  open();
  // Set directly, past the panel, so the first refused rows have a name to keep that differs from
  // the species. The panel does not follow this, hence it is compared only after accepted entries.
  screen->name = "Start";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    enter(c.entry);
    const std::string expected = c.name != nullptr ? c.name : species;
    EXPECT_EQ(screen->name, expected);
    EXPECT_EQ(dialogText(), c.accepted ? "" : "This name cannot be used.");
    if (c.accepted) {
      EXPECT_EQ(shownName(), expected);
    }
  }
}

TEST_F(CatchScreen, TheNicknameSurvivesATabSwitch) {
  open();
  enter("Sparky");
  // Leaving the stats view and coming back must bring up the nickname again, not the empty one the
  // record arrived with.
  screen->detailMenu->openView("growth");
  screen->detailMenu->openView("stats");
  EXPECT_EQ(shownName(), "Sparky");
}

TEST_F(CatchScreen, ContinueSendsTheNicknameOnlyWhenItIsNotTheSpeciesNameThenFinishesOnce) {
  struct Case {
    const char* entry;  // nullptr: none typed
    bool sends;
  };
  for (const Case c : {Case{nullptr, false}, Case{"NICKNAME", false}, Case{"Sparky", true}}) {
    SCOPED_TRACE(c.entry != nullptr ? c.entry : "none");
    // Requests pile up over the three rounds, so each round compares against the count from before
    // it opened.
    const size_t before = this->sent("updateEvoNickname").size();
    finished = 0;
    open();
    if (c.entry != nullptr) enter(c.entry);
    tapAt(centreOf(*screen->continueButton->group));
    // The local variable hides the method of the same name, which is why the call needs this->.
    const std::vector<Json> sent = this->sent("updateEvoNickname");
    // An assert rather than an expect, since back() below needs at least one request.
    ASSERT_EQ(sent.size() - before, c.sends ? 1u : 0u);
    if (c.sends) {
      EXPECT_EQ(sent.back()["space"], "user");
      EXPECT_EQ(sent.back()["nickname"], "Sparky");
      EXPECT_EQ(sent.back()["uniqueId"], 5001);
    }
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(data().menus.empty());
    EXPECT_EQ(catchScreen::current(), nullptr);
  }
}

TEST_F(CatchScreen, AnEntryAfterTheScreenWentAndASecondRemoveChangeNothing) {
  open();
  // Leaves the keyboard open with its entry pending. The text typed after the removal must not
  // reach the dead screen: no request, no callback and no message.
  tapAt(centreOf(*screen->nicknameButton->group));
  screen->remove();
  screen->remove();
  typeAndEnter("Sparky");
  frames(2);
  EXPECT_TRUE(sent("updateEvoNickname").empty());
  EXPECT_EQ(finished, 0);
  EXPECT_EQ(dialogText(), "");
}
