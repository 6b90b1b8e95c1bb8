// A script's question in a character's bubble with its two answers, pushed
// by the test game server into the entered world and drawn headless by SDL.
// VEXMORA_WORLD_SHOTS names a folder where copies go for a person to look at.
#include "data/data.h"
#include "module/pixelFont/call_fonts.h"
#include "scene/world/actor/actor.h"
#include "scene/world/script/actorAction.h"
#include "world_shot_fixture.h"

namespace {

// Starts the world with a real player and loaded actors, because the question is shown by an
// actor's own overhead text box.
class ScriptQuestionShot : public WorldShotScene {
 protected:
  void SetUp() override {
    ASSERT_TRUE(h.ready());
    call_fonts::load();
    // Actor data and the script handlers are set up before the world is entered, since entering it
    // creates actors.
    actor_module::load();
    actorAction::install();
    enterWorld({.createPlayer = support::createRealPlayer,
                .freshActorData = h.servers().world().freshActorData(h.servers().currentTime())});
  }
  void TearDown() override {
    // Emptied here because the slots are shared beyond this fixture and would carry the open
    // question into the next test.
    actorAction::scriptSlots() = {};
    WorldShotScene::TearDown();
  }
  static textboxClass* bubble() {
    // Character 12 on map 1 is the speaker that the pushed dialog names by index and mapId. It
    // must already exist as an actor with an overhead, as nothing here checks for null.
    return dynamic_cast<actor*>(data().actors.character(1, 12))->overhead->textbox.get();
  }
};

}  // namespace

TEST_F(ScriptQuestionShot, TheQuestionStandsOverItsSpeakerWithOneButtonPerAnswer) {
  h.servers().game().lastPeer()->send(
      {{"action", "actorAction"},
       {"actorId", 40},
       {"mapId", 1},
       {"lead", "1001"},
       {"actionId", 1},
       {"actionList", Json::array({{{"action", "dialog"},
                                    {"index", 12},
                                    {"name", "Ivo"},
                                    {"dialog", "Which way, <username></username>?"},
                                    {"answer", {"North", "South"}}}})}});
  // Waits for both buttons and not just the bubble, since the lookups below need the two of them.
  ASSERT_TRUE(h.runUntil([] { return bubble()->buttons.size() == 2; }, 300));
  capture("script_question", 2, "VEXMORA_WORLD_SHOTS");
  const platform::Bounds text = bubble()->group->contentBounds();
  // Buttons are keyed from 1, in the order of the answers: 1 is North and 2 is South.
  const platform::Bounds first = bubble()->buttons.at(1)->group->contentBounds();
  const platform::Bounds second = bubble()->buttons.at(2)->group->contentBounds();
  EXPECT_GT(first.yMin, text.yMin) << "the answers stand under the text";
  EXPECT_GT(second.yMin, first.yMin) << "one under the other";
  // The centre of the button is compared with a point near the map's top-left corner, which the
  // bubble must leave free.
  const Rgb middle = pixel((first.xMin + first.xMax) / 2, (first.yMin + first.yMax) / 2);
  const Rgb ground = pixel(5, 5);
  EXPECT_NE(middle, ground) << "the first button is drawn";
}
