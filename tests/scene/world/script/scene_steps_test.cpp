// The scene steps on the real client against the test game server: which
// kinds answer with which fields, the cover across map changes, the way
// back to the last map, the follower, the other players and sounds.
#include "scene/world/script/scene_steps.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "module/sound/music.h"
#include "platform/null/null_audio.h"
#include "support/script_world.h"

namespace {

// The tests push scene steps one at a time and judge each by whether the newest answer carries its
// id, and by the state of the cover, map, player and characters afterwards. Steps of one test
// share a world, so a later step works on whatever the earlier ones left behind.
class SceneSteps : public support::ScriptWorld {
 protected:
  // 1 is a fully black screen, 0 an open view.
  static double cover() { return data().mapManager->blackFront->alpha; }
  // A player without a map gives 0 instead of throwing, so a comparison with a map id simply
  // fails.
  static MapId playerMap() { return player()->mapId.value_or(0); }
  // Whether the step pushed last was answered within the frames.
  bool answered(int frames) {
    // All frames run even when the answer comes early. A test that expects no answer depends on
    // the full wait.
    h.runFrames(frames);
    const std::vector<Json> answers = sent();
    // Only the newest answer counts. An older step's late answer has another id and does not pass
    // for this one.
    return !answers.empty() && answers.back()["actionId"] == actionId;
  }
};

}  // namespace

