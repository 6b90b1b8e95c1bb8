// The script runner on the real client against the test game server: who
// answers, what the first step of a list does, unknown kinds, the start
// with and without stopping the player, the end of a script and the four
// pushes on a new link.
#include "scene/world/script/actorAction.h"

#include <gtest/gtest.h>

#include "data/data.h"
#include "module/net/client.h"
#include "scene/world/actor/actor.h"
#include "scene/world/actor/actor_registry.h"
#include "support/script_world.h"

namespace {

// Drives script steps from the test server to a running client and checks what the client shows,
// how it holds the player and what it sends back. `push` delivers a script step and `pushRaw` any
// other message, then frames are run until the effect appears, and `sent` lists the messages that
// reached the server. A step carries the id of its lead: the lead answers it, while other clients
// only play it. The helpers read bubbles and the held state straight from the live actors and
// shared data, so they need the characters to be on the map.
class Runner : public support::ScriptWorld {
 protected:
  static textboxClass* bubbleOf(long long id) { return character(id)->overhead->textbox.get(); }
  static double bubbleAlpha(long long id) { return bubbleOf(id)->group->alpha; }
  // A held player has both marks set. Some tests check `stop` alone, since that flag decides
  // whether the player is free.
  static bool held() { return player()->stop && data().movement == Data::movementStop; }
  void holdPlayer() {
    actorAction::stopPlayer();
    // A failed ASSERT leaves only this helper, and the calling test still goes on.
    ASSERT_TRUE(held());
    ASSERT_DOUBLE_EQ(hudAlpha(), 0);
  }
};

const Json question = {
    {"action", "dialog"}, {"index", 12}, {"dialog", "Left or right?"}, {"answer", {"L", "R"}}};

}  // namespace

TEST_F(Runner, AWatcherPlaysEveryStepAndSendsNoAnswer) {
  // Lead 44 is another player, which makes this client a watcher of the script.
  h.servers().scripts().watch(*game().lastPeer(), 40, "44");
  ASSERT_TRUE(h.runUntil([] { return bubbleAlpha(12) > 0; }, 60));
  EXPECT_TRUE(bubbleOf(12)->buttons.empty()) << "a watcher gets no answer buttons";
  bubbleOf(12)->hideBox();
  ASSERT_TRUE(h.runUntil([] { return character(12)->x == 16; }, 200)) << "the walk is played";
  // Gives a late answer time to reach the server before the checks that nothing was sent.
  h.runFrames(30);
  EXPECT_TRUE(sent().empty());
  EXPECT_TRUE(sent("startAction").empty());
}

TEST_F(Runner, OnlyTheFirstStepOfAListRunsAndAnUnknownKindIsAnsweredAMillisecondLater) {
  // The message carries two entries, the unknown kind first, so a runner that went through the
  // list would open the question's bubble.
  const Json pushed = push({{"action", "teleportEveryone"}}, ownId,
                           {{"actionList", Json::array({{{"action", "teleportEveryone"}}, question})}});
  h.runFrames(1);
  ASSERT_TRUE(h.runUntil([&] { return !sent().empty(); }, 5));
  // The whole message is compared, so an answer to an unknown kind carries the step's id and no
  // further data.
  EXPECT_EQ(
      sent(),
      (std::vector<Json>{{{"action", "actorAction"}, {"space", "actor"}, {"actionId", pushed["actionId"]}}}));
  EXPECT_DOUBLE_EQ(bubbleAlpha(12), 0) << "the second entry is ignored";
  EXPECT_TRUE(h.console().contains("unknown kind \"teleportEveryone\""));
}

TEST_F(Runner, AStepClearsTheContactMarkAndAKindOfALaterModuleWaitsWithAConsoleLine) {
  data().startActionTriggered = true;
  // With its slot empty the kind is known but has nothing to run it. Such a step is not answered,
  // unlike an unknown kind, so the script waits.
  actorAction::scriptSlots().inventoryManager = {};
  push({{"action", "inventoryManager"}, {"item", 1}, {"itemQuantity", 1}});
  h.runFrames(5);
  EXPECT_FALSE(data().startActionTriggered);
  EXPECT_TRUE(sent().empty());
  EXPECT_TRUE(h.console().contains("Not available yet: the script step \"inventoryManager\""));
}

