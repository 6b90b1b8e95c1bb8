// The tile move: the glide's frames, its direction and sequence, step times
// from peers, a move replacing the one under way, the chasers' reports and
// leash, the player's run button and duel zones, and the surf ramp.
#include <gtest/gtest.h>

#include <limits>

#include "scene/world/actor/step_fixture.h"

namespace {

// The HUD as the tile move sees it: the run button's frames in order.
class RunButton : public HeadUpDisplay {
 public:
  void manageRun(std::string_view) override {}
  // Keeps each call's flag in order, so a test can check both how often the button was updated and
  // with what.
  void showRunFrame(bool moving) override { frames.push_back(moving); }
  std::vector<bool> frames;
};

// Lets actors step between tiles and checks the glide frame by frame. A test starts a move, runs
// it out with glideFrames() and compares tile, sprite and callback. Where a move hands on to other
// code, such as a path walk or following, the test fills the matching slot with a lambda that
// notes the call. The chase tests connect and read the reports the server received instead.
class TileMove : public StepCheck {
 protected:
  // The slots are shared by all tests, and the lambdas in them refer to locals of a finished test,
  // so they must not survive it.
  void TearDown() override {
    moveSlots() = {};
    StepCheck::TearDown();
  }
  actor& npc(ActorOptions options = {}) { return object("30", 12, 8, std::move(options)); }
  // Frames until the actor's glide ends.
  int glideFrames(actor& a) {
    // enterFrameMove is set for as long as the glide runs. The cap of 600 frames, ten seconds,
    // ends the loop for a glide that never arrives.
    int count = 0;
    while (a.enterFrameMove && count < 600) {
      frames(1);
      ++count;
    }
    return count;
  }
  // A wild evo chasing the player from (x, y), in the player's list.
  actor& chaser(int x, int y, std::string kind = "wildMon") {
    actor& evo = object("77", x, y, {.actorType = kind, .category = kind == "npc" ? "npc" : ""});
    evo.following = true;
    evo.goToActive = true;  // a chaser runs along a path: no standing pose between its steps
    player().followedBy.push_back(&evo);
    return evo;
  }
  std::vector<Json> chaseReports() {
    received("followMove");
    return server->received("followMove");
  }
};

}  // namespace

// At 60 frames a second 200 ms are 12 frames, so a tile of 16 px is covered at 16 / 12 px per
// frame.
TEST_F(TileMove, AStepOf200MsGlidesSixteenPixelsInTwelveFrames) {
  actor& a = npc();
  const double startX = a.group()->x;
  int arrived = 0;
  a.move(13, 8, {.time = 200, .cb = [&] { ++arrived; }});
  // The tile is taken when the move starts, not on arrival. The sprite catches up while lastX
  // still holds the tile it left.
  EXPECT_EQ(a.x, 13);
  EXPECT_EQ(a.lastX, 12);
  EXPECT_EQ(a.direction, 4);
  EXPECT_EQ(a.body->sequence(), "4");
  EXPECT_TRUE(a.isMoving);
  EXPECT_DOUBLE_EQ(a.pointsPerTick, 16.0 / 12);
  EXPECT_EQ(glideFrames(a), 12);
  EXPECT_EQ(arrived, 1);
  EXPECT_DOUBLE_EQ(a.group()->x, startX + 16);
  EXPECT_FALSE(a.isMoving) << "a character turns to its standing pose on arrival";
}

TEST_F(TileMove, ADiagonalTargetKeepsTheDirectionAndTheSequence) {
  actor& a = npc();
  // Facing down first makes the check tell: a plain step to the right would have changed the
  // direction to 4.
  a.turn(1);
  const std::string before = a.body->sequence();
  a.move(13, 9, {.time = 200});
  EXPECT_TRUE(a.diagonalMovement);
  EXPECT_EQ(a.direction, 1);
  EXPECT_EQ(a.body->sequence(), before);
  EXPECT_EQ(glideFrames(a), 12);
  EXPECT_EQ(a.group()->y, a.placeOf(13, 9).y);
}

