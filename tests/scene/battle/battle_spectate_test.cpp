// The watcher's battle screen and the emotes on their own: the spectator
// counter by language, the emote corners and their timers, when the emote
// group shows, and the sides a watcher finds on joining.
#include "scene/battle/battle_spectate.h"

#include <gtest/gtest.h>

#include "module/gui/screen_fixture.h"
#include "platform/console.h"
#include "platform/shapes.h"
#include "scene/battle/battle.h"
#include "scene/battle/battle_emotes.h"
#include "scene/battle/battle_screen.h"
#include "scene/battle/battle_slots.h"
#include "scene/battle/battle_sway.h"
#include "scene/battle/stats/monBar.h"
#include "scene/battle/vivo/vivo.h"
#include "scene/world/screen_slots.h"
#include "support/world.h"

namespace {

// The tests drive the battle through the screen slots, as the rest of the program would, and read
// the outcome from battle::layers(). The Tester has the id 1001, which takes no side in the duels
// that duelOf makes.
class Spectate : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    support::World world = support::World::standard();
    Data& d = data();
    d.evoCatalog = world.table("catalogEvo");
    d.attackCatalog = world.table("catalogAttack");
    d.playerData["misc"] = {{"user_name", "Tester"}, {"user_id", 1001}};
    d.scaleX = 1;
    // duelOf and spectators reach the battle through the screen slots, and TearDown empties these,
    // so each test has to install the module again.
    battle::install();
  }
  void TearDown() override {
    // The battle closes while its slots are still filled. With the resets first, closing would run
    // against emptied slots.
    battle::close();
    battle_slots::resetSlots();
    screen_slots::resetSlots();
    battle_sway::reset();
    ScreenTest::TearDown();
  }
  // One evo with 25 hit points at most. A party(0) is the fallen evo of a side that has nothing
  // else to send.
  static Json party(double hp) {
    return Json::array({{{"evo_id", 1}, {"lvl", 5}, {"hp", 25}, {"hp_left", hp}}});
  }
  // "Watch1" at position 1 against "Watch2" ("human" or "npc").
  static void duelOf(const std::string& type, bool spectator, double watchedHp = 25, bool init = false) {
    // With init set, the second side gets activeMonIndex 0, which means that it has not picked an
    // evo yet. The first side always stands with its evo 1.
    data().playerData["duel"] = {{"duelType", "human"},
                                 {"init", init},
                                 {"user",
                                  {{{"userId", "9650"},
                                    {"name", "Watch1"},
                                    {"type", "human"},
                                    {"party", party(watchedHp)},
                                    {"activeMonIndex", 1}},
                                   {{"userId", "9651"},
                                    {"name", "Watch2"},
                                    {"type", type},
                                    {"party", party(25)},
                                    {"activeMonIndex", init ? 0 : 1}}}}};
    // Actor ids count from 1 in the user list, so 1 is "Watch1" and 2 is "Watch2".
    data().playerActorId = 1;
    data().opponentActorId = 2;
    if (!spectator) return;
    // This puts the data in the state of a player whose request to watch is on its way. Joining
    // clears the flag again, and a later test checks that.
    data().spectatorSent = true;
    screen_slots::slots().battle.spectatorJoin();
  }
  static void watch(double watchedHp = 25) { duelOf("human", true, watchedHp); }
  // This needs an open battle, since the layers are dereferenced without a check.
  static platform::Group& emotes() { return *battle::layers()->emoteGroup.get(); }
  // The emote images shown, in the order they were drawn.
  std::vector<platform::Image*> shownEmotes() const {
    std::vector<platform::Image*> images;
    for (size_t i = 0; i < emotes().numChildren(); ++i)
      if (auto* image = dynamic_cast<platform::Image*>(&emotes().child(i)))
        if (image->path.find("emojis/") != std::string::npos) images.push_back(image);
    return images;
  }
  static void spectators(int count) {
    // The spectators are an object with one key for each watcher, and its size is the count.
    // Changing the data alone shows nothing; updateSpectators has to be called after it.
    Json list = Json::object();
    for (int i = 1; i <= count; ++i) list[std::to_string(i)] = true;
    data().playerData["duel"]["spectators"] = list;
    screen_slots::battle()->updateSpectators();
  }
};

}  // namespace