TEST_F(Runner, AStartStopsThePlayerUnlessTheOwnerSaysNotAndSendsWhatItKnows) {
  actor* ivo = character(12);
  // The direction goes out with the start message. Character 11 below has none set, and its
  // message leaves the field out.
  ivo->lastCheckDirection = 4;
  actorAction::startAction(ivo, {.interactionType = "dialog"});
  EXPECT_TRUE(held());
  EXPECT_DOUBLE_EQ(hudAlpha(), 0);
  ASSERT_EQ(sent("startAction").size(), 1u);
  EXPECT_EQ(sent("startAction")[0], (Json{{"action", "startAction"},
                                          {"space", "actor"},
                                          {"actorId", 12},
                                          {"stateId", 1},
                                          {"direction", 4},
                                          {"mapId", 1},
                                          {"interactionType", "dialog"}}));

  // The first start left the player held, which would hide whether the second one stops it.
  actorAction::releasePlayer();
  ASSERT_FALSE(held());
  // An owner with `doStop` off leaves the player and the HUD as they are, but the start is still
  // sent to the server.
  character(11)->doStop = false;
  actorAction::startAction(character(11));
  EXPECT_FALSE(player()->stop);
  EXPECT_DOUBLE_EQ(hudAlpha(), 1);
  ASSERT_EQ(sent("startAction").size(), 2u);
  EXPECT_FALSE(sent("startAction")[1].contains("direction"));
}

TEST_F(Runner, TheEndKeepsAHeldPlayerWhenAskedUnlessSurfingAndFreesItOtherwise) {
  holdPlayer();
  // The recharges are stored even when the end message keeps the player held.
  pushRaw({{"action", "actorActionEnd"}, {"doNotFreePlayer", true}, {"recharges", 4}});
  h.runFrames(3);
  EXPECT_TRUE(held());
  EXPECT_DOUBLE_EQ(hudAlpha(), 0);
  EXPECT_EQ(data().playerData["misc"]["recharges"], 4);

  // Surfing overrides `doNotFreePlayer`. The odd step time of 320 shows that the release also sets
  // `moveTime` back to 200.
  player()->surfMiniGame = true;
  player()->moveTime = 320;
  pushRaw({{"action", "actorActionEnd"}, {"doNotFreePlayer", true}});
  h.runFrames(3);
  EXPECT_FALSE(held()) << "the surf ride goes on";
  EXPECT_DOUBLE_EQ(player()->moveTime, 200);
  player()->surfMiniGame = false;
  // The surf release freed the player, so it is held again to give the plain end message something
  // to release.
  holdPlayer();

  pushRaw({{"action", "actorActionEnd"}});
  h.runFrames(3);
  EXPECT_FALSE(player()->stop);
  EXPECT_FALSE(player()->isMoving);
  EXPECT_DOUBLE_EQ(hudAlpha(), 1);
}

TEST_F(Runner, AReleaseOfAFreePlayerDoesNothingEvenWithASavedCharacter) {
  // The player was never held here, so the release stops before it looks at the saved character.
  // The saved id stays for a later release.
  data().playerData["misc"]["trigger_npc"] = "12";
  actorAction::setTriggerAfterMapChange();
  pushRaw({{"action", "actorActionEnd"}});
  h.runFrames(3);
  EXPECT_TRUE(sent("startAction").empty());
  EXPECT_EQ(data().playerData["misc"]["trigger_npc"], "12");
  EXPECT_FALSE(player()->stop);
}

TEST_F(Runner, ASavedCharacterStartsOnTheNewMapAtTheScriptsEnd) {
  // The target is map 1, where the player already is, and the step still goes through a full map
  // change. It saves character 12 to be started when the script ends.
  push({{"action", "sceneManager"}, {"changeMapId", 1}, {"save", true}, {"onContinueNpc", "12"}});
  ASSERT_TRUE(h.runUntil([&] { return sent().size() == 1; }, 600)) << "answered on arrival";
  ASSERT_NE(character(12), nullptr);
  EXPECT_TRUE(player()->stop) << "a script's change does not free the player";
  pushRaw({{"action", "actorActionEnd"}});
  // The release at the script's end starts the saved character instead of letting the player walk.
  ASSERT_TRUE(h.runUntil([&] { return sent("startAction").size() == 1; }, 10));
  const Json start = sent("startAction")[0];
  EXPECT_EQ(start["actorId"], 12);
  EXPECT_EQ(start["triggerNpcStateId"], 1);
  // The saved id is replaced by "none", so the character is started once and not again at the next
  // script's end.
  EXPECT_EQ(data().playerData["misc"]["trigger_npc"], "none");
  EXPECT_TRUE(player()->stop) << "the next script holds the player";
}

TEST_F(Runner, ASavedCharacterThatIsNotOnTheMapLetsThePlayerGo) {
  holdPlayer();
  // No character 99 is on the map, so there is no script that could free the player later. The
  // release therefore goes through in spite of `doNotFreePlayer`, and the saved id is cleared.
  data().playerData["misc"]["trigger_npc"] = "99";
  actorAction::setTriggerAfterMapChange();
  pushRaw({{"action", "actorActionEnd"}, {"doNotFreePlayer", true}});
  h.runFrames(3);
  EXPECT_TRUE(sent("startAction").empty());
  EXPECT_FALSE(player()->stop);
  EXPECT_DOUBLE_EQ(hudAlpha(), 1);
  EXPECT_EQ(data().playerData["misc"]["trigger_npc"], "none");
}

