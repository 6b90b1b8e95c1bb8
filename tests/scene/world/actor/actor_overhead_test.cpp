/*
 * Checks the objects an actor carries over its head: effects, name tag, countdown, in-duel box and
 * stamina line. The first fixture builds an ActorOverhead on bare stage groups, routes its
 * callbacks into a log and lets tests touch it at known stage points. Touches that send a request
 * go to a local link server, which the test polls between client frames and answers by hand. Later
 * fixtures repeat the main paths on registered actors and in a booted world. The flags and clocks
 * involved live in the shared data(), so the hand-built fixture resets it before and after a test.
 */
#include "scene/world/actor/actor_overhead.h"

#include <gtest/gtest.h>

#include "data/data.h"
#include "module/gui/gui_fixture.h"
#include "module/net/client.h"
#include "module/net/keepAlive.h"
#include "scene/world/actor/actor_fixture.h"
#include "support/harness.h"
#include "support/link_server.h"
#include "support/pump.h"

using platform::TouchPhase;

namespace {

// The actor the overhead objects belong to, as the speech box reads it.
class StandIn : public BubbleActor {
 public:
  // Read through isInOwnEvent(). Set on the player or on the actor itself, it dims the in-duel
  // box, so tests set it before calling make().
  bool ownEvent = false;
  std::string type;
  bool isInOwnEvent() const override { return ownEvent; }
  std::string actorType() const override { return type; }
  std::string userId() const override { return "77"; }
};

// Records the modes it is asked for, so a test can tell that running out of stamina asks for
// "walk" exactly once.
class Hud : public HeadUpDisplay {
 public:
  std::vector<std::string> calls;
  void manageRun(std::string_view mode) override { calls.emplace_back(mode); }
};

// An actor's groups on the stage, its sprite group's origin at (100, 100).
class Overhead : public TextGuiTest {
 protected:
  void SetUp() override {
    TextGuiTest::SetUp();
    resetData();
    layer = platform::newGroup(&stage);
    sprites = platform::newGroup(layer);
    upper1 = platform::newGroup(&stage);
    upper2 = platform::newGroup(&stage);
    // The three groups share one origin, so a child's own offset gives its stage position: a child
    // at y -32 lies at 68. The tap helpers below depend on this.
    for (platform::Group* group : {sprites, upper1, upper2}) group->x = group->y = 100;
    // The callback captures the fixture, so TearDown has to clear bubbleWorld() before the fixture
    // goes away.
    bubbleWorld().playerActor = [this]() -> const BubbleActor* { return &player; };
    // Only the pointer moves. The object keeps its address, so the playerActor reference stays
    // valid after the registry takes ownership.
    data().actors.player = std::move(ownPlayer);
  }
  void TearDown() override {
    // Goes first, while the groups it was built on and the client connection its requests use
    // still exist.
    overhead.reset();
    bubbleWorld() = {};
    client::reset();
    resetData();
    TextGuiTest::TearDown();
  }
  void connect() {
    server = support::LinkServer::create({.name = "game"});
    ASSERT_NE(server, nullptr);
    client::connect({{"host", "127.0.0.1"}, {"port", server->port()}}, {});
  }
  // Builds the one overhead under test, with the callbacks replaced by log entries. The options
  // come by value, so a case table can be reused. Each call destroys the overhead of the call
  // before, so a reference returned earlier must not be used afterwards.
  ActorOverhead& make(ActorOverheadOptions options, bool hidden = false) {
    self.type = options.actorType;
    options.actorRef = &self;
    options.callInteractionBubbles = [this](const Json& list) { log.push_back("bubbles:" + list.dump()); };
    options.removeInteractionBubbles = note("removeBubbles");
    options.makeActiveInteraction = note("active");
    // The new overhead is created before the assignment destroys the old one, so for a moment both
    // have their objects in the same groups.
    overhead = ActorOverhead::create(std::move(options), {sprites, upper1, upper2, layer});
    overhead->buildTags(hidden);
    return *overhead;
  }
  ActorOverhead& otherPlayer(bool inDuel = false) {
    return make({.actorType = "human", .onlineName = "Bo", .inDuel = inDuel, .userId = "77"});
  }
  // One client frame and one server round.
  void round() {
    rt.step();
    server->poll();
  }
  // Rounds until the server has `count` messages of the action.
  std::vector<Json> sent(std::string_view action, size_t count) {
    // The wait ends at `count` or more and the whole list is returned. A test that needs an exact
    // number therefore settles first and counts again.
    support::pumpUntil([&] { return server->received(action).size() >= count; }, [&] { round(); });
    return server->received(action);
  }
  // A few rounds for anything in flight to land.
  void settle() {
    // Tests that expect no message call this before looking, so that a message sent by mistake has
    // time to reach the server and fail them.
    for (int i = 0; i < 20; ++i) round();
  }
  void tap(double x, double y) {
    touch(TouchPhase::Began, x, y);
    touch(TouchPhase::Ended, x, y);
  }
  // The touch box sits at y -4 in a group at 100, hence 96.
  void tapTouchBox() { tap(100, 96); }
  void tapInDuelBox() { tap(100, 100 - 32); }

