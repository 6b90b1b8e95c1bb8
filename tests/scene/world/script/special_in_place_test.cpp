// The "specialNpc" kinds that act in place, on the real client against the
// test game server: the zoom and its close button, the countdown, the screen
// shake's swings, hops, faces, fortune, pushes, links, offsets and the ban;
// and what a lost link and a new start-up take away.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/data.h"
#include "module/net/client.h"
#include "platform/input.h"
#include "platform/runtime.h"
#include "platform/system.h"
#include "scene/world/map/map_manager.h"
#include "scene/world/script/script_overlays.h"
#include "support/script_world.h"

namespace {

// Builds a step of the given kind. The fields are merged last, so they would replace "action" or
// "actionType" if they had the same key. The default is an empty object because update() works on
// objects, not on null.
Json special(const std::string& type, const Json& fields = Json::object()) {
  Json step = {{"action", "specialNpc"}, {"actionType", type}};
  step.update(fields);
  return step;
}

// Tests push "specialNpc" steps that change the running world directly, then step frames and
// compare positions, scales and texts with values noted beforehand. The zoom and the countdown
// live in script_overlays, outside the fixture, so each test has to leave them closed for the next
// one.
class InPlaceSteps : public support::ScriptWorld {
 protected:
  void TearDown() override {
    script_overlays::closeZoom();
    script_overlays::removeCountDown();
    // An empty function drops the opener a test installed. That opener refers to a local list of
    // the test, which is already gone at this point.
    platform::os::setUrlOpener({});
    ScriptWorld::TearDown();
  }
  // Dereferences without a check, so call it only while a map manager exists. After a lost link
  // that has to be tested first.
  static map_manager& manager() { return *data().mapManager; }
  static double mapScale() { return manager().group->xScale; }
  // A tap on the zoom's close button, 4 units from the top right corner.
  void tapClose() {
    // The point lies 15 scaled units in from the right and the top edge. With a width of 480 and a
    // scale of 2, for example, that is x = 450 and y = 30.
    const Data& d = data();
    const double x = d.contentWidth - 15 * d.scaleN;
    const double y = 15 * d.scaleN;
    platform::runtime().input().touch(platform::TouchPhase::Began, x, y);
    // Ends on the spot where it began, so the touch counts as a tap and not a drag.
    platform::runtime().input().touch(platform::TouchPhase::Ended, x, y);
    h.step();
  }
  // Searches all answers, not just the newest, so the order in which several open steps answer
  // does not matter.
  bool answered(long long id) {
    for (const Json& answer : sent())
      if (answer["actionId"] == id) return true;
    return false;
  }
};

}  // namespace

TEST_F(InPlaceSteps, AZoomAtOnceDoublesTheScaleAndItsButtonClosesItAndAnswers) {
  const double base = data().scaleN;
  // The zoom is a percentage of the normal scale: 200 gives twice the base. A time of 0 skips the
  // tween, so the new scale is there within the two frames.
  const long long id = push(special("Zoom", {{"zoom", 200}, {"time", 0}}))["actionId"];
  h.runFrames(2);
  EXPECT_DOUBLE_EQ(manager().scale, 2 * base);
  EXPECT_DOUBLE_EQ(mapScale(), 2 * base);
  EXPECT_TRUE(script_overlays::zoomShown());
  EXPECT_FALSE(answered(id)) << "only the player's close answers";
  tapClose();
  h.runFrames(2);
  EXPECT_TRUE(answered(id));
  EXPECT_FALSE(script_overlays::zoomShown());
  EXPECT_DOUBLE_EQ(mapScale(), base);
}