TEST_F(Runner, FreePlayerWithStopHoldsAndWithoutFrees) {
  push({{"action", "freePlayer"}, {"stop", true}});
  h.runFrames(2);
  EXPECT_TRUE(held());
  EXPECT_DOUBLE_EQ(hudAlpha(), 0);
  push({{"action", "freePlayer"}});
  h.runFrames(2);
  EXPECT_FALSE(player()->stop);
  holdPlayer();
  // Unlike "freePlayer", this kind frees a held player even with `stop` set. Neither kind is
  // answered.
  push({{"action", "freeOrStopPlayer"}, {"stop", true}});
  h.runFrames(2);
  EXPECT_FALSE(player()->stop);
  EXPECT_TRUE(sent().empty());
}

TEST_F(Runner, TheStartPushTurnsTheOwnerAndStopsOnlyTheLeadsPlayer) {
  actor* ivo = character(12);
  ASSERT_EQ(ivo->direction, 2);
  // The owner turns on every client that gets the push, but `stopMove` applies only to the lead,
  // and 44 is not this player.
  pushRaw({{"action", "actorActionStart"},
           {"mapId", 1},
           {"actorId", 12},
           {"actorTurnToDirection", 1},
           {"stopMove", true},
           {"lead", "44"}});
  h.runFrames(2);
  EXPECT_EQ(ivo->direction, 1);
  EXPECT_FALSE(player()->stop);
  // Lead 1001 is this client's player, so now it is stopped. Without a turn direction the owner
  // keeps facing 1.
  pushRaw(
      {{"action", "actorActionStart"}, {"mapId", 1}, {"actorId", 12}, {"stopMove", true}, {"lead", 1001}});
  h.runFrames(2);
  EXPECT_TRUE(held());
  pushRaw({{"action", "actorActionStart"}, {"mapId", 7}, {"actorId", 12}, {"actorTurnToDirection", 3}});
  h.runFrames(2);
  EXPECT_EQ(ivo->direction, 1) << "another map's registry is not loaded";
}

TEST_F(Runner, AfterASilentReconnectThePushesReachTheRunnerOnTheNewLink) {
  game().lastPeer()->close();
  // The second peer appears before the client has finished starting up again, so the wait also
  // covers the start flags. A step pushed too early could be missed.
  ASSERT_TRUE(h.runUntil(
      [&] { return game().peers().size() == 2 && data().startOver && !data().isStartingUp; }, 4000));
  h.runFrames(2);
  const Json pushed = push({{"action", "somethingNew"}});
  ASSERT_TRUE(h.runUntil([&] { return !sent().empty(); }, 10));
  EXPECT_EQ(sent().back()["actionId"], pushed["actionId"]);
}

TEST(DirectionFromName, NamesTheFourDirectionsAndPassesTheFinishesOn) {
  const std::pair<Json, Json> cases[] = {{"down", 1},
                                         {"left", 2},
                                         {"up", 3},
                                         {"right", 4},
                                         {"remove", "remove"},
                                         {"removeForever", "removeForever"},
                                         {"pixelPerfect", "pixelPerfect"},
                                         {"none", nullptr},
                                         {"", nullptr},
                                         {3, nullptr},
                                         {nullptr, nullptr}};
  // Finishes pass through as strings and everything else becomes null. The number 3 is not a name,
  // so it gives null although "up" maps to 3.
  for (const auto& [name, direction] : cases)
    EXPECT_EQ(actorAction::directionFromName(name), direction) << name;
}

TEST_F(Runner, AWithdrawnTriggerAreaLeavesItsTilesAndACharacterHidesForGood) {
  const TileCell cell{.map = 1, .level = 1, .row = 8, .column = 20};
  // An entry counts only while its reference is present, so one left behind without its trigger is
  // not taken for a live one.
  const auto triggerOn = [&] {
    const auto* entries = data().tileList.entries(cell);
    if (entries == nullptr) return false;
    for (const tileEntryRecord& entry : *entries)
      if (entry.type == TileEntryType::eventTrigger && entry.reference.present()) return true;
    return false;
  };
  ASSERT_TRUE(triggerOn());
  // The trigger's owner is `data().trigger`, and the withdrawal erases it there, so the raw
  // pointer must not be kept.
  actorAction::withdrawScriptActor(data().trigger.at(1).at(40).get(), false);
  EXPECT_FALSE(triggerOn());
  EXPECT_FALSE(data().trigger.at(1).contains(40));

  // With true the character stays registered, which is why it can still be looked up, but it is
  // hidden and no longer available.
  actorAction::withdrawScriptActor(character(11), true);
  EXPECT_TRUE(character(11)->hidden);
  EXPECT_FALSE(character(11)->available);
}