TEST_F(TileMove, AStepTimeThatIsNoPositiveNumberBecomesTheActorsOwn) {
  actor& a = npc();
  a.moveTime = 150;
  constexpr double inf = std::numeric_limits<double>::infinity();
  // Zero, negative, NaN and both infinities all fall back to moveTime: 150 ms are 9 frames. Each
  // round steps one tile further, so it is a real move.
  for (const double bad : {0.0, -40.0, std::numeric_limits<double>::quiet_NaN(), inf, -inf}) {
    a.move(a.x + 1, 8, {.time = bad});
    EXPECT_EQ(glideFrames(a), 9) << bad;
  }
  EXPECT_TRUE(console.contains("Actor 30: step time 0 replaced by 150"));
  // With no usable time on the actor either, the last resort is 200 ms, or 12 frames.
  a.moveTime = 0;
  a.move(a.x + 1, 8, {.time = 0});
  EXPECT_EQ(glideFrames(a), 12) << "200 ms when the actor has none either";
}

TEST_F(TileMove, AMoveDuringAGlideDropsTheEarlierArrival) {
  actor& a = npc();
  int first = 0;
  int second = 0;
  a.move(13, 8, {.time = 200, .cb = [&] { ++first; }});
  frames(3);
  // Starts three frames into the first glide. The replaced move's callback must stay silent, even
  // in the 20 frames after the second has arrived.
  a.move(14, 8, {.time = 200, .cb = [&] { ++second; }});
  glideFrames(a);
  frames(20);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
  EXPECT_EQ(a.group()->x, a.placeOf(14, 8).x);
}

TEST_F(TileMove, NoPosGlidesWithoutTakingTheTileAndAJumpDrawsAnArc) {
  actor& a = npc();
  // noPos moves only the sprite, so the actor still holds tile 12 afterwards. The jump sequence is
  // named after the direction, here "jump-4".
  a.move(13, 8, {.time = 200, .noPos = true, .jump = true});
  EXPECT_EQ(a.x, 12);
  EXPECT_EQ(a.body->sequence(), "jump-4");
  // Marks that the jump left its own sequence on the body. The next step sees the flag, sets the
  // walk sequence again and clears it.
  EXPECT_TRUE(a.refreshSequence);
  EXPECT_EQ(a.moveJump, 0);
  EXPECT_DOUBLE_EQ(a.jumpPointsPerTick, 2);
  double highest = 0;
  while (a.enterFrameMove) {
    frames(1);
    // Up is negative y, so the top of the arc is the minimum. The group has to be back at 0 when
    // the glide ends.
    highest = std::min(highest, a.jumpGroup->y);
  }
  EXPECT_LE(highest, -6);
  EXPECT_EQ(a.jumpGroup->y, 0);
  a.move(13, 8, {.time = 200});
  EXPECT_FALSE(a.refreshSequence) << "the step after a jump sets its sequence again";
  EXPECT_EQ(a.body->sequence(), "4");
}

TEST_F(TileMove, APlayerStepLetsTheDoorBeAskedAgainAndShowsItsRunButtonMoving) {
  const auto hud = std::make_shared<RunButton>();
  d.headUpDisplay = hud;
  // While this is set a door has already been asked. The player's next step clears it, so the same
  // door can be asked again.
  d.doorCallSent = DoorCall{.actorId = "40", .stateId = 2};
  player().hideHeadText = true;
  player().move(10, 9, {.time = 200});
  EXPECT_FALSE(d.doorCallSent);
  EXPECT_FALSE(player().hideHeadText);
  EXPECT_EQ(hud->frames, std::vector<bool>{true});
  player().move(10, 10, {.time = 200, .noNet = true});
  EXPECT_EQ(hud->frames.size(), 1u) << "noNet skips the HUD";
}

TEST_F(TileMove, OnADuelZoneTheRagingPlayerShowsItsMarker) {
  // The zones are keyed by map, then y, then x, so this marks tile (10, 9) on map 1.
  d.duelZones.merge({{"1", {{"9", {{"10", true}}}}}});
  platform::Sprite& marker = *player().overhead->actionSprite;
  player().move(10, 9, {.time = 200});
  EXPECT_FALSE(marker.isVisible) << "not raging";
  d.playerData["inRage"] = true;
  // Moves to the tile the player already holds, so only inRage differs from the step before.
  player().move(10, 9, {.time = 200});
  EXPECT_TRUE(marker.isVisible);
  player().move(10, 10, {.time = 200});
  EXPECT_FALSE(marker.isVisible) << "off the zone";
}

