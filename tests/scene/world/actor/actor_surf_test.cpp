// The surf board under an actor and the boost's wake behind it.
#include "scene/world/actor/actor_surf.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "module/sound/music.h"
#include "platform/null/null_audio.h"
#include "scene/world/actor/step_fixture.h"

namespace {

class Surf : public StepCheck {
 protected:
  void SetUp() override {
    StepCheck::SetUp();
    // The connection is made first so that the tests can count what the server receives.
    connect();
    d.playerData["preferences"] = {{"music_on", true}, {"music_volume", 0.5}, {"sound_volume", 0.8}};
    loaded = music::load(audio);
    const Json entry = {
        {"audio_id", 1}, {"audio_name", "bubbleloop"}, {"audio_type", "sound"}, {"sub_category", "world"}};
    d.audioCatalog["1"] = entry;
    d.audioCatalogName["bubbleloop"] = entry;
    // The import comes after both catalogs hold the entry, since it is the catalogs that name the
    // sound.
    music::importMusic();
  }
  void TearDown() override {
    // The loaded module goes before the base fixture, while the audio it was given is still there.
    loaded = {};
    StepCheck::TearDown();
  }

  // The sprites of an actor's sprite group (the player's) whose sheet is that file.
  std::vector<const platform::Sprite*> spritesOf(const std::string& file, const actor* a = nullptr) const {
    // Direct children of the group are searched, not deeper ones, and the sheet is matched by its
    // bare file name, whatever folder it is in.
    std::vector<const platform::Sprite*> found;
    const platform::Group& own = *(a != nullptr ? a : &player())->group();
    for (size_t i = 0; i < own.numChildren(); ++i)
      if (const auto* sprite = dynamic_cast<const platform::Sprite*>(&own.child(i));
          sprite != nullptr && std::filesystem::path(sprite->sheet->path).filename() == file)
        found.push_back(sprite);
    return found;
  }
  bool looping() const { return d.soundChannels.contains("player_bubbleloop"); }

  platform::NullAudio audio{[](const std::string&) -> std::optional<double> { return 500; }};
  music::Loaded loaded;
};

}  // namespace

TEST_F(Surf, EachColourHasItsBoardAndASecondCallLeavesOneBoard) {
  struct Case {
    Json color;
    const char* file;
    long long sent;
  };
  // No colour gives board 1, and a number may also come as text. The unknown colour 7 falls back
  // to board 1, reports 1 to the server and leaves a warning in the console.
  const Case cases[] = {{Json(), "572_ver_1.png", 1},
                        {2, "949_ver_1.png", 2},
                        {3, "950_ver_1.png", 3},
                        {"4", "951_ver_1.png", 4},
                        {7, "572_ver_1.png", 1}};
  size_t calls = 0;
  for (const Case& c : cases) {
    // The cases run on one player without removing the board between them, so each call has to
    // replace the board before it.
    actor_surf::callSurfBoard(player(), c.color);
    ++calls;
    ASSERT_NE(player().surfBoard.get(), nullptr);
    EXPECT_EQ(spritesOf(c.file).size(), 1u) << c.color;
    EXPECT_EQ(&player().group()->child(0), player().surfBoard.get()) << "the board is the bottom child";
    ASSERT_EQ(received("callSurfBoard"), calls);
    EXPECT_EQ(server->received("callSurfBoard").back()["color"], c.sent);
  }
  // Counting over all four files finds a board left behind under another colour, which the check
  // inside the loop would miss.
  size_t boards = 0;
  for (const char* file : {"572_ver_1.png", "949_ver_1.png", "950_ver_1.png", "951_ver_1.png"})
    boards += spritesOf(file).size();
  EXPECT_EQ(boards, 1u);
  EXPECT_TRUE(console.contains("Unknown surf board colour 7"));
  EXPECT_TRUE(player().surfMiniGame);
  EXPECT_TRUE(player().isSwimming);
  EXPECT_EQ(player().width, 48);
}

TEST_F(Surf, ABoostFacingLeftPlaysTheRightWakeStartThenItsLoopWithItsSound) {
  actor_surf::surfBoost(player());
  EXPECT_EQ(player().surfBoostSprite.get(), nullptr) << "no board, no boost";

  actor_surf::callSurfBoard(player());
  player().direction = 2;
  actor_surf::surfBoost(player());
  // The pointer is used up to the removal below, which holds because a second boost keeps the
  // running sprite.
  const platform::Sprite* boost = player().surfBoostSprite.get();
  ASSERT_NE(boost, nullptr);
  EXPECT_EQ(&player().group()->child(1), boost) << "just above the board";
  // The wake takes the direction opposite to the facing: 2 gives 4, and 3 gives 1.
  EXPECT_EQ(boost->sequence(), "4_start");
  EXPECT_TRUE(looping());
  actor_surf::surfBoost(player());
  EXPECT_EQ(spritesOf("surfboard_boost.png").size(), 1u) << "a running boost is kept";

  player().turn(3);
  EXPECT_EQ(boost->sequence(), "4_start") << "the start plays to its end";
  // The wait outlasts the start sequence. The loop is chosen when the start ends, so the turn made
  // in the meantime counts; once looping, a turn changes the sequence at once.
  wait(650);
  EXPECT_EQ(boost->sequence(), "1_loop") << "the loop of the direction faced then";
  EXPECT_TRUE(boost->isPlaying());
  player().turn(2);
  EXPECT_EQ(boost->sequence(), "4_loop");

  // Taking the board away ends the boost and its sound too, so the sprite pointer from above is
  // not used after this.
  actor_surf::removeSurfBoard(player());
  EXPECT_EQ(player().surfBoard.get(), nullptr);
  EXPECT_EQ(player().surfBoostSprite.get(), nullptr);
  EXPECT_FALSE(looping());
  EXPECT_EQ(received("removeSurfBoard"), 1u);
  EXPECT_TRUE(player().surfMiniGame) << "the flags are the callers'";
}

TEST_F(Surf, AnotherPlayerInTheSurfGameArrivesOnItsBoardAndTellsTheServerNothing) {
  // The load comes before the other player is made, since its creation has to put it on the board
  // without any call from the test.
  actor_surf::load();
  actor& other = object("44", 12, 8, {.actorType = "human", .inMiniGame = "surfRounds", .surfBoardColor = 3});
  EXPECT_EQ(spritesOf("950_ver_1.png", &other).size(), 1u);
  EXPECT_TRUE(other.surfMiniGame);
  actor_surf::removeSurfBoard(other);
  EXPECT_EQ(other.surfBoard.get(), nullptr);
  // The board was put on and taken off, yet both counts stay at zero: such messages are for the
  // player's own board.
  EXPECT_EQ(received("callSurfBoard"), 0u);
  EXPECT_EQ(received("removeSurfBoard"), 0u);
}