  StandIn self;
  StandIn player;
  // Must stay declared before playerActor, which binds to the object during construction, in
  // declaration order.
  std::unique_ptr<WorldActor> ownPlayer = std::make_unique<WorldActor>();
  WorldActor& playerActor = *ownPlayer;  // held by the registry from SetUp on
  platform::Group* layer = nullptr;
  platform::Group* sprites = nullptr;
  platform::Group* upper1 = nullptr;
  platform::Group* upper2 = nullptr;
  std::unique_ptr<ActorOverhead> overhead;
  std::unique_ptr<support::LinkServer> server;
};

// ---- what each kind gets ----

struct KindCase {
  const char* name;
  ActorOverheadOptions options;
  // Each flag stands for objects that come together: effects for seven of them, nameTag for the
  // name text, the attackable icon and the touch box.
  bool effects, runLine, nameTag, countdown;
};

// The name tag needs both a name and the right kind: "Bo" and the named heal station get one,
// while the player named "Me" and the human without a name do not. The countdown depends on the
// heal station alone, named or not.
TEST_F(Overhead, EachKindGetsItsSetOfObjects) {
  const KindCase cases[] = {
      {"player", {.actorType = "player", .onlineName = "Me"}, true, true, false, false},
      {"character", {.actorType = "npc"}, true, false, false, false},
      {"object", {.actorType = "object"}, false, false, false, false},
      {"named heal station",
       {.actorType = "object", .isHealStation = true, .onlineName = "Ada"},
       false,
       false,
       true,
       true},
      {"heal station", {.actorType = "object", .isHealStation = true}, false, false, false, true},
      {"random drop", {.actorType = "randomDrop"}, true, false, false, false},
      {"wild evo", {.actorType = "wildMon"}, true, false, false, false},
      {"follower", {.actorType = "follower"}, true, false, false, false},
      {"other player", {.actorType = "human", .onlineName = "Bo"}, true, false, true, false},
      {"other player without a name", {.actorType = "human"}, true, false, false, false},
  };
  for (const KindCase& kind : cases) {
    SCOPED_TRACE(kind.name);
    ActorOverhead& o = make(kind.options);
    ASSERT_NE(o.textbox, nullptr);
    // Compared one by one, so a kind that gets only part of the effect set fails.
    for (const bool present :
         {bool(o.bushEffect), bool(o.portalSprite), bool(o.flowerGroup), bool(o.flowerSprite),
          bool(o.actionSprite), o.inDuelBox != nullptr, bool(o.typingSprite)})
      EXPECT_EQ(present, kind.effects);
    EXPECT_EQ(bool(o.runTimeLine), kind.runLine);
    EXPECT_EQ(o.onlineNameText != nullptr, kind.nameTag);
    EXPECT_EQ(bool(o.attackableIcon), kind.nameTag);
    EXPECT_EQ(bool(o.touchHitBox), kind.nameTag);
    EXPECT_EQ(o.healStationTime != nullptr, kind.countdown);
    // Empties the groups before the next kind is built on them.
    o.remove();
  }
}

TEST_F(Overhead, TheObjectsStandInTheirPlacesInTheirFirstStates) {
  ActorOverhead& o =
      make({.actorType = "human", .onlineName = "Bo", .dialogOffsetX = 3, .dialogOffsetY = -2});
  EXPECT_EQ(o.textbox->group->parent(), upper2);
  EXPECT_EQ(o.textbox->baseX, 3);
  EXPECT_EQ(o.textbox->baseY, -16);
  EXPECT_EQ(o.textbox->group->x, 3);
  EXPECT_EQ(o.textbox->group->y, -16);
  EXPECT_EQ(o.textbox->group->alpha, 0);
  EXPECT_EQ(o.textbox->actorRef, &self);

  EXPECT_EQ(o.portalSprite->parent(), sprites);
  // The order within the sprite group matters: the portal is its first child and the touch box its
  // last.
  EXPECT_EQ(&sprites->child(0), o.portalSprite.get());
  EXPECT_EQ(&sprites->child(sprites->numChildren() - 1), o.touchHitBox.get());
  for (const platform::Sprite* effect : {o.bushEffect.get(), o.portalSprite.get()}) {
    EXPECT_EQ(effect->x, 0);
    EXPECT_EQ(effect->y, 8);
    EXPECT_FALSE(effect->isVisible);
  }
  EXPECT_EQ(o.bushEffect->sheet->path, "assets/images/world/bush.png");
  EXPECT_EQ(o.bushEffect->sheet->frames.size(), 6u);
  EXPECT_EQ(o.portalSprite->sheet->frames.size(), 12u);
  // The sheet has 12 frames. "hide" starts on frame 5 and "run" on frame 6 with 7 frames, which in
  // a row reach 6 + 7 - 1 = 12, the sheet's end.
  o.portalSprite->setSequence("hide");
  EXPECT_EQ(o.portalSprite->sheetFrame(), 5);
  o.portalSprite->setSequence("run");
  EXPECT_EQ(o.portalSprite->sheetFrame(), 6);
  EXPECT_EQ(o.portalSprite->numFrames(), 7);

  EXPECT_EQ(o.flowerGroup->parent(), layer);
  EXPECT_EQ(o.flowerSprite->y, 16);
  EXPECT_FALSE(o.flowerSprite->isVisible);

  EXPECT_EQ(o.actionSprite->parent(), upper2);
  EXPECT_EQ(o.actionSprite->y, -32);
  EXPECT_EQ(o.actionSprite->alpha, 0.8);
  EXPECT_EQ(o.actionSprite->numFrames(), 12);
  EXPECT_FALSE(o.actionSprite->isVisible);

  EXPECT_EQ(o.typingSprite->y, -26);
  EXPECT_EQ(o.typingSprite->anchorY, 1);
  EXPECT_EQ(o.typingSprite->sheet, actor_overhead::typingSheet());
  EXPECT_EQ(o.typingSprite->numFrames(), 4);
  EXPECT_FALSE(o.typingSprite->isVisible);

  EXPECT_FALSE(o.inDuelBox->group->isVisible);
  // The timer exists from the start but stands still until the box is shown for a duel.
  EXPECT_FALSE(o.inDuelBoxTimer->isActive());

  EXPECT_EQ(o.onlineNameGroup->parent(), upper1);
  EXPECT_EQ(o.onlineNameGroup->alpha, 0.8);
  EXPECT_FALSE(o.attackableIcon->isVisible);
  // Placed from the measured text, so it moves out with a longer name: a text 11 wide puts it at
  // -3.5 - 5.5 = -9.
  EXPECT_EQ(o.attackableIcon->x, -3.5 - o.onlineNameText->getWidth() / 2);
  EXPECT_EQ(o.attackableIcon->y, -22);
  EXPECT_EQ(o.touchHitBox->width, 20);
  EXPECT_EQ(o.touchHitBox->height, 42);
  EXPECT_EQ(o.touchHitBox->y, -4);
  // Fully transparent, yet it must still receive touches; the touch tests below tap this very box.
  EXPECT_EQ(o.touchHitBox->alpha, 0);
}

// Another player's markers stand at -32 and -26 instead. The second make() replaces the character,
// so the lines after it look at the player's overhead.
TEST_F(Overhead, MarkersOfCharactersAndThePlayerSitLower) {
  EXPECT_EQ(make({.actorType = "npc"}).actionSprite->y, -25);
  EXPECT_EQ(make({.actorType = "player"}).typingSprite->y, -20);
  EXPECT_EQ(overhead->runTimeLine->x, -7);
  EXPECT_EQ(overhead->runTimeLine->y, -16);
  // With the anchor at the left end, a change of width moves only the right end: at the full width
  // of 15 the line reaches from -7 to 8.
  EXPECT_EQ(overhead->runTimeLine->anchorX, 0);
  EXPECT_FALSE(overhead->runTimeLine->isVisible);
}

// The name comes from another user, so markup in it must appear as typed: neither the span tag nor
// the "/n" may be interpreted.
TEST_F(Overhead, AnotherPlayersNameIsPeerTextAndHidesWithTheActor) {
  const std::string name = "<span color=\"1,0,0\">Bo</span>/n";
  ActorOverhead& o = make({.actorType = "human", .onlineName = name, .attackable = true}, true);
  EXPECT_TRUE(o.onlineNameText->literal);
  EXPECT_EQ(o.onlineNameText->text, name);
  // Building hidden turns off the name group, while the icon's own flag still follows the
  // attackable option.
  EXPECT_FALSE(o.onlineNameGroup->isVisible);
  EXPECT_TRUE(o.attackableIcon->isVisible);
}

// ---- the heal-station countdown ----

TEST_F(Overhead, AHealStationCountsDownInMinutesAndTwoDigitSeconds) {
  // The time left is startTime + runTime - now. 1000 + 100 - 1300 is -200 and is held at "0:00";
  // 1000 + 225 - 1100 is 125, shown as "2:05"; 1000 + 159 - 1100 is 59, shown as "0:59".
  struct {
    double runTime;
    double now;
    const char* shown;
  } const cases[] = {{100, 1300, "0:00"}, {225, 1100, "2:05"}, {159, 1100, "0:59"}};
  for (const auto& c : cases) {
    data().currentTime = {{"timestamp", c.now}};
    ActorOverhead& o =
        make({.actorType = "object", .isHealStation = true, .startTime = 1000, .runTime = c.runTime});
    EXPECT_EQ(o.healStationTime->text, c.shown);
    EXPECT_EQ(o.healStationTime->getGroup()->alpha, 0.8);
  }
}

TEST_F(Overhead, TheTickSetsTheCountdownThroughTheStationsClock) {
  data().currentTime = {{"timestamp", 1000}};
  ActorOverhead& o = make({.actorType = "object", .isHealStation = true, .startTime = 1000, .runTime = 125});
  EXPECT_EQ(o.healStationTime->text, "2:05");
  // The clock hands out the two times and a setter for the label, so a caller can redraw the
  // countdown without touching the text object itself.
  const auto clock = o.healStationClock();
  ASSERT_TRUE(clock);
  EXPECT_EQ(clock->startTime, 1000);
  EXPECT_EQ(clock->runTime, 125);
  clock->setLabel("1:59");
  EXPECT_EQ(o.healStationTime->text, "1:59");
  // An actor without a countdown gives an empty clock. This make() also destroys the station, so
  // `o` is not to be used after it.
  EXPECT_FALSE(make({.actorType = "human", .onlineName = "Bo"}).healStationClock());
}

// ---- the touch box ----

TEST_F(Overhead, TwoTouchesBeforeTheReplySendOneRequestAndTheReplyRaisesTheButtons) {
  connect();
  otherPlayer();
  // Both taps happen before any round, so no reply can come between them. The first sets
  // getPossibleUserInteractionsSent, and that flag makes the second one do nothing.
  tapTouchBox();
  tapTouchBox();
  const std::vector<Json> asked = sent("getPossibleUserInteractions", 1);
  settle();
  ASSERT_EQ(server->received("getPossibleUserInteractions").size(), 1u);
  EXPECT_EQ(asked[0]["space"], "user");
  // The id goes out as a number although the options hold it as the string "77".
  EXPECT_EQ(asked[0]["target_id"], 77);
  EXPECT_TRUE(data().getPossibleUserInteractionsSent);
  EXPECT_TRUE(log.empty());

  server->lastPeer()->send({{"action", "getPossibleUserInteractions"}, {"userInteractions", {"id", "vs"}}});
  support::pumpUntil([&] { return overhead->interactionShown; }, [&] { settle(); });
  // The order counts: the buttons are raised first and only then does the actor become the active
  // interaction.
  EXPECT_EQ(log, (std::vector<std::string>{"bubbles:[\"id\",\"vs\"]", "active"}));
  EXPECT_FALSE(data().getPossibleUserInteractionsSent);
}

TEST_F(Overhead, ATouchWhileTheButtonsAreShownRemovesThemAndSendsNothing) {
  connect();
  // Set by hand in place of an earlier reply, so the tap takes the removing branch straight away.
  otherPlayer().interactionShown = true;
  tapTouchBox();
  settle();
  EXPECT_EQ(log, (std::vector<std::string>{"removeBubbles"}));
  EXPECT_TRUE(server->received("getPossibleUserInteractions").empty());
}

TEST_F(Overhead, AnyPendingRequestBlocksEveryTouchBoxAndAHealStationsBoxSendsNothing) {
  connect();
  // Stands for a request some other actor is waiting on. The flag is shared by the touch boxes, so
  // this one stays silent too.
  data().getPossibleUserInteractionsSent = true;
  otherPlayer();
  tapTouchBox();
  make({.actorType = "object", .isHealStation = true, .onlineName = "Ada"});
  // Cleared again, so that the silence of the heal station's box can only come from its kind and
  // not from a pending request.
  data().getPossibleUserInteractionsSent = false;
  tapTouchBox();
  settle();
  EXPECT_TRUE(server->received("getPossibleUserInteractions").empty());
  EXPECT_TRUE(log.empty());
  EXPECT_FALSE(data().getPossibleUserInteractionsSent);
}

TEST_F(Overhead, AReplyWithoutAListShowsNothingAndFreesTheNextRequest) {
  connect();
  // Three malformed replies: the field missing, a string in its place and a number in its place.
  for (const Json& bad : {Json::object(), Json{{"userInteractions", "id"}}, Json{{"userInteractions", 3}}}) {
    SCOPED_TRACE(bad.dump());
    platform::console::Capture console;
    // The server keeps its messages across the passes, so each pass waits for one more than it
    // found.
    const size_t before = server->received("getPossibleUserInteractions").size();
    otherPlayer();
    tapTouchBox();
    sent("getPossibleUserInteractions", before + 1);
    Json reply = bad;
    reply["action"] = "getPossibleUserInteractions";
    server->lastPeer()->send(reply);
    // Waits for the flag to clear, since interactionShown never turns true here. If the flag
    // stayed set, no touch box could ask again.
    support::pumpUntil([&] { return !data().getPossibleUserInteractionsSent; }, [&] { settle(); });
    EXPECT_TRUE(console.contains("getPossibleUserInteractions reply without a userInteractions list"));
    EXPECT_FALSE(overhead->interactionShown);
    EXPECT_TRUE(log.empty());
  }
}

// Removal has to undo two things: the shared flag, which would block other actors, and the reply
// handler, which would call into a removed overhead. With the handler gone, the late reply ends up
// as an unknown action in the console.
TEST_F(Overhead, RemovingTheAskingActorGivesItsRequestUp) {
  connect();
  otherPlayer();
  tapTouchBox();
  sent("getPossibleUserInteractions", 1);
  overhead->remove();
  EXPECT_FALSE(data().getPossibleUserInteractionsSent);
  platform::console::Capture console;
  server->lastPeer()->send({{"action", "getPossibleUserInteractions"}, {"userInteractions", {"id"}}});
  support::pumpUntil([&] { return console.contains("getPossibleUserInteractions"); }, [&] { settle(); });
  EXPECT_TRUE(console.contains("Unknown action: getPossibleUserInteractions"));
  EXPECT_TRUE(log.empty());
}

// ---- the in-duel box ----

TEST_F(Overhead, AnotherPlayersInDuelBoxShowsFromTheStartAndShakesEveryTwoSeconds) {
  ActorOverhead& o = otherPlayer(true);
  platform::Group& box = *o.inDuelBox->group;
  EXPECT_TRUE(box.isVisible);
  EXPECT_EQ(box.alpha, 0.8);
  EXPECT_EQ(box.x, -6.5);
  std::vector<double> lows;  // the clock time of each arrival at -8
  double last = box.x;
  // 300 frames at 60 a second make five seconds, enough for the shakes that start at 2 and 4
  // seconds but not for the one at 6.
  for (int frame = 0; frame < 60 * 5; ++frame) {
    rt.step();
    // Counts arrivals only: frames on which the box rests at -8 after the first are skipped
    // through `last`.
    if (box.x == -8 && last != -8) lows.push_back(rt.clock().now());
    last = box.x;
  }
  ASSERT_EQ(lows.size(), 2u);
  // The box reaches -8 about 30 ms after the timer fires at 2000. The tolerance of 17 ms is one
  // frame.
  EXPECT_NEAR(lows[0], 2030, 17);
  EXPECT_NEAR(lows[1] - lows[0], 2000, 17);
  // After a shake the box rests at -6, not at the -6.5 it was built with.
  EXPECT_EQ(box.x, -6);
}

// A character in a duel gets the visible box without the timer. An explicit "show" starts the
// timer even for a character, and "hide" stops it along with the box.
TEST_F(Overhead, OnlyAnotherPlayerInADuelShakes) {
  ActorOverhead& o = make({.actorType = "npc", .inDuel = true});
  EXPECT_TRUE(o.inDuelBox->group->isVisible);
  EXPECT_FALSE(o.inDuelBoxTimer->isActive());
  o.manageInDuelBox("show");
  EXPECT_TRUE(o.inDuelBoxTimer->isActive());
  o.manageInDuelBox("hide");
  EXPECT_FALSE(o.inDuelBox->group->isVisible);
  EXPECT_FALSE(o.inDuelBoxTimer->isActive());
}

TEST_F(Overhead, ATapAsksToSpectateOnceWhileThePlayerIsFree) {
  connect();
  ActorOverhead& o = otherPlayer(true);
  touch(TouchPhase::Began, 100, 68);
  EXPECT_EQ(o.inDuelBox->group->alpha, 1);
  touch(TouchPhase::Ended, 100, 68);
  EXPECT_EQ(o.inDuelBox->group->alpha, 0.8);
  const std::vector<Json> asked = sent("spectatorJoin", 1);
  // packCount is copied from the received message because the link adds it. The other fields must
  // match exactly, including the user id as a string.
  EXPECT_EQ(asked[0], (Json{{"action", "spectatorJoin"},
                            {"space", "user"},
                            {"userId", "77"},
                            {"packCount", asked[0]["packCount"]}}));
  EXPECT_TRUE(data().spectatorSent);
  // spectatorSent is still set, as the server has not answered, so this tap sends nothing.
  tapInDuelBox();
  settle();
  EXPECT_EQ(server->received("spectatorJoin").size(), 1u);
}

TEST_F(Overhead, TapsWhileStoppedOrOnOthersThanPlayersSendNothing) {
  connect();
  playerActor.stop = true;
  otherPlayer(true);
  tapInDuelBox();
  // Leaves the registry without a player, and a tap must cope with that. `away` keeps the object
  // alive, so playerActor can still be written to below.
  ActorPtr away = std::move(data().actors.player);
  tapInDuelBox();
  playerActor.stop = false;
  // The player is back and free before the character is tapped, so only the actor's kind can hold
  // the message back.
  data().actors.player = std::move(away);
  make({.actorType = "npc", .inDuel = true});
  tapTouchBox();
  tap(100, 68);
  settle();
  EXPECT_TRUE(server->received("spectatorJoin").empty());
  EXPECT_FALSE(data().spectatorSent);
}

// Resting and pressed alpha are 0.3 and 0.5 here instead of 0.8 and 1. An own event of either side
// is enough: first the player's, then that of the actor carrying the box. A cancelled touch
// restores the resting value just as an ended one does.
TEST_F(Overhead, AnOwnEventDimsTheInDuelBox) {
  player.ownEvent = true;
  ActorOverhead& o = otherPlayer(true);
  EXPECT_EQ(o.inDuelBox->group->alpha, 0.3);
  touch(TouchPhase::Began, 100, 68);
  EXPECT_EQ(o.inDuelBox->group->alpha, 0.5);
  touch(TouchPhase::Cancelled, 100, 68);
  EXPECT_EQ(o.inDuelBox->group->alpha, 0.3);
  player.ownEvent = false;
  self.ownEvent = true;
  EXPECT_EQ(make({.actorType = "npc", .inDuel = true}).inDuelBox->group->alpha, 0.3);
}

// ---- the run stamina ----

TEST_F(Overhead, AnEmptyStaminaRefillsInTwoHundredFrames) {
  Data& d = data();
  d.runDuration = 100;
  d.runRechargeSpeed = 0.5;
  d.runTime = 0;
  ActorOverhead& o = make({.actorType = "player"});
  o.runTimeLine->isVisible = true;
  // 199 frames at 0.5 each give 99.5, one step short of full, so the line is still visible at 99.5
  // / 100 of its width of 15.
  for (int frame = 1; frame < 200; ++frame) o.runStamina({});
  EXPECT_EQ(d.runTime, 99.5);
  EXPECT_DOUBLE_EQ(o.runTimeLine->width, 15 * 0.995);
  EXPECT_TRUE(o.runTimeLine->isVisible);
  // Moving without running recharges as well. This 200th step reaches the full 100, which hides
  // the line.
  o.runStamina({.moving = true});
  EXPECT_EQ(d.runTime, 100);
  EXPECT_EQ(o.runTimeLine->width, 15);
  EXPECT_FALSE(o.runTimeLine->isVisible);
}

TEST_F(Overhead, RunningSpendsOnePerGlidingFrameAndAtNoneTheHudWalks) {
  Data& d = data();
  auto hud = std::make_shared<Hud>();
  // The registry and the test share the HUD, so the test can read the recorded calls later.
  d.headUpDisplay = hud;
  d.runDuration = 100;
  d.runRechargeSpeed = 0.5;
  d.runTime = 3;
  ActorOverhead& o = make({.actorType = "player"});
  o.runStamina({.moving = true, .running = true});  // between steps: nothing changes
  EXPECT_EQ(d.runTime, 3);
  EXPECT_FALSE(o.runTimeLine->isVisible);
  // Moving, running and gliding together cost one per call: 3 becomes 2, then 1. That leaves a
  // width of 15 * 1 / 100 = 0.15.
  o.runStamina({.moving = true, .running = true, .gliding = true});
  o.runStamina({.moving = true, .running = true, .gliding = true});
  EXPECT_EQ(d.runTime, 1);
  EXPECT_TRUE(o.runTimeLine->isVisible);
  EXPECT_DOUBLE_EQ(o.runTimeLine->width, 0.15);
  EXPECT_TRUE(hud->calls.empty());
  o.runStamina({.moving = true, .running = true, .gliding = true});
  EXPECT_EQ(d.runTime, 0);
  EXPECT_EQ(hud->calls, (std::vector<std::string>{"walk"}));
  // The running flag alone does not spend: without moving, the same call adds 0.5.
  o.runStamina({.running = true, .gliding = true});  // walking again: it recharges
  EXPECT_EQ(d.runTime, 0.5);
}

TEST_F(Overhead, ARunBoostColoursTheLineBlue) {
  EXPECT_EQ(make({.actorType = "player", .runBoostActive = true}).runTimeLine->fill,
            (platform::Color{0, 0.45, 0.86, 0.6}));
  EXPECT_EQ(make({.actorType = "player"}).runTimeLine->fill, (platform::Color{1, 0.9, 0.1, 0.6}));
}

TEST_F(Overhead, WithoutARunDurationTheLineHasNoWidth) {
  // Only runTime is set. The width is a share of runDuration, so a missing duration must give 0
  // and not the result of a division by zero.
  data().runTime = 5;
  EXPECT_EQ(make({.actorType = "player"}).runTimeLine->width, 0);
}

// ---- removal ----

TEST_F(Overhead, RemoveLeavesNothingAndNoTimerFiresAfterwards) {
  connect();
  data().currentTime = {{"timestamp", 0}};
  ActorOverhead& o = make({.actorType = "human", .onlineName = "Bo", .inDuel = true, .userId = 77});
  tapTouchBox();
  sent("getPossibleUserInteractions", 1);
  // 125 frames are about 2083 ms, shortly after the timer fired at 2000, so the shake's transition
  // is still running when the actor is removed.
  frames(60 * 2 + 5);  // a shake under way
  ASSERT_EQ(rt.transitions().running(), 1u);
  // Taken before the removal, because a handle can still be asked whether its timer is active once
  // the overhead has let go of it.
  const platform::TimerHandle shaker = o.inDuelBoxTimer.get();
  o.remove();
  for (const platform::Group* group : {sprites, upper1, upper2, layer}) {
    const size_t left = group == layer ? 1 : 0;  // the sprite group itself
    EXPECT_EQ(group->numChildren(), left);
  }
  EXPECT_FALSE(shaker.isActive());
  // The running count is read one frame after the removal, when the cancelled shake must be gone
  // from it.
  frames(1);
  EXPECT_EQ(rt.transitions().running(), 0u);
  EXPECT_FALSE(data().getPossibleUserInteractionsSent);
  // A second remove() must do no harm.
  o.remove();
  EXPECT_EQ(o.textbox, nullptr);
  overhead.reset();
  frames(60 * 5);  // nothing of it may run now (the sanitizer watches)
}

// ---- on the world's actors ----

class ActorOverheads : public ActorTest {
 protected:
  void TearDown() override {
    // The actors are dropped first, while the slots and bubbleWorld() are still in place.
    d.actors = {};
    hooks::resetSlots();
    bubbleWorld() = {};
    ActorTest::TearDown();
  }
};

TEST_F(ActorOverheads, ThePlayerSpendsStaminaOnEveryFrameItGlidesRunning) {
  d.runDuration = 100;
  d.runRechargeSpeed = 0.5;
  d.runTime = 100;
  auto player = make({.npcNum = "player", .actorType = "player", .x = 10, .y = 8});
  ASSERT_TRUE(player && player->overhead && player->overhead->runTimeLine);
  EXPECT_FALSE(player->overhead->touchHitBox);
  player->isMoving = player->isRunning = true;
  // The glide takes 200 ms, which is 12 frames at 60 a second, so the 13 frames below cover it
  // with one to spare. 12 spending frames bring 100 down to 88, and 24 resting frames at 0.5 bring
  // it back to 100.
  player->glide(player->group()->x + 16, player->group()->y, 200);
  frames(13);
  EXPECT_EQ(d.runTime, 88);
  EXPECT_TRUE(player->overhead->runTimeLine->isVisible);
  player->isMoving = false;
  frames(24);
  EXPECT_EQ(d.runTime, 100);
  EXPECT_FALSE(player->overhead->runTimeLine->isVisible);
}

TEST_F(ActorOverheads, RemovingAnotherPlayerTakesItsOverheadAlong) {
  auto other = make({.npcNum = "12",
                     .actorType = "human",
                     .userId = 12,
                     .customization = d.playerData["customization"],
                     .onlineName = "Bo",
                     .inDuel = true,
                     .x = 4,
                     .y = 6});
  ASSERT_TRUE(other && other->overhead);
  const ActorOverhead& o = *other->overhead;
  EXPECT_EQ(o.touchHitBox->parent(), other->group());
  EXPECT_EQ(o.onlineNameGroup->parent(), other->overLayGroup1.get());
  EXPECT_TRUE(o.inDuelBox->group->isVisible);
  const platform::TimerHandle shaker = o.inDuelBoxTimer.get();
  // The flower group lies outside the actor's own group, so it does not go with that group and the
  // overhead must remove it itself. The handle turns false once the group is gone.
  const platform::Handle<platform::Group> flowers = o.flowerGroup;
  other->remove();
  EXPECT_FALSE(shaker.isActive());
  EXPECT_FALSE(flowers);
  other.reset();
  frames(60 * 5);  // nothing of it may run now (the sanitizer watches)
}

TEST_F(ActorOverheads, TheTickRedrawsEveryHealStationsCountdown) {
  actor_module::load();
  d.currentTime = {{"timestamp", 1000}};
  // Entered in the registry, where the tick finds the stations it has to redraw.
  d.actors.healStation[1][5] = make({.npcNum = "5",
                                     .actorType = "object",
                                     .category = "object",
                                     .spriteId = 116,
                                     .isHealStation = true,
                                     .startTime = 1000,
                                     .runTime = 125});
  const actor* station = actor_registry::of(d.actors.healStation[1][5]);
  ASSERT_TRUE(station && station->overhead && station->overhead->healStationTime);
  EXPECT_EQ(station->overhead->healStationTime->text, "2:05");
  // At 1066 there are 1000 + 125 - 1066 = 59 seconds left.
  Json tick = {{"action", "keepAlive"}, {"currentTime", {{"timestamp", 1066}}}};
  keepAlive::tick(tick);
  EXPECT_EQ(station->overhead->healStationTime->text, "0:59");
}

TEST_F(ActorOverheads, AnotherPlayersOfferedButtonsRiseOverItAsTheActiveInteraction) {
  auto server = support::LinkServer::create({.name = "game"});
  ASSERT_NE(server, nullptr);
  client::connect({{"host", "127.0.0.1"}, {"port", server->port()}}, {});
  server->on("getPossibleUserInteractions", [](support::Peer& peer, const Json&) {
    peer.send({{"action", "getPossibleUserInteractions"}, {"userInteractions", {"id", "trade"}}});
  });
  const actor* raised = nullptr;
  Json offered;
  // Writes to locals of this test by reference, so it may only be called while the test runs.
  actorSlots().callInteractionBubbles = [&](actor& over, const Json& list) {
    raised = &over;
    offered = list;
  };
  auto other = make({.npcNum = "12",
                     .actorType = "human",
                     .userId = 12,
                     .customization = d.playerData["customization"],
                     .onlineName = "Bo",
                     .x = 4,
                     .y = 6});
  ASSERT_TRUE(other && other->overhead && other->overhead->touchHitBox);
  // A real actor stands where its tile puts it, so the tap point is the centre of the box's bounds
  // on the stage and not a fixed number.
  const platform::Bounds box = other->overhead->touchHitBox->contentBounds();
  const double x = (box.xMin + box.xMax) / 2, y = (box.yMin + box.yMax) / 2;
  rt.input().touch(platform::TouchPhase::Began, x, y, 1);
  rt.input().touch(platform::TouchPhase::Ended, x, y, 1);
  support::pumpUntil([&] { return raised != nullptr; },
                     [&] {
                       rt.step();
                       server->poll();
                     });
  EXPECT_EQ(raised, other.get());
  EXPECT_EQ(offered, (Json{"id", "trade"}));
  EXPECT_EQ(d.activeInteraction.get(), other.get());
  EXPECT_EQ(server->received("getPossibleUserInteractions").at(0)["target_id"], 12);
  other->remove();
  // Removing the actor must also let go of it as the active interaction.
  EXPECT_FALSE(d.activeInteraction);
  // This fixture's TearDown does not close the connection, so the test does it here.
  client::reset();
}

// ---- end to end ----

class OverheadInTheWorld : public testing::Test {
 protected:
  void SetUp() override {
    // The steps build on each other in this order. A failed assertion here leaves SetUp, and the
    // test framework then skips the test body.
    ASSERT_TRUE(h.ready());
    h.useWorldEntry();
    ASSERT_TRUE(h.boot());
    ASSERT_TRUE(h.enterWorld(1));
  }
  support::Harness h;
};

TEST_F(OverheadInTheWorld, TheGameServerOffersAnotherPlayersHeadButtons) {
  // Declared before the overhead that points to it, so it is destroyed after it.
  StandIn bo;
  bo.type = "human";
  Json offered;
  // One group serves as sprite group and as both upper groups, and the overhead's layer is left
  // out. With the group at y 60 the touch box is at 56.
  platform::Group* group = platform::newGroup(nullptr);
  group->x = 50;
  group->y = 60;
  auto o = ActorOverhead::create({.actorType = "human",
                                  .onlineName = "Bo",
                                  .userId = "77",
                                  .actorRef = &bo,
                                  .callInteractionBubbles = [&](const Json& list) { offered = list; }},
                                 {group, group, group});
  o->buildTags(false);
  platform::runtime().input().touch(TouchPhase::Began, 50, 56, 1);
  platform::runtime().input().touch(TouchPhase::Ended, 50, 56, 1);
  ASSERT_TRUE(h.runUntil([&] { return o->interactionShown; }));
  // This list comes from the harness's game server itself; the test sends no reply of its own.
  EXPECT_EQ(offered, (Json{"id", "vs", "trade"}));
  EXPECT_EQ(h.servers().game().received("getPossibleUserInteractions").back()["target_id"], 77);
  // The overhead takes its objects out of the group before the group itself goes.
  o->remove();
  group->removeSelf();
}

}  // namespace