// The player stands at (10, 8), so a step to 11 ends next to it and one to 13 does not. Next to
// the player both kinds ask for the duel, but only the wild one then stops following and leaves
// the list. A stopped player gets no report and no duel, and the chaser stays in the list.
TEST_F(TileMove, AChasersStepIsReportedAndOneNextToThePlayerAsksForTheDuel) {
  connect();
  const struct {
    const char* kind;
    int toX;
    bool stopped;
    bool reported;
    bool startDuel;
    bool listCleared;
  } cases[] = {
      {"wildMon", 13, false, true, false, false},
      {"wildMon", 11, false, true, true, true},
      {"npc", 11, false, true, true, false},
      {"wildMon", 11, true, false, false, false},
  };
  for (const auto& c : cases) {
    const std::string label = std::string(c.kind) + " to " + std::to_string(c.toX);
    player().followedBy.clear();
    player().stop = c.stopped;
    actor& a = chaser(14, 8, c.kind);
    // The server's list grows over the cases, so each case is measured against the count before
    // its move.
    const size_t before = chaseReports().size();
    a.move(c.toX, 8, {.time = 250});
    const std::vector<Json> reports = chaseReports();
    ASSERT_EQ(reports.size(), before + (c.reported ? 1 : 0)) << label;
    EXPECT_EQ(a.following, !c.stopped && !c.listCleared) << label;
    EXPECT_EQ(player().followedBy.empty(), c.listCleared) << label;
    objects.pop_back();
    if (!c.reported) continue;
    const Json& sent = reports.back();
    EXPECT_EQ(sent["startDuel"], c.startDuel) << label;
    EXPECT_EQ(sent["moveTime"], 250) << label;
    EXPECT_EQ(sent["x"], c.toX) << label;
    EXPECT_EQ(sent["mapId"], 1) << label;
    EXPECT_EQ(sent["layer"], 5) << label;
    // A wild evo is identified by its spawn point in the space "evo", a character by its actorId
    // in the space "actor".
    const bool wild = std::string(c.kind) == "wildMon";
    EXPECT_EQ(sent["space"], wild ? "evo" : "actor") << label;
    EXPECT_EQ(sent.contains("spawnPointId"), wild) << label;
    EXPECT_EQ(sent.contains("actorId"), !wild) << label;
  }
}

TEST_F(TileMove, AWildChaserStaysOnThePlayersHeelsOnlyInsideItsArea) {
  connect();
  d.wildMonSpeed = 300;
  // One entry per area, each keyed by y, then x. partId counts from 1, so partId 1 means the first
  // entry, whose only tile is (10, 9). The second entry, with (11, 8), is another area.
  d.encounterMap = {{"1", Json::array({{{"9", {{"10", true}}}}, {{"8", {{"11", true}}}}})}};
  std::vector<std::string> chases;
  moveSlots().nextGoTo = [&](actor& who, const GoToRequest& request) {
    chases.push_back(who.npcNum + " after " + request.actorToMove->npcNum + " at " +
                     std::to_string(static_cast<int>(request.speed)) + (request.force ? " forced" : ""));
  };
  actor& evo = chaser(14, 8);
  evo.partId = 1;
  player().move(10, 9, {.time = 200});
  EXPECT_EQ(chases, std::vector<std::string>{"77 after player at 300 forced"});
  glideFrames(player());
  // Tile (11, 9) is outside the evo's area. It gets no new path, is marked with followingOnRemove
  // and leaves the player's list.
  player().move(11, 9, {.time = 200});
  EXPECT_EQ(chases.size(), 1u);
  EXPECT_TRUE(evo.followingOnRemove);
  EXPECT_TRUE(player().followedBy.empty());
  evo.move(12, 9, {.time = 200});
  ASSERT_FALSE(chaseReports().empty());
  EXPECT_EQ(chaseReports().back()["startDuel"], false) << "let go: next to the player, no duel";
}

// No time is given, so each step uses the player's own moveTime. That drops by 20 per step and
// stops at 80.
TEST_F(TileMove, InTheSurfGameEachPlainStepShortensTheNextOneTo80Ms) {
  actor& p = player();
  p.surfMiniGame = true;
  std::vector<double> times;
  for (int step = 1; step <= 8; ++step) {
    p.move(p.x + 1, 8);
    glideFrames(p);
    times.push_back(p.moveTime);
  }
  EXPECT_EQ(times, (std::vector<double>{180, 160, 140, 120, 100, 80, 80, 80}));
}

