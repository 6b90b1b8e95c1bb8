// The surf game's pushes over the real registry and HUD: the lap clock and
// the best time, other players' boards, and the boost of the own player and
// of others with its wake and its sound.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "module/net/client_pushes.h"
#include "module/sound/music.h"
#include "platform/null/null_audio.h"
#include "scene/world/actor/actor_surf.h"
#include "scene/world/actor_factories.h"
#include "scene/world/hud/hud_fixture.h"
#include "scene/world/surf_clock.h"
#include "scene/world/surf_game.h"

namespace {

// Sets the surf pushes in a HUD with sound, another player with id 44 on map 1, and the own player
// already on a board. The boost's loop is followed through d.soundChannels, where the key starts
// with "player" for the own player and with the user id for others, as in "44_bubbleloop".
class SurfPushes : public HudTest {
 protected:
  void SetUp() override {
    HudTest::SetUp();
    d.playerData["preferences"] = {{"music_on", true}, {"sound_volume", 0.8}};
    loaded = music::load(audio);
    const Json entry = {
        {"audio_id", 1}, {"audio_name", "bubbleloop"}, {"audio_type", "sound"}, {"sub_category", "world"}};
    // The same entry is filed under its id and its name, so the sound can be looked up either way.
    d.audioCatalog["1"] = entry;
    d.audioCatalogName["bubbleloop"] = entry;
    music::importMusic();
    actor_factories::callMultiplayerActor({{"userId", 44}, {"x", 12}, {"y", 8}, {"mapId", 1}});
    ASSERT_NE(other(), nullptr);
    // Calling the own board reports to the server once. The test of the other player's board
    // counts on exactly that one report.
    actor_surf::callSurfBoard(player());
  }
  void TearDown() override {
    surf_clock::remove();
    surf_game::removeSurfButtons();
    loaded = {};
    HudTest::TearDown();
  }
  static void push(void (*handler)(Json&), Json message) { handler(message); }
  actor* other() { return actor_registry::of(d.actors.multiplayer["44"].player); }
  bool looping(const std::string& who) const { return d.soundChannels.contains(who + "_bubbleloop"); }
  // The boost button's sprite in the touch pad.
  const platform::Sprite* boostButton() const { return boostIn(*made->gamepad->group); }
  // Searches depth first and returns the first sprite whose sheet file is named surf_sheet, or
  // null if there is none. Objects that are neither such a sprite nor a group end their branch,
  // because the loop condition also checks the cast.
  static const platform::Sprite* boostIn(const platform::DisplayObject& object) {
    if (const auto* sprite = dynamic_cast<const platform::Sprite*>(&object);
        sprite != nullptr && std::filesystem::path(sprite->sheet->path).stem() == "surf_sheet")
      return sprite;
    const auto* group = dynamic_cast<const platform::Group*>(&object);
    for (size_t i = 0; group != nullptr && i < group->numChildren(); ++i)
      if (const platform::Sprite* found = boostIn(group->child(i))) return found;
    return nullptr;
  }
  // The start is fixed at 1000, so a lap lasts current minus 1000. The boost is Json rather than
  // bool so that tests can also send null or a wrong type.
  static Json lap(long long current, Json boost) {
    return {{"startTime", 1000}, {"currentTime", current}, {"inSurfBoost", std::move(boost)}};
  }

  // Declared before loaded, so it is destroyed after it; loaded was made from this audio object.
  platform::NullAudio audio{[](const std::string&) -> std::optional<double> { return 500; }};
  music::Loaded loaded;
};

}  // namespace

