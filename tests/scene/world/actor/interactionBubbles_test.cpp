// The head buttons and the interaction bubbles over an actor's head.
#include "scene/world/actor/interactionBubbles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scene/world/actor/actor_fixture.h"

namespace {

using interactionBubbles::bubblePlace;
using platform::TouchPhase;

// Checks where head buttons are placed, which of them an actor gets and what pressing one does.
// The layout is tested as a plain function over a table; the rest runs with a real player, other
// actors and touches sent through the input. The fixture replaces the two interaction slots with
// recorders that write to calls, so a test reads there what a press would have started. Bubbles
// are requested first, then touched, and a completed press takes them away.
struct PlaceCase {
  std::string name;
  std::vector<std::string> types;
  std::vector<platform::Point> places;  // of the buttons made, in order
};

TEST(BubblePlace, FollowsTheLayoutTable) {
  // Both offsets are nonzero and different, so a place that ignores one is told apart: vs before a
  // dialog stays at x 10, while the dialog goes to 10 + 3 = 13.
  const double dX = 3;
  const double dY = -4;
  const std::vector<PlaceCase> cases = {
      {"one id", {"id"}, {{dX, -25 + dY}}},
      {"dialog and inspect", {"dialog", "inspect"}, {{-10 + dX, -25 + dY}, {10 + dX, -25 + dY}}},
      {"vs then dialog", {"vs", "dialog"}, {{10, -25 + dY}, {10 + dX, -25 + dY}}},
      {"a lone trade", {"trade"}, {{10, -25 + dY}}},
      {"a player's three", {"id", "vs", "trade"}, {{-17 + dX, -23 + dY}, {0, -34 + dY}, {17, -23 + dY}}},
      {"four",
       {"dialog", "vs", "trade", "onAbility"},
       {{dX, -25 + dY}, {0, -25 + dY}, {10, -25 + dY}, {0, -25 + dY}}},
      {"an unknown type counts", {"dance", "dialog"}, {{-10 + dX, -25 + dY}}},
  };
  for (const PlaceCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<platform::Point> made;
    for (const std::string& type : c.types)
      if (const auto place = bubblePlace(type, c.types.size(), made.size(), dX, dY)) made.push_back(*place);
    // Sizes are asserted first, because the loop below reads both lists by the same index.
    ASSERT_EQ(made.size(), c.places.size());
    for (size_t i = 0; i < made.size(); ++i) {
      EXPECT_EQ(made[i].x, c.places[i].x) << i;
      EXPECT_EQ(made[i].y, c.places[i].y) << i;
    }
  }
}

class InteractionBubbles : public ActorTest {
 protected:
  void SetUp() override {
    ActorTest::SetUp();
    actor_module::createPlayer();
    player = actor_registry::player();
    ASSERT_NE(player, nullptr);
    player->stop = false;
    // The recorders capture the fixture, so the slots must be emptied again in TearDown, before
    // the fixture is gone.
    interactionBubbles::interactionSlots() = {
        .startAction =
            [this](actor& target, const std::string& type) {
              calls.push_back("start " + target.npcNum + " " + type);
            },
        .openIdMenu = [this](actor& human) { calls.push_back("id card " + human.npcNum); }};
  }
  void TearDown() override {
    interactionBubbles::interactionSlots() = {};
    // The actors go before the base fixture takes down what they were made in.
    others.clear();
    ActorTest::TearDown();
  }
  // Sprite 116 is used unless a test names one. The returned reference stays good when the list
  // grows, as the list holds pointers; it ends with others.clear().
  actor& other(ActorOptions options) {
    options.spriteId = options.spriteId.value_or(116);
    others.push_back(make(std::move(options)));
    return *others.back();
  }
  std::vector<std::string> types(const actor& carrier) const {
    std::vector<std::string> list;
    for (const auto& button : carrier.headButtons) list.push_back(button->type);
    return list;
  }
  // A touch at the centre of a button's stage area.
  void touch(const headButtons& button, TouchPhase phase, double dx = 0) {
    // The bounds are read on each touch, so the point follows a button that has moved. dx shifts
    // it sideways, which lets a release land outside.
    const platform::Bounds box = button.touchArea()->contentBounds();
    rt.input().touch(phase, (box.xMin + box.xMax) / 2 + dx, (box.yMin + box.yMax) / 2, 1);
    // The touch is followed by a frame, so its effects can be checked as soon as this returns.
    frames(1);
  }
  // The button is read only before the release is sent. The release may destroy it, so callers
  // must not use the reference afterwards.
  void press(const headButtons& button) {
    touch(button, TouchPhase::Began);
    touch(button, TouchPhase::Ended);
  }