TEST_F(SceneSteps, EachKindAnswersByItsOwnRule) {
  // The rows run in this order in one world, and the checks after the loop read what they left
  // behind, so moving or removing a row can break those checks. Rows with false expect silence: a
  // plain camera move, a character's frame or a "wait" sent as the text "true" instead of the
  // boolean is not answered.
  const struct {
    const char* what;
    Json step;
    bool answers;
  } cases[] = {
      {"cover on", {{"action", "sceneManager"}, {"fade", "in"}}, true},
      {"cover off", {{"action", "sceneManager"}, {"fade", "out"}}, true},
      {"a place on the map",
       {{"action", "sceneManager"}, {"playerX", 11}, {"playerY", 8}, {"playerDir", "up"}},
       false},
      {"camera with wait",
       {{"action", "moveCamOn"}, {"moveCamOnNpc", "12"}, {"moveCamSpeed", 0}, {"wait", true}},
       true},
      {"camera without", {{"action", "moveCamOn"}, {"moveCamOnNpc", "player"}, {"moveCamSpeed", 0}}, false},
      {"the player's frame", {{"action", "startAnimation"}, {"index", "player"}, {"setFrame", 3}}, true},
      {"a character's frame", {{"action", "startAnimation"}, {"index", 12}, {"setFrame", 3}}, false},
      {"wait as text",
       {{"action", "startAnimation"}, {"index", 12}, {"sequenceName", "down"}, {"wait", "true"}},
       false},
      {"the follower's portal",
       {{"action", "showHideActor"},
        {"animation", "portal"},
        {"actorAction", "show"},
        {"npcNumber", "follower"}},
       true},
      {"a fade in",
       {{"action", "showHideActor"},
        {"animation", "fade"},
        {"actorAction", "show"},
        {"npcNumber", 11},
        {"direction", "left"}},
       false},
      {"an unfollow",
       {{"action", "followUnfollowPlayer"}, {"actorAction", "stop"}, {"npcNumber", "follower"}},
       true},
      {"a missing level changer", {{"action", "floorChange"}, {"npcNum", 99}, {"toFloor", 2}}, true},
      {"a hidden flag",
       {{"action", "manageEvent"}, {"theType", "showOrHide"}, {"npcId", 11}, {"hidden", true}},
       true},
      {"another online mode", {{"action", "manageOnline"}, {"turnOff", "nothing"}}, true},
      {"a withdrawal", {{"action", "removeNpc"}, {"removeNpc", 99}}, false},
      {"the music stopped", {{"action", "manageAudio"}, {"theType", "stopMusic"}, {"wait", true}}, false},
      {"a channel stopped", {{"action", "manageAudio"}, {"theType", "stopChannel"}, {"channel", "x"}}, false},
      {"a hidden player", {{"action", "sceneManager"}, {"hidePlayer", true}}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    push(c.step);
    EXPECT_EQ(answered(20), c.answers);
  }
  // Left by the "a place on the map" row, which itself gets no answer.
  EXPECT_EQ((TilePos{player()->x, player()->y}), (TilePos{11, 8}));
  EXPECT_TRUE(player()->hidden);
  // The "left" of the fade-in row is stored as direction 2.
  EXPECT_EQ(character(11)->direction, 2);
  EXPECT_TRUE(character(11)->hidden) << "the flag only";
  // The fade-in row left the character fully visible, and the later row that sets the hidden flag
  // does not touch its alpha.
  EXPECT_DOUBLE_EQ(character(11)->group()->alpha, 1);
  for (const Json& answer : sent()) EXPECT_EQ(answer.size(), 3u) << "no dialogData, no toBranch";
}

TEST_F(SceneSteps, ACoverPutOnAloneStaysThroughMapChangesUntilTheFadeOut) {
  // A fade in without a map change in the same step hands the cover to the script. The two map
  // changes that follow must then leave it at 1 instead of lifting it on arrival.
  push({{"action", "sceneManager"}, {"fade", "in"}});
  ASSERT_TRUE(answered(1));
  EXPECT_DOUBLE_EQ(cover(), 1);
  push({{"action", "sceneManager"}, {"changeMapId", 3}, {"playerX", 5}, {"playerY", 5}});
  // A map change is answered only some time after the push, hence the long limit instead of a
  // fixed number of frames.
  ASSERT_TRUE(h.runUntil([&] { return sent().size() == 2; }, 600));
  EXPECT_EQ(playerMap(), 3);
  EXPECT_DOUBLE_EQ(cover(), 1) << "the script holds the cover";
  // The player went from map 1 to map 3, so "lastMapId" leads back to map 1. The text stands where
  // a number is otherwise sent.
  push({{"action", "sceneManager"},
        {"changeMapId", "lastMapId"},
        {"playerX", 10},
        {"playerY", 8},
        {"playerDir", "right"}});
  ASSERT_TRUE(h.runUntil([&] { return sent().size() == 3; }, 600));
  EXPECT_EQ(playerMap(), 1) << "back to the map before the last change";
  EXPECT_EQ((TilePos{player()->x, player()->y}), (TilePos{10, 8}));
  EXPECT_DOUBLE_EQ(cover(), 1);
  push({{"action", "sceneManager"}, {"fade", "out"}});
  ASSERT_TRUE(answered(1));
  EXPECT_DOUBLE_EQ(cover(), 0);
}

TEST_F(SceneSteps, AFadeWithAMapChangeAnswersOnce) {
  push({{"action", "sceneManager"}, {"fade", "in"}, {"changeMapId", 1}});
  // Waits for the map to be entered, not for the answer, because stopping at the first answer
  // could hide a second one.
  ASSERT_TRUE(h.runUntil([&] { return !sent("uEnterMap").empty() && sent("uEnterMap").size() == 2; }, 600));
  // Time for a second answer, since the fade and the map change could each send one.
  h.runFrames(60);
  EXPECT_EQ(sent().size(), 1u);
}

TEST_F(SceneSteps, ACharacterThatFollowsBecomesTheFollowerOnItsTile) {
  // Without this the follower found below might be one that was there before the step.
  ASSERT_EQ(data().actors.follower, nullptr);
  push({{"action", "followUnfollowPlayer"}, {"actorAction", "follow"}, {"npcNumber", 11}});
  ASSERT_TRUE(answered(3));
  // The character leaves the registry when it becomes the follower, so from here it is reached
  // through actors.follower.
  EXPECT_EQ(character(11), nullptr);
  const actor* follower = actor_registry::of(data().actors.follower);
  ASSERT_NE(follower, nullptr);
  EXPECT_EQ(follower->spriteId, 101);
  const std::vector<Json> spawned = sent("uSpawnFollower");
  ASSERT_EQ(spawned.size(), 1u);
  EXPECT_EQ(spawned[0]["instantShow"], true);
  // The server is told the tile (5, 8), so the follower starts where the character stood and not
  // beside the player.
  EXPECT_EQ((TilePos{static_cast<int>(spawned[0]["x"]), static_cast<int>(spawned[0]["y"])}), (TilePos{5, 8}))
      << "where the character stood";
  ASSERT_TRUE(h.runUntil([&] { return follower->x != 5 || follower->y != 8; }, 120))
      << "it follows the player";
}

TEST_F(SceneSteps, OtherPlayersRemovedInFullDoNotComeBackWithShow) {
  // The empty list below proves something only if there were players to remove.
  ASSERT_FALSE(data().actors.multiplayer.empty());
  push({{"action", "manageOnline"}, {"turnOff", "hideFull"}});
  ASSERT_TRUE(answered(2));
  EXPECT_TRUE(data().actors.multiplayer.empty());
  push({{"action", "manageOnline"}, {"turnOff", "show"}});
  ASSERT_TRUE(answered(2));
  // "hideFull" dropped the entries themselves, so "show" has nothing left to make visible.
  EXPECT_TRUE(data().actors.multiplayer.empty());
  EXPECT_FALSE(player()->isInOwnEvent);
}

TEST_F(SceneSteps, AWaitingSoundThatCannotBeHeardAnswersAtOnce) {
  // At volume 0 nothing is heard, so a step that waits for the sound must not wait for an end.
  data().playerData["preferences"]["sound_volume"] = 0;
  platform::NullAudio audio{[](const std::string&) -> std::optional<double> { return 400; }};
  // Declared after `audio`, so it is destroyed first and does not outlive the device it was loaded
  // with.
  const music::Loaded loaded = music::load(audio);
  push({{"action", "manageAudio"}, {"playSound", "tap"}, {"wait", true}, {"npc", 12}});
  ASSERT_TRUE(answered(1));
  // Neither "wait" nor an end: this step stays unanswered, but the sound's name and distance are
  // stored on the character even while the volume is 0. The loop count is accepted as text.
  push(
      {{"action", "manageAudio"}, {"playSound", "tap"}, {"npc", 12}, {"loops", "-1"}, {"soundDistance", 90}});
  EXPECT_FALSE(answered(2));
  EXPECT_EQ(character(12)->initSound, "tap") << "an endless sound stays with its character";
  EXPECT_EQ(character(12)->initSoundDistance, 90);
}