TEST(SurfClockText, LapsUnderASecondKeepThreeDigitsOfMilliseconds) {
  struct Case {
    long long ms;
    const char* shown;
  };
  // 75123 is one minute (60000), 15 seconds and 123 milliseconds. Seconds are padded to two digits
  // and milliseconds to three, and an hour is shown as 60 minutes because the text has no hours.
  for (const Case c : {Case{75123, "1 : 15 . 123"}, Case{999, "0 : 00 . 999"}, Case{5, "0 : 00 . 005"},
                       Case{0, "0 : 00 . 000"}, Case{3600000, "60 : 00 . 000"}})
    EXPECT_EQ(surf_clock::clockText(Data::getTimeFromTimestamps(c.ms)), c.shown) << c.ms;
}

TEST_F(SurfPushes, TheLapTimeShowsOnlyWhileTheClockStandsAndItsBoostEndEndsTheOwnWake) {
  push(client_pushes::surfBoost, {{"userId", player().userId}, {"fishCollected", 4}});
  ASSERT_TRUE(player().surfBoostSprite);
  push(client_pushes::surfTime, lap(5000, false));
  EXPECT_TRUE(d.inSurfBoost) << "no clock: not even the boost end";
  EXPECT_TRUE(player().surfBoostSprite);

  surf_clock::create(75123);
  EXPECT_EQ(surf_clock::bestText(), "1 : 15 . 123");
  EXPECT_EQ(surf_clock::lapText(), "0 : 00 . 000");
  // 1005 minus 1000 is a lap of 5 milliseconds. The boost is still on in this message, so the wake
  // stays.
  push(client_pushes::surfTime, lap(1005, true));
  EXPECT_EQ(surf_clock::lapText(), "0 : 00 . 005");
  EXPECT_TRUE(player().surfBoostSprite);
  // A null boost counts as ended, just like false. The lap is 62500 minus 1000, or 61500
  // milliseconds: one minute, one second and 500.
  push(client_pushes::surfTime, lap(62500, Json()));
  EXPECT_EQ(surf_clock::lapText(), "1 : 01 . 500");
  EXPECT_FALSE(d.inSurfBoost);
  EXPECT_FALSE(player().surfBoostSprite);
  EXPECT_FALSE(looping("player"));
  // The boost is already over here, so another lap without one must not tell the server again; the
  // count stays at one.
  push(client_pushes::surfTime, lap(63000, false));
  EXPECT_EQ(received("stopSurfBoost"), 1u);
}

TEST_F(SurfPushes, AnUnreadableLapSaysSoOnceAndChangesNothing) {
  // A null best time shows as a dash instead of a zero time.
  surf_clock::create(Json());
  EXPECT_EQ(surf_clock::bestText(), "-");
  // Two of the bad messages carry false for the boost. Starting from true shows that a message is
  // dropped as a whole and not applied in part.
  d.inSurfBoost = true;
  // In turn: the start is missing, the current time is not a number, and the boost is neither a
  // boolean nor null.
  const Json bad[] = {{{"currentTime", 2000}, {"inSurfBoost", false}},
                      {{"startTime", 1000}, {"currentTime", "soon"}, {"inSurfBoost", false}},
                      lap(2000, "over")};
  for (const Json& message : bad) {
    platform::console::Capture said;
    push(client_pushes::surfTime, message);
    EXPECT_EQ(said.lines().size(), 1u) << message.dump();
  }
  EXPECT_EQ(surf_clock::lapText(), "0 : 00 . 000");
  EXPECT_TRUE(d.inSurfBoost);
}

TEST_F(SurfPushes, ANewRecordShowsItsToastAndTheBestTimeWhileTheClockStands) {
  const size_t before = stage.numChildren();
  push(client_pushes::newSurfRecord, {{"newTime", 61000}});
  EXPECT_GT(stage.numChildren(), before) << "the toast without a clock";
  surf_clock::create(75123);
  // The new time may come as text: "59007" is 59 seconds and 7 milliseconds.
  push(client_pushes::newSurfRecord, {{"newTime", "59007"}});
  EXPECT_EQ(surf_clock::bestText(), "0 : 59 . 007");
  // Without a time the push is logged, and the best time from before stays on the clock.
  push(client_pushes::newSurfRecord, {});
  EXPECT_TRUE(console.contains("newSurfRecord without its new time"));
  EXPECT_EQ(surf_clock::bestText(), "0 : 59 . 007");
}