  actor* player = nullptr;
  std::vector<std::unique_ptr<actor>> others;
  std::vector<std::string> calls;
};

TEST_F(InteractionBubbles, AFarPlayerGetsOnlyTheIdCardANearOneAllOffers) {
  actor& far = other({.npcNum = "far", .actorType = "human", .x = 16, .y = 8});
  interactionBubbles::callInteractionBubbles(far, {"id", "vs", "trade"});
  EXPECT_EQ(types(far), (std::vector<std::string>{"id"}));
  // 0, -25 is the place of a single button. Among three, the id card would stand at -17, -23, so
  // the offers are filtered by distance before the layout counts them.
  EXPECT_EQ(far.headButtons[0]->x, 0);
  EXPECT_EQ(far.headButtons[0]->y, -25);
  actor& near = other({.npcNum = "near", .actorType = "human", .x = 15, .y = 13});
  interactionBubbles::callInteractionBubbles(near, {"id", "vs", "trade"});
  EXPECT_EQ(types(near), (std::vector<std::string>{"id", "vs", "trade"}));
}

TEST_F(InteractionBubbles, APressStartsTheScriptOfTheReferenceAndTakesTheBubblesAway) {
  actor& counter = other({.npcNum = "5", .actorType = "npc", .x = 12, .y = 8});
  actor& clerk = other({.npcNum = "6", .actorType = "npc", .x = 12, .y = 6});
  // The third argument separates the two roles: the bubbles hang over the counter, but the press
  // acts on the clerk, hence "start 6" and not "start 5".
  interactionBubbles::callInteractionBubbles(counter, {"dialog", "vs"}, &clerk);
  frames(1);
  press(*counter.headButtons[0]);
  EXPECT_EQ(calls, (std::vector<std::string>{"start 6 dialog"}));
  EXPECT_TRUE(counter.headButtons.empty());
  EXPECT_EQ(counter.buttonGroup.get(), nullptr);
}

struct PressCase {
  std::string name;
  std::string actorType;
  std::string type;
  bool stopped;
  std::vector<std::string> calls;
};

TEST_F(InteractionBubbles, PressesByTypeForPlayersAndOtherActors) {
  const std::vector<PressCase> cases = {
      {"a player's dialog opens the card", "human", "dialog", false, {"id card 9"}},
      {"a player's id opens the card while stopped", "human", "id", true, {"id card 9"}},
      {"a character's inspect", "npc", "inspect", false, {"start 9 inspect"}},
      {"a character's vs", "npc", "vs", false, {"start 9 vs"}},
      {"a stopped player starts nothing", "npc", "interact", true, {}},
      {"no follower: the ability does nothing", "object", "onAbility", false, {}},
  };
  for (const PressCase& c : cases) {
    SCOPED_TRACE(c.name);
    calls.clear();
    // A stopped player cannot start an action with "interact", yet can still open the id card, as
    // the second row shows.
    player->stop = c.stopped;
    actor& carrier = other({.npcNum = "9", .actorType = c.actorType, .x = 12, .y = 8});
    interactionBubbles::callInteractionBubbles(carrier, Json::array({c.type}));
    frames(1);
    press(*carrier.headButtons.at(0));
    EXPECT_EQ(calls, c.calls);
    // The bubbles go after each of these presses, including those that start nothing.
    EXPECT_TRUE(carrier.headButtons.empty());
    // Each case uses number 9 again, so the old actor is removed first; carrier must not be used
    // after this.
    others.clear();
  }
}

TEST_F(InteractionBubbles, AReleaseOutsideOrACancelledTouchPressesNothing) {
  actor& carrier = other({.npcNum = "5", .actorType = "npc", .x = 12, .y = 8});
  interactionBubbles::callInteractionBubbles(carrier, {"dialog"});
  frames(1);
  const headButtons& button = *carrier.headButtons[0];
  touch(button, TouchPhase::Began);
  // A shift of 40 puts the release off the button. The touch began on it, so this shows that the
  // start alone does not count as a press.
  touch(button, TouchPhase::Ended, 40);
  touch(button, TouchPhase::Began);
  touch(button, TouchPhase::Cancelled);
  EXPECT_TRUE(calls.empty());
  // The button also survives both attempts, so the player can try again.
  ASSERT_EQ(carrier.headButtons.size(), 1u);
}

TEST_F(InteractionBubbles, BubblesOverASecondActorTakeTheFirstsAway) {
  actor& first = other({.npcNum = "5", .actorType = "npc", .x = 12, .y = 8});
  actor& second = other({.npcNum = "6", .actorType = "npc", .x = 8, .y = 8});
  interactionBubbles::callInteractionBubbles(first, {"dialog"});
  // The shown flag and the active interaction are set by hand to put the first actor in the state
  // of an open interaction. The second call has to clear both, or they would refer to bubbles that
  // are gone.
  first.interactionShown = true;
  d.activeInteraction = &first;
  interactionBubbles::callInteractionBubbles(second, {"inspect"});
  EXPECT_TRUE(first.headButtons.empty());
  EXPECT_FALSE(first.interactionShown);
  EXPECT_EQ(d.activeInteraction.get(), nullptr);
  EXPECT_EQ(types(second), (std::vector<std::string>{"inspect"}));
}

TEST_F(InteractionBubbles, AnotherPlayersBubblesGoAfterFourSeconds) {
  actor& human = other({.npcNum = "9", .actorType = "human", .x = 12, .y = 8});
  interactionBubbles::callInteractionBubbles(human, {"id", "vs", "trade"});
  // 234 frames are 3900 ms, just short of the limit, and 12 more make 4100 ms, just past it.
  frames(234);  // 3900 ms
  EXPECT_EQ(human.headButtons.size(), 3u);
  frames(12);
  EXPECT_TRUE(human.headButtons.empty());
}

TEST_F(InteractionBubbles, NoTouchAreaStaysOnceTheActorIsRemoved) {
  actor& carrier = other({.npcNum = "5", .actorType = "npc", .x = 12, .y = 8});
  interactionBubbles::callInteractionBubbles(carrier, {"dialog", "inspect"});
  frames(1);
  // The handle is taken before the removal, since the button may not be reachable afterwards. It
  // goes empty once the area is removed; an area left behind would go on catching touches with no
  // actor under it.
  const platform::Handle<platform::Rect> area = carrier.headButtons[0]->touchArea();
  carrier.remove();
  frames(1);
  EXPECT_EQ(area.get(), nullptr);
}

}  // namespace