TEST_F(InPlaceSteps, AZoomOverTimeShowsItsButtonAfterTheTweenAndTweensBack) {
  const double base = data().scaleN;
  push(special("Zoom", {{"zoom", 150}, {"time", 500}}));
  // Ten frames end in the middle of the 500 ms tween, so the scale lies between the base and 1.5
  // times the base.
  h.runFrames(10);
  EXPECT_GT(mapScale(), base);
  EXPECT_LT(mapScale(), 1.5 * base);
  // Tapped too early on purpose: the button is not there yet, so the tap must change nothing.
  tapClose();
  EXPECT_TRUE(script_overlays::zoomShown()) << "the button shows only after the tween";
  h.runFrames(25);
  EXPECT_DOUBLE_EQ(mapScale(), 1.5 * base);
  tapClose();
  // The overlay is gone and the step answered right after the tap, while the map still tweens back
  // for some frames.
  EXPECT_FALSE(script_overlays::zoomShown());
  EXPECT_EQ(sent().size(), 1u);
  h.runFrames(10);
  EXPECT_GT(mapScale(), base) << "closing tweens back over the same time";
  h.runFrames(25);
  EXPECT_DOUBLE_EQ(mapScale(), base);
}

TEST_F(InPlaceSteps, TheCountDownKeepsOneTextAndGoesASecondAfterGo) {
  // Each value replaces the text before it, and every step is answered before the next is pushed.
  for (const char* value : {"3", "2", "1", "GO"}) {
    const long long id = push(special("CountDown", {{"countdown", value}}))["actionId"];
    ASSERT_TRUE(h.runUntil([&] { return answered(id); }, 5)) << value;
    EXPECT_EQ(script_overlays::countDownText(), value);
  }
  // "GO" is still there after 55 frames and gone after 10 more, which brackets the one second.
  h.runFrames(55);
  EXPECT_EQ(script_overlays::countDownText(), "GO");
  h.runFrames(10);
  EXPECT_EQ(script_overlays::countDownText(), "");
}

TEST_F(InPlaceSteps, TheScreenShakeSwingsEachTickAndAnswersOnTheLastWhenWaiting) {
  // The shake moves the inner group, while the zoom scales the outer one, so the two do not
  // overwrite each other's values.
  platform::Group& camera = *manager().innerGroup;
  const double start = camera.x;
  // 300 ms at 50 ms a swing makes six ticks: five swings to alternating sides and a sixth that
  // returns to the start.
  push(special("ScreenShake", {{"pixel", 2}, {"speed", 50}, {"duration", 300}, {"wait", true}}));
  std::vector<double> swings;
  double last = start;
  for (int frame = 0; frame < 25; ++frame) {
    h.step();
    // Records a position only when it changes, so the frames between two ticks add nothing to the
    // list.
    if (camera.x != last) swings.push_back(camera.x - start);
    last = camera.x;
    // Holds for every frame between the fifth and the sixth tick, so an answer that came one tick
    // early would be caught.
    if (swings.size() == 5) {
      EXPECT_TRUE(sent().empty()) << "not before the sixth tick";
    }
  }
  EXPECT_EQ(swings, (std::vector<double>{-2, 2, -2, 2, -2, 0}));
  EXPECT_EQ(sent().size(), 1u);

  const struct {
    const char* what;
    Json fields;
  } atOnce[] = {
      {"shorter than a swing, waiting", {{"pixel", 2}, {"speed", 50}, {"duration", 40}, {"wait", true}}},
      {"no speed, waiting", {{"pixel", 2}, {"speed", 0}, {"duration", 300}, {"wait", true}}},
      {"not waiting", {{"pixel", 2}, {"speed", 50}, {"duration", 300}}},
  };
  for (const auto& c : atOnce) {
    SCOPED_TRACE(c.what);
    const long long id = push(special("ScreenShake", c.fields))["actionId"];
    h.runFrames(1);
    EXPECT_TRUE(answered(id));
  }
  h.runFrames(30);
  // The shake that did not wait has finished by now and left no offset behind.
  EXPECT_DOUBLE_EQ(camera.x, start);
}