// On a speed tile the time drops by 20 per step down to 40: 80, 60, 40, 40. Off the tile it rises
// by 10 per step: 50, 60. A boost at 200 is first capped to 100 and then loses 20, giving 80.
TEST_F(TileMove, ASurfSpeedTileOrABoostSpeedsUpTo40MsAndTheRideEasesBack) {
  actor& p = player();
  p.surfMiniGame = true;
  p.moveTime = 80;
  const auto next = [&] {
    p.move(p.x + 1, 8);
    glideFrames(p);
    return p.moveTime;
  };
  p.surfWaterSpeed = true;
  EXPECT_EQ(next(), 60);
  EXPECT_EQ(next(), 40);
  EXPECT_EQ(next(), 40);
  p.surfWaterSpeed = false;
  EXPECT_EQ(next(), 50);
  EXPECT_EQ(next(), 60);
  p.moveTime = 200;
  d.inSurfBoost = true;
  EXPECT_EQ(next(), 80) << "a boost first caps the time at 100";
}

TEST_F(TileMove, OnTheSurfBoardTheAvatarFacesTheStepAndTheBoostTrailsBehind) {
  actor& p = player();
  p.surfMiniGame = true;
  // The board has "5" with one frame per facing for standing still and a sequence per facing for
  // moving. The wake has only the looped ones.
  std::vector<platform::SpriteSequence> board = {{.name = "5", .count = 4}};
  std::vector<platform::SpriteSequence> wake;
  for (int facing = 1; facing <= 4; ++facing) {
    board.push_back({.name = std::to_string(facing)});
    wake.push_back({.name = std::to_string(facing) + "_loop"});
  }
  const auto sheet = npc().sheet;
  p.surfBoard = platform::newSprite(p.group(), sheet, board);
  p.surfBoostSprite = platform::newSprite(p.group(), sheet, wake);
  p.surfBoostInLoop = true;
  const auto look = [&] {
    return p.surfBoard->sequence() + "@" + std::to_string(p.surfBoard->frame()) + " " +
           p.surfBoostSprite->sequence() + " " + std::to_string(static_cast<int>(p.spritePartGroup->x)) +
           "," + std::to_string(static_cast<int>(p.spritePartGroup->y));
  };
  // The step from (10, 8) goes up, direction 3. The board plays "3", the wake takes the opposite
  // "1_loop" so that it trails behind, and the avatar stands in "5" at frame 3 instead of walking.
  p.move(10, 7);
  EXPECT_EQ(look(), "3@1 1_loop 0,-8");
  EXPECT_EQ(p.body->sequence() + "@" + std::to_string(p.body->frame()), "5@3");
  glideFrames(p);
  // At rest the board shows "5" at the facing's frame, and the wake and the offset of the sprite
  // parts follow the turn.
  p.turn(2);
  EXPECT_EQ(look(), "5@2 4_loop -8,-2");
}

TEST_F(TileMove, AQueuedWalkStartsOnArrivalInsteadOfTheCallback) {
  actor& a = npc();
  std::vector<std::string> walks;
  moveSlots().goTo = [&](actor& who, const GoToRequest& request) {
    walks.push_back(who.npcNum + " to " + std::to_string(request.target.x) + "," +
                    std::to_string(request.target.y) + (request.animation ? " animated" : ""));
  };
  int arrived = 0;
  a.move(13, 8, {.time = 200, .cb = [&] { ++arrived; }});
  // Queued during the glide and taken on arrival. The walk starts with animation, the queue is
  // emptied and the move's own callback is dropped.
  a.nextGoToPos = GoToRequest{.target = {15, 9}, .speed = 200};
  glideFrames(a);
  EXPECT_EQ(walks, std::vector<std::string>{"30 to 15,9 animated"});
  EXPECT_EQ(arrived, 0);
  EXPECT_FALSE(a.nextGoToPos);
  a.move(14, 8, {.time = 200, .cb = [&] { ++arrived; }});
  // The queued target is the tile this move ends on, so there is nothing to walk and the callback
  // runs after all.
  a.nextGoToPos = GoToRequest{.target = {14, 8}};
  glideFrames(a);
  EXPECT_EQ(arrived, 1) << "already on the queued tile";
  EXPECT_EQ(walks.size(), 1u);
}

