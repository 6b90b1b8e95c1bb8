// A script's job step pushed by the test game server into the entered world:
// the new-job card stands over the darkened map, drawn headless by SDL.
// VEXMORA_WORLD_SHOTS names a folder where a copy goes for a person to look at.
#include "data/data.h"
#include "module/pixelFont/call_fonts.h"
#include "module/popups/questPopup.h"
#include "scene/world/script/actorAction.h"
#include "scene/world/script/grant_steps.h"
#include "world_shot_fixture.h"

namespace {

// The catalogues are filled by hand, so the card's title comes from this fixture and not from game
// data.
class ScriptJobCardShot : public WorldShotScene {
 protected:
  void SetUp() override {
    ASSERT_TRUE(h.ready());
    call_fonts::load();
    // Both installs come before the world is entered, so the handlers are in place when a script
    // step arrives.
    actorAction::install();
    grant_steps::install();
    enterWorld({.freshActorData = h.servers().world().freshActorData(h.servers().currentTime())});
    Data& d = data();
    // Quest 1 and state 1 are the ids that the pushed job carries; the title under state 1 is the
    // text looked for at the end.
    d.questCatalog = {{"1", {{"icon", "1"}, {"initial_state", 1}}}};
    d.stateCatalog = {{"1", {{"title", {{"EN-US", "Find the lighthouse"}}}}}};
  }
  void TearDown() override {
    // The script slots outlive the fixture, so they are emptied to keep this script out of the
    // next test.
    actorAction::scriptSlots() = {};
    WorldShotScene::TearDown();
  }
  static questPopup* card() {
    // Null while no menu is open or the topmost one is of another type, which lets the test poll
    // it.
    return data().menus.empty() ? nullptr : dynamic_cast<questPopup*>(data().menus.back().get());
  }
};

}  // namespace

TEST_F(ScriptJobCardShot, TheNewJobCardOfAScriptStandsOverTheDarkenedMap) {
  // Uses the connection that entering the world opened, so the step takes the same way as a real
  // server message.
  h.servers().game().lastPeer()->send(
      {{"action", "actorAction"},
       {"actorId", 40},
       {"mapId", 1},
       {"lead", "1001"},
       {"actionId", 1},
       {"actionList", Json::array({{{"action", "manageQuest"},
                                    {"jobs", {{{"quest_id", 1}, {"state_id", 1}}}},
                                    {"startQuest", 1},
                                    {"showPopupNewQuest", true}}})}});
  ASSERT_TRUE(h.runUntil([] { return card() != nullptr; }, 30));
  capture("script_job_card", 5, "VEXMORA_WORLD_SHOTS");
  const platform::Group& box = *card()->group;
  const Rgb inside = pixel(box.x + 60, box.y + 10);
  const Rgb outside = pixel(10, 10);
  // The sum of the channels serves as brightness, so the check holds without fixing exact colours.
  EXPECT_GT(inside.r + inside.g + inside.b, outside.r + outside.g + outside.b)
      << "the card over a darker map";
  int black = 0;
  // Counts pure black over 92 x 20 = 1840 sample points; more than 20 of them must be the title's
  // ink.
  for (double x = box.x + 24; x < box.x + 116; ++x)
    for (double y = box.y + 24; y < box.y + 44; ++y) black += pixel(x, y) == Rgb{0, 0, 0};
  EXPECT_GT(black, 20) << "the state's title on the strip";
  EXPECT_NE(card()->nameText->text.find("Find the lighthouse"), std::string::npos);
}