TEST_F(InPlaceSteps, AWaitingJumpHopsThreeTimesThenAnswers) {
  actor& ivo = *character(12);
  const double rest = ivo.body->y;
  // "times" counts the repeats after the first hop, so 2 gives three hops.
  push(special("Jump", {{"npcId", 12}, {"times", 2}, {"wait", true}}));
  int hops = 0;
  bool up = false;
  for (int frame = 0; frame < 60 && sent().empty(); ++frame) {
    h.step();
    // y grows downwards, so a smaller value means the body is off the ground.
    const bool raised = ivo.body->y < rest;
    // Counts only the change from ground to air; a hop that lasts several frames counts once.
    if (raised && !up) ++hops;
    up = raised;
  }
  EXPECT_EQ(hops, 3);
  EXPECT_EQ(sent().size(), 1u);
  const long long missing = push(special("Jump", {{"npcId", 99}, {"wait", true}}))["actionId"];
  h.runFrames(1);
  EXPECT_TRUE(answered(missing)) << "a missing jumper answers at once";
  push(special("Jump", {{"npcId", "player"}}));
  h.runFrames(20);
  EXPECT_EQ(sent().size(), 2u) << "no answer without wait";
}

TEST_F(InPlaceSteps, AChangedFaceComesBackAfterAStepWithoutOne) {
  actor& ivo = *character(12);
  // This is the face to come back to. The steps go 3, 21, 8 and then an empty one, which must
  // restore 3 and not the 21 that was shown before 8.
  ivo.customization = {{"mimic", 3}};
  // Id and face are accepted as text, and the face is stored as a number.
  push(special("ChangeMimic", {{"npcId", "12"}, {"mimic", "21"}}));
  h.runFrames(1);
  EXPECT_EQ(ivo.customization["mimic"], 21);
  push(special("ChangeMimic", {{"npcId", 12}, {"mimic", 8}}));
  h.runFrames(1);
  push(special("ChangeMimic", {{"npcId", 12}, {"mimic", ""}}));
  h.runFrames(1);
  EXPECT_EQ(ivo.customization, (Json{{"mimic", 3}})) << "the first face";
  push(special("ChangeMimic", {{"npcId", 11}, {"mimic", 5}}));
  h.runFrames(1);
  EXPECT_EQ(sent().size(), 4u) << "a character without an avatar answers too";
}

TEST_F(InPlaceSteps, FortuneIsSetThenAdded) {
  data().playerData["misc"]["fortuna"] = 10;
  const struct {
    int setTo, addTo;
    // Starting at 10, a setTo of 0 leaves the value alone: 10 + 5 = 15. Then 3 replaces it, then 4
    // + 2 = 6, and with both at 0 it stays 6. Each row builds on the one before.
    long long result;
  } cases[] = {{0, 5, 15}, {3, 0, 3}, {4, 2, 6}, {0, 0, 6}};
  for (const auto& c : cases) {
    push(special("Fortuna", {{"setTo", c.setTo}, {"addTo", c.addTo}}));
    h.runFrames(1);
    EXPECT_EQ(data().playerData["misc"]["fortuna"], c.result) << c.setTo << " " << c.addTo;
  }
  EXPECT_EQ(sent().size(), 4u);
}

TEST_F(InPlaceSteps, ANpcPushOfDirectionOnePushesDownAndAnswersAtItsEnd) {
  actor& boulder = *character(61);
  push(special("NPC Push", {{"taker", 61}, {"direction", 1}}));
  h.runFrames(2);
  EXPECT_TRUE(sent().empty()) << "not before the push ends";
  ASSERT_TRUE(h.runUntil([&] { return !sent().empty(); }, 120));
  // The column does not change, so the push went straight down.
  EXPECT_EQ(boulder.x, 25);
  EXPECT_GT(boulder.y, 9) << "down, over the ledge below it";
  const long long missing = push(special("NPC Push", {{"taker", 99}, {"direction", 2}}))["actionId"];
  h.runFrames(1);
  EXPECT_TRUE(answered(missing));
}

TEST_F(InPlaceSteps, ALinkOpensOnlyThroughTheSystemOpenerAndIsNotAnswered) {
  std::vector<std::string> opened;
  platform::os::setUrlOpener([&](const std::string& url) {
    opened.push_back(url);
    return true;
  });
  // Of the three, only the web address reaches the opener. The local path and the other scheme are
  // dropped without an answer, just as the opened link gets none.
  push(special("OpenLink", {{"link", "https://example.org/news"}}));
  push(special("OpenLink", {{"link", "/etc/passwd"}}));
  push(special("OpenLink", {{"link", "steam://run/1"}}));
  h.runFrames(5);
  EXPECT_EQ(opened, (std::vector<std::string>{"https://example.org/news"}));
  EXPECT_TRUE(sent().empty());
}

