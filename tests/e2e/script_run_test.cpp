// A character script end to end: the real client walks onto the trigger
// area of the fixture world, the test game server runs its script step by
// step, the lead answers the question with a key, the character walks, the
// cover goes on and off and the end frees the player; a watcher of the same
// script sends nothing.
#include <gtest/gtest.h>

#include "platform/input.h"
#include "platform/runtime.h"
#include "support/script_world.h"

namespace {

// The player two tiles left of the trigger area, facing it.
support::World besideTheTrigger() {
  support::World world = support::World::standard();
  world.player()["localization"].update({{"x", 18}, {"y", 8}, {"direction", 4}});
  return world;
}

class ScriptRun : public support::ScriptWorld {
 protected:
  ScriptRun() : ScriptWorld(besideTheTrigger()) {}

  void key(platform::KeyPhase phase, const std::string& name) {
    platform::runtime().input().key({.phase = phase, .keyName = name});
    h.step();
  }
  static textboxClass* bubble() { return character(12)->overhead->textbox.get(); }
  static double cover() { return data().mapManager->blackFront->alpha; }
  std::vector<Json> answers() { return h.servers().scripts().answers(); }
};

}  // namespace

TEST_F(ScriptRun, TheTriggerAreasQuestionIsAnsweredByKeyAndTheScriptPlaysToItsEnd) {
  key(platform::KeyPhase::Down, "right");
  ASSERT_TRUE(h.runUntil([] { return player()->x == 20; }, 120));
  key(platform::KeyPhase::Up, "right");
  ASSERT_TRUE(h.runUntil([&] { return !sent("startAction").empty(); }, 60));
  EXPECT_EQ(sent("startAction")[0], (Json{{"action", "startAction"},
                                          {"space", "actor"},
                                          {"actorId", 40},
                                          {"stateId", 2},
                                          {"direction", 4},
                                          {"mapId", 1}}));
  EXPECT_TRUE(player()->stop);
  EXPECT_DOUBLE_EQ(hudAlpha(), 0);

  ASSERT_TRUE(h.runUntil([] { return bubble()->buttons.size() == 2; }, 300)) << "the question's answers";
  EXPECT_EQ(bubble()->text(), "Which way, Tester?");
  key(platform::KeyPhase::Down, "2");
  key(platform::KeyPhase::Up, "2");
  ASSERT_TRUE(h.runUntil([&] { return !answers().empty(); }, 10));
  EXPECT_EQ(answers()[0]["dialogData"], (Json{{"answer", 2}}));
  EXPECT_EQ(bubble()->group->alpha, 0);

  ASSERT_TRUE(h.runUntil([] { return character(12)->x == 15; }, 60)) << "the waiting walk moves it";
  EXPECT_EQ(answers().size(), 1u) << "not answered before it arrives";
  bool covered = false;
  ASSERT_TRUE(h.runUntil(
      [&] {
        covered = covered || cover() == 1;
        return answers().size() == 4;
      },
      120));
  EXPECT_EQ((TilePos{character(12)->x, character(12)->y}), (TilePos{16, 9}));
  EXPECT_EQ(character(12)->direction, 1) << "its finish";
  EXPECT_TRUE(covered);
  EXPECT_DOUBLE_EQ(cover(), 0);
  ASSERT_TRUE(h.runUntil([] { return !player()->stop; }, 10)) << "the end frees the player";
  EXPECT_DOUBLE_EQ(hudAlpha(), 1);
  EXPECT_EQ(sent().size(), 4u) << "each step answered once";
}

TEST_F(ScriptRun, AWatcherOfTheSameScriptSendsNothing) {
  h.servers().scripts().watch(*game().lastPeer(), 40, "44");
  ASSERT_TRUE(h.runUntil([] { return bubble()->group->alpha > 0; }, 60));
  bubble()->hideBox();
  h.runFrames(200);
  EXPECT_EQ(h.servers().scripts().pushed().size(), 4u);
  EXPECT_TRUE(sent().empty());
  EXPECT_EQ(character(12)->x, 16);
  EXPECT_DOUBLE_EQ(cover(), 0);
}