TEST_F(Spectate, TheCounterNamesOneOrMoreSpectatorsInTheLanguageAndHidesWithNone) {
  struct Case {
    const char* language;
    int count;
    const char* shown;  // nullptr: hidden
  };
  // EN-GB uses the plural even for one spectator, unlike EN-US. The last row returns to 0 after a
  // shown text, so hiding is tested from both states.
  const Case cases[] = {
      {"EN-US", 0, nullptr},         {"EN-US", 1, "Spectator: 1"},
      {"EN-US", 2, "Spectators: 2"}, {"EN-GB", 1, "Spectators: 1"},
      {"EN-GB", 2, "Spectators: 2"}, {"RU", 1, "Зритель: 1"},
      {"RU", 2, "Зрители: 2"},       {"PL", 1, "Widz: 1"},
      {"PL", 2, "Widzowie: 2"},      {"PL", 0, nullptr},
  };
  watch();
  // One screen serves all the rows, so the language has to be read at each update and not once
  // when the counter is made.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.language) + " " + std::to_string(c.count));
    data().playerData["preferences"]["user_language"] = c.language;
    spectators(c.count);
    const auto& counter = *battle::layers()->spectatorCounter;
    EXPECT_EQ(counter.getGroup()->isVisible, c.shown != nullptr);
    if (c.shown != nullptr) {
      EXPECT_EQ(counter.text, c.shown);
    }
  }
}

TEST_F(Spectate, EmotesGoToTheSendersCornerAndTheWatchersCornerTakesAnyoneElse) {
  struct Case {
    Json userId;
    double x, y;
  };
  watch();
  const Data& d = data();
  // The id may come as a number or as a string: 9650 matches the stored "9650". The id 1001
  // belongs to neither side, so it lands in the watchers' corner.
  const Case cases[] = {{9650, d.displayCenterX - 40, 40},
                        {"9651", d.displayWidth - 98, 56},
                        {"1001", d.displayCenterX + 8, 16}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.userId.dump());
    screen_slots::battle()->spectatorEmote(5, "Watch<b>", c.userId);
    // No frames run between the rows, so the earlier emotes are still up and the newest is the
    // last one.
    const platform::Image* image = shownEmotes().back();
    EXPECT_EQ(image->x, c.x);
    EXPECT_EQ(image->y, c.y);
  }
  // At sixty frames a second 2000 ms are 120 frames, and one more carries the clock past the end.
  frames(121);  // 2000 ms
  EXPECT_TRUE(shownEmotes().empty());
}

TEST_F(Spectate, AFourthEmoteInACornerTakesTheOldestAndTheOthersMoveDownEachTime) {
  watch();
  // The id "77" is on neither side, so all four share the watchers' corner. The six frames between
  // them give each emote its own end time.
  for (int n = 1; n <= 4; ++n) {
    screen_slots::battle()->spectatorEmote(n, "Watcher", "77");
    frames(6);
  }
  const std::vector<platform::Image*> shown = shownEmotes();
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_NE(shown[0]->path.find("/2.png"), std::string::npos) << "the first is gone";
  // A new emote enters at y 16 and pushes the others down by 24. Emote 2 was pushed by 3 and by 4
  // and stands at 64, emote 3 was pushed once and stands at 40.
  EXPECT_EQ(shown[0]->y, 16 + 48);
  EXPECT_EQ(shown[1]->y, 16 + 24);
  EXPECT_EQ(shown[2]->y, 16);
  // Emote 2 is 18 frames old after the loop, so 103 more bring it to 121 and it goes. Emote 3 is
  // then 115 frames old and stays, which leaves two.
  frames(121 - 18);  // the second's 2000 ms
  EXPECT_EQ(shownEmotes().size(), 2u);
}

TEST_F(Spectate, AnEmoteNumberThatNamesNoEmoteIsDroppedWithAConsoleLine) {
  watch();
  platform::console::Capture console;
  // 0 and 25 are whole numbers that name no emote. The others are a string, a fraction and a null.
  // Each must be turned away before a picture is made, with one console line apiece.
  for (const Json& number : {Json(0), Json(25), Json("3"), Json(2.5), Json()})
    screen_slots::battle()->spectatorEmote(number, "Watcher", "77");
  EXPECT_TRUE(shownEmotes().empty());
  EXPECT_EQ(console.count("Emote without a known number"), 5u);
}