TEST_F(InPlaceSteps, OffsetsPlaceTheSpriteAndTheBanStepsAnswerAtOnce) {
  actor& ivo = *character(12);
  const double x = ivo.group()->x;
  push(special("SetOffset", {{"npcId", 12}, {"offsetX", 3}, {"offsetY", -2}}));
  // A missing character must not stall the script, so this step and the one with an empty id are
  // answered like the others.
  push(special("SetOffset", {{"npcId", 99}, {"offsetX", 3}}));
  push(special("toFront", {{"npcId", ""}}));
  push(special("Save NPC Position", {{"npcId", 12}, {"hidden", true}}));
  push(special("StartBanTime", {{"banStartTime", 1234}}));
  h.runFrames(3);
  EXPECT_DOUBLE_EQ(ivo.group()->x, x + 3);
  EXPECT_TRUE(ivo.hidden);
  EXPECT_EQ(data().userBan["banStartTime"], 1234);
  push(special("RemoveUserBan"));
  h.runFrames(2);
  EXPECT_TRUE(data().userBan.is_null());
  // Five answers from the first batch and one for lifting the ban.
  EXPECT_EQ(sent().size(), 6u);
}

TEST_F(InPlaceSteps, AFasterRunTurnsTheRunLineBlueWithoutAnAnswer) {
  push(special("SetRunSpeed", {{"runSpeed", 60}, {"runDuration", 9}, {"runRechargeSpeed", 2}}));
  h.runFrames(2);
  EXPECT_DOUBLE_EQ(data().runSpeed, 60);
  EXPECT_DOUBLE_EQ(data().runDuration, 9);
  EXPECT_TRUE(player()->runBoostActive);
  const platform::Color blue{0, 0.45, 0.86, 0.6};
  EXPECT_EQ(player()->overhead->runTimeLine->fill, blue);
  EXPECT_TRUE(sent().empty());
}

TEST_F(InPlaceSteps, AHyperloopStepForAMissingCarAnswersWhenWaiting) {
  // No character 77 exists, so no arrival could ever finish and answer later; the step has to
  // answer right away.
  const long long id = push(special(
      "Hyperloop", {{"npcId", 77}, {"mapId", 1}, {"animation", "arrival"}, {"wait", true}}))["actionId"];
  h.runFrames(2);
  EXPECT_TRUE(answered(id));
  // The same missing car and the same "wait", but "spin" is no known animation, so here nothing is
  // answered.
  push(special("Hyperloop", {{"npcId", 77}, {"mapId", 1}, {"animation", "spin"}, {"wait", true}}));
  push(special("Animate Hyperloop"));
  push(special("Teleport"));
  h.runFrames(5);
  EXPECT_EQ(sent().size(), 1u) << "other animations and kinds do nothing";
  EXPECT_TRUE(h.console().contains("of an unknown kind \"Teleport\""));
}

TEST_F(InPlaceSteps, ALostLinkClosesTheZoomAndTheNewStartUpRemovesTheCountDown) {
  push(special("Zoom", {{"zoom", 200}}));
  push(special("CountDown", {{"countdown", "3"}}));
  h.runFrames(2);
  ASSERT_TRUE(script_overlays::zoomShown());
  ASSERT_EQ(script_overlays::countDownText(), "3");
  game().lastPeer()->close();
  ASSERT_TRUE(h.runUntil([] { return !script_overlays::zoomShown(); }, 120));
  // The map manager may already be gone after the lost link. Then the scale is compared with
  // itself, which keeps mapScale() from dereferencing null.
  EXPECT_DOUBLE_EQ(data().mapManager ? mapScale() : data().scaleN, data().scaleN);
  // The countdown is not tied to the link: it goes with the following start-up, so this wait is
  // longer.
  ASSERT_TRUE(h.runUntil([] { return script_overlays::countDownText().empty(); }, 600));
}