TEST_F(TileMove, FlowersPuffAfterAThirdOfTheStepAndShallowWaterWets) {
  actor& a = player();
  paint(11, 8, {7});
  paint(12, 8, {29});
  platform::Sprite& puff = *a.overhead->flowerSprite;
  // 300 ms are 18 frames and a third of them is 6, so the puff is still hidden after 5 frames and
  // visible after 7.
  a.move(11, 8, {.time = 300});
  frames(5);
  EXPECT_FALSE(puff.isVisible);
  frames(2);
  EXPECT_TRUE(puff.isVisible);
  glideFrames(a);
  a.move(12, 8, {.time = 300});
  EXPECT_FALSE(puff.isVisible);
  ASSERT_TRUE(a.waterWalkSprite);
  EXPECT_TRUE(a.waterWalkSprite->isVisible);
}

TEST_F(TileMove, WithoutAPlanePositionNothingMoves) {
  actor& a = npc();
  // Without the plane's position a tile has no place on screen. Both move and sendTo then leave
  // the actor as it was: the tile stays 12 and the callback never runs.
  d.mapPos.erase(1);
  int arrived = 0;
  a.move(13, 8, {.time = 200, .cb = [&] { ++arrived; }});
  a.sendTo(13, 8);
  frames(20);
  EXPECT_EQ(a.x, 12);
  EXPECT_FALSE(a.enterFrameMove);
  EXPECT_EQ(arrived, 0);
}

TEST_F(TileMove, AfterASeamlessCrossingTheFollowerWalksWhereThePlayerCrossedAndStepsAfterIt) {
  std::vector<std::string> calls;
  // Takes any arguments, so one helper fits slots with different signatures. The text is captured
  // by copy because the slot outlives the call.
  const auto note = [&](std::string what) { return [&calls, what](auto&&...) { calls.push_back(what); }; };
  MoveSlots& slots = moveSlots();
  slots.followStop = note("stop following");
  slots.startWandering = note("wander");
  slots.followStart = [&](actor&, actor* leader) { calls.push_back("follow " + leader->npcNum); };
  checker::checkerSlots().stopWandering = note("stop wandering");
  // Keeps the walk's callback instead of running it, so the test decides when the follower has
  // arrived. stepped does the same for the step after it.
  std::function<void(bool)> walked;
  slots.goTo = [&](actor&, const GoToRequest& request) {
    calls.push_back("walk to " + std::to_string(request.target.x) + "," + std::to_string(request.target.y));
    walked = request.callback;
  };
  std::function<void()> stepped;
  checker::checkerSlots().moveTypeHandler =
      [&](actor& who, TilePos to, double, const checker::stepResultRecord& r, std::function<void()> done) {
        calls.push_back("step on map " + std::to_string(who.mapId.value_or(0)) + " to " +
                        std::to_string(to.x) + "," + std::to_string(to.y) + " " + summary(r));
        stepped = std::move(done);
      };
  d.actors.follower = actor::create(
      {.npcNum = "follower", .actorType = "follower", .spriteId = 116, .x = 9, .y = 8, .mapId = 1});
  actor& follower = *actor_registry::of(d.actors.follower);
  actor& p = player();

  // Marks the player's next step as the first on its map. Its arrival is what sets the follower
  // going.
  p.firstStepMap = true;
  p.move(11, 8, {.time = 200});
  glideFrames(p);
  EXPECT_EQ(calls, (std::vector<std::string>{"stop following", "wander", "follow player"}))
      << "on the same map";

  calls.clear();
  // Now the follower is still on another map. It has to walk to (11, 8), the tile the player is
  // about to leave, before it can follow.
  follower.mapId = 2;
  p.firstStepMap = true;
  p.move(12, 8, {.time = 200});
  glideFrames(p);
  EXPECT_FALSE(p.firstStepMap);
  ASSERT_TRUE(walked);
  // The end of the walk puts the follower on map 1 and makes its own first step due, to the
  // player's new tile (12, 8). Following starts only once that step reports done.
  walked(false);
  EXPECT_TRUE(follower.firstStepMap);
  ASSERT_TRUE(stepped);
  stepped();
  EXPECT_EQ(calls,
            (std::vector<std::string>{"stop following", "stop wandering", "walk to 11,8",
                                      "step on map 1 to 12,8 collision=0 checkDir=1", "follow player"}));
}