TEST_F(Spectate, AnOwnWildDuelShowsTheEmotesOnlyWhileSomeoneWatchesAndADuelBetweenPlayersOnceThePickGoes) {
  // The duel is written out here because duelOf puts strangers on both sides, while this one has
  // the Tester's own id on the first.
  data().playerData["duel"] = {
      {"duelType", "wild"},
      {"user",
       {{{"userId", "1001"}, {"name", "me"}, {"type", "human"}, {"party", party(25)}, {"activeMonIndex", 0}},
        {{"name", "Pyrox"}, {"type", "evo"}, {"party", party(20)}, {"activeMonIndex", 1}}}}};
  data().playerActorId = 1;
  data().opponentActorId = 2;
  battle::startUp();
  EXPECT_FALSE(emotes().isVisible);
  // The same screen stays open, so the group has to follow the count both ways and not just be set
  // when the screen is built.
  spectators(1);
  EXPECT_TRUE(emotes().isVisible);
  spectators(0);
  EXPECT_FALSE(emotes().isVisible);

  duelOf("human", false);
  battle::startUp();
  EXPECT_FALSE(emotes().isVisible);
  // The test makes no pick; it calls the fade that shows and hides the group directly.
  battle_emotes::fadeEmojiBlock("in");
  EXPECT_TRUE(emotes().isVisible);
  battle_emotes::fadeEmojiBlock("out");
  EXPECT_FALSE(emotes().isVisible);
}

TEST_F(Spectate, AWatcherSeesTheFramedDuelWithTheNamesAndNoCommands) {
  bool commandsMade = false;
  // The slot is filled before watch(), since joining builds the screen at once and a later
  // recorder would miss the call.
  battle_slots::slots().commands.create = [&](const DuelView&) { commandsMade = true; };
  watch();
  const Data& d = data();
  EXPECT_TRUE(d.spectator);
  EXPECT_TRUE(d.battleNow);
  EXPECT_FALSE(d.spectatorSent);
  EXPECT_FALSE(commandsMade);
  EXPECT_TRUE(emotes().isVisible);
  const battle_screen::Layers& layers = *battle::layers();
  ASSERT_NE(layers.frame.get(), nullptr);
  EXPECT_EQ(layers.frame->width, d.contentWidth - 60 * d.scaleN);
  EXPECT_EQ(layers.frame->height, d.contentHeight - 10 * d.scaleN);
  EXPECT_EQ(layers.cameraGroup->y, 100);
  ASSERT_EQ(layers.spectatorNames.size(), 2u);
  EXPECT_EQ(layers.spectatorNames[0]->text, "Watch1");
  // The bounds are compared with the middle of the screen, so each name must lie wholly in its own
  // half, whatever its length.
  EXPECT_LT(layers.spectatorNames[0]->getGroup()->contentBounds().xMax, d.contentWidth / 2);
  EXPECT_GT(layers.spectatorNames[1]->getGroup()->contentBounds().xMin, d.contentWidth / 2);
  ASSERT_NE(battle::evoSprite("player"), nullptr);
  EXPECT_TRUE(battle::evoSprite("player")->active);
  EXPECT_TRUE(battle::evoSprite("enemy")->active);
}

TEST_F(Spectate, AFallenWatchedEvoLeavesAHiddenPlaceholderAndAnNpcInItsFirstPickShowsItsBar) {
  // With no hit points left the sprite object is still made, but inactive and with alpha 0. It
  // keeps the number 1, so code that asks for the side's sprite finds one and not null.
  watch(0);
  ASSERT_NE(battle::evoSprite("player"), nullptr);
  EXPECT_FALSE(battle::evoSprite("player")->active);
  EXPECT_EQ(battle::evoSprite("player")->image->alpha, 0);
  EXPECT_EQ(battle::evoSprite("player")->num, 1);
  // The second duel opens a new screen in the same test, so the first is closed here and not left
  // to TearDown.
  battle::close();

  duelOf("npc", true, 25, true);
  ASSERT_NE(battle::evoSprite("enemy"), nullptr);
  EXPECT_FALSE(battle::evoSprite("enemy")->active);
  ASSERT_NE(battle::trainerBar("enemy"), nullptr);
  // The bar fades in, so its alpha is read after about half a second.
  frames(31);
  EXPECT_EQ(battle::trainerBar("enemy")->group->alpha, 1);
}

TEST_F(Spectate, AWatchersCloseFreesThePlayerAfterTheFadeAndASecondFinishDoesNothing) {
  watch();
  battle::finish();
  EXPECT_FALSE(data().battleNow);
  EXPECT_TRUE(data().spectator) << "until the fade ends";
  // The second finish comes while the fade is still running, when battleNow is already false but
  // the watcher is not yet released.
  battle::finish();
  frames(14);
  EXPECT_FALSE(data().spectator);
  EXPECT_EQ(screen_slots::battle(), nullptr);
}