TEST_F(SurfPushes, AnotherPlayersBoardComesAndGoesWithoutAWordToTheServer) {
  push(client_pushes::callSurfBoard, {{"userId", "44"}, {"color", 3}});
  ASSERT_TRUE(other()->surfBoard);
  EXPECT_TRUE(other()->surfMiniGame);
  // The mini game name and the offset of -6 are set by hand, so that the removal can be seen to
  // clear both.
  other()->inMiniGame = "surfRounds";
  other()->spritePartGroup->x = -6;
  push(client_pushes::surfBoost, {{"userId", 44}, {"fishCollected", 2}});
  EXPECT_TRUE(other()->surfBoostSprite);
  EXPECT_TRUE(looping("44"));
  EXPECT_FALSE(d.inSurfBoost) << "another player's boost";
  // The board is taken away in mid-boost with no stop push before it, so the removal itself has to
  // end the wake and the looping sound.
  push(client_pushes::removeSurfBoard, {{"userId", 44}});
  EXPECT_FALSE(other()->surfBoard);
  EXPECT_FALSE(other()->surfBoostSprite);
  EXPECT_FALSE(looping("44"));
  EXPECT_FALSE(other()->surfMiniGame);
  EXPECT_EQ(other()->inMiniGame, "");
  EXPECT_EQ(other()->spritePartGroup->x, 0);
  EXPECT_EQ(received("callSurfBoard"), 1u) << "only the own board of the set-up";
  EXPECT_EQ(received("removeSurfBoard"), 0u);
}

TEST_F(SurfPushes, PushesForPlayersNotLoadedDoNothingAndOnesWithoutAUserSaySo) {
  // An id that is not loaded is an ordinary case and stays silent, while a message without any id
  // is logged with one line. The capture is made anew for each handler so that the counts do not
  // add up.
  for (auto handler : {client_pushes::callSurfBoard, client_pushes::removeSurfBoard, client_pushes::surfBoost,
                       client_pushes::stopSurfBoost}) {
    platform::console::Capture said;
    push(handler, {{"userId", 99}, {"color", 2}});
    EXPECT_TRUE(said.lines().empty());
    push(handler, {{"color", 2}});
    EXPECT_EQ(said.lines().size(), 1u);
  }
  EXPECT_FALSE(d.inSurfBoost);
}

TEST_F(SurfPushes, TheOwnBoostSetsTheStateAndTheButtonShowsHeldOrReleased) {
  // Starting the surf move is what puts the boost button in the touch pad; the search below needs
  // it there.
  surf_game::surfMove(player(), "start");
  ASSERT_NE(boostButton(), nullptr);
  struct Case {
    bool held;
    int frame;
  };
  for (const Case c : {Case{true, 2}, Case{false, 1}}) {
    // Set again in each round, because the boost push brings it to 0 and the second round has to
    // show that too.
    d.fishCollected = 9;
    // The key goes down before the push, so the boost begins with it held and the button shows
    // frame 2. Without the key it shows frame 1.
    if (c.held) down("space");
    push(client_pushes::surfBoost,
         {{"userId", json::asString(player().userId).value_or("")}, {"fishCollected", 9}});
    EXPECT_EQ(boostButton()->frame(), c.frame);
    EXPECT_TRUE(d.inSurfBoost);
    EXPECT_EQ(d.fishCollected, 0);
    EXPECT_TRUE(player().surfBoostSprite);
    EXPECT_TRUE(looping("player"));
    // Released before the stop push, so the next round starts with the key up.
    if (c.held) up("space");
    push(client_pushes::stopSurfBoost, {{"userId", player().userId}});
    EXPECT_FALSE(player().surfBoostSprite);
    EXPECT_FALSE(looping("player"));
  }
}
